// The run-time room's instance lists and the instance's bounding box.

#include "data/GameData.h"
#include "runtime/RunRoom.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Lists the ids of a list of instance pointers in list order, so expectations compare plain id
// vectors.
std::vector<std::int32_t> Ids(const std::vector<CInstance*>& list) {
    std::vector<std::int32_t> ids;
    for (const CInstance* i : list) ids.push_back(i->id);
    return ids;
}

// The same for the owning list that room.instances holds.
std::vector<std::int32_t> Ids(const std::vector<std::unique_ptr<CInstance>>& list) {
    std::vector<std::int32_t> ids;
    for (const auto& i : list) ids.push_back(i->id);
    return ids;
}

// Three objects: child's setup callback sets its parentIndex to parent, while loner has no parent.
struct RoomWorld {
    CGameData game;
    int parent, child, loner;
    RoomWorld() {
        parent = game.objects.Add(nullptr);
        child = game.objects.Add([&](CObject& o) {
            o.parentIndex = parent;
            return true;
        });
        loner = game.objects.Add(nullptr);
    }
};

// ObjectInstances holds only an object's direct instances, while FamilyInstances also holds the
// instances of its children, in list order. So the parent's family is 1, 2, 5, because 1 and 5 are
// instances of child. Instance 4 names object 42, which does not exist, so it counts in
// InstanceCount but appears in no table. Unknown and negative indices give empty lists.
TEST(RunRoom, TablesFollowTheInstanceList) {
    RoomWorld w;
    CRunRoom room(w.game, CRoom{});
    room.AddInstance(1, w.child, 0, 0);
    room.AddInstance(2, w.parent, 0, 0);
    room.AddInstance(3, w.loner, 0, 0);
    room.AddInstance(4, 42, 0, 0); // a missing object: in the list, in no table
    room.AddInstance(5, w.child, 0, 0);

    EXPECT_EQ(Ids(room.ObjectInstances(w.parent)), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Ids(room.FamilyInstances(w.parent)), (std::vector<std::int32_t>{1, 2, 5}));
    EXPECT_EQ(Ids(room.FamilyInstances(w.child)), (std::vector<std::int32_t>{1, 5}));
    EXPECT_TRUE(room.FamilyInstances(42).empty());
    EXPECT_TRUE(room.FamilyInstances(-3).empty());
    EXPECT_EQ(room.InstanceCount(), 5u);

    // Setting destroyed changes nothing until RemoveDestroyed drops instance 1 from both the list
    // and the tables.
    room.instances[0]->destroyed = true;
    room.RemoveDestroyed();
    EXPECT_EQ(Ids(room.instances), (std::vector<std::int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(Ids(room.FamilyInstances(w.parent)), (std::vector<std::int32_t>{2, 5}));

    // Deactivated instances leave in their order and come back at the end.
    room.instances[0]->deactivated = true;
    // After the removal the list is 2, 3, 4, 5, so indices 0 and 3 are instances 2 and 5.
    // ApplyActivation moves both to inactiveInstances, which empties the parent's family.
    room.instances[3]->deactivated = true;
    room.ApplyActivation();
    EXPECT_EQ(Ids(room.instances), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(Ids(room.inactiveInstances), (std::vector<std::int32_t>{2, 5}));
    EXPECT_TRUE(room.FamilyInstances(w.parent).empty());
    // inactiveInstances[1] is instance 5. Clearing its flag and applying again puts it after 3 and
    // 4, and it rejoins the tables.
    room.inactiveInstances[1]->deactivated = false;
    room.ApplyActivation();
    EXPECT_EQ(Ids(room.instances), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(Ids(room.FamilyInstances(w.parent)), (std::vector<std::int32_t>{5}));
}

// Higher depth comes first: 10, then the 5s, then the 0s. Equal depths keep insertion order, so 2
// comes before 5 and 1 before 3. The object table takes the new order too.
TEST(RunRoom, DepthSortIsStable) {
    RoomWorld w;
    CRunRoom room(w.game, CRoom{});
    const double depths[] = {0, 5, 0, 10, 5};
    // AddInstance returns a reference, so the depth is set directly on the new instance.
    for (int i = 0; i < 5; ++i) room.AddInstance(i + 1, w.parent, 0, 0).depth = depths[i];
    room.SortByDepth();
    EXPECT_EQ(Ids(room.instances), (std::vector<std::int32_t>{4, 2, 5, 1, 3}));
    EXPECT_EQ(Ids(room.ObjectInstances(w.parent)), (std::vector<std::int32_t>{4, 2, 5, 1, 3}));
}

TEST(RunRoom, BoundingBoxes) {
    CGameData game;
    // A 10 x 6 sprite whose mask box is 2..7 x 1..4, origin (5, 3).
    game.sprites.Add([](CSprite& s) {
        TBitmap32 image;
        image.Resize(10, 6);
        s.images.push_back(image);
        s.xOrigin = 5;
        s.yOrigin = 3;
        s.bbox = TBox{2, 1, 7, 4};
        return true;
    });
    // Sprite index 0 is the sprite added just above.
    const int obj = game.objects.Add([](CObject& o) {
        o.spriteIndex = 0;
        return true;
    });
    const struct {
        double xscale, yscale, angle;
        TBox box;
    } cases[] = {
        {1, 1, 0, {97, 48, 102, 51}},
        {2, 1, 0, {94, 48, 105, 51}},
        {-1, 1, 0, {96, 48, 103, 51}}, // mirrored: the box swaps its sides
        {1, 1, 90, {98, 48, 101, 53}},
        {1, 1, 180, {98, 49, 103, 52}},
    };
    // Case one, with the instance at (100, 50) and origin (5, 3): left 100 - 5 + 2 = 97, top 50 -
    // 3 + 1 = 48, right 100 - 5 + 7 = 102, bottom 50 - 3 + 4 = 51.
    for (const auto& c : cases) {
        CInstance inst;
        inst.Create(game, 100001, 100, 50, obj);
        inst.SetImageXScale(c.xscale);
        inst.SetImageYScale(c.yscale);
        inst.SetImageAngle(c.angle);
        EXPECT_EQ((TBox{inst.bbox_left, inst.bbox_top, inst.bbox_right, inst.bbox_bottom}), c.box)
            << c.xscale << " " << c.yscale << " " << c.angle;
    }
    CInstance none;
    none.Create(game, 100002, 100, 50, obj);
    // Sprite 7 does not exist, so every side of the box becomes kNoBox.
    none.SetSprite(7);
    EXPECT_EQ(none.bbox_left, kNoBox);
    EXPECT_EQ(none.bbox_bottom, kNoBox);
}

} // namespace
} // namespace velto::test
