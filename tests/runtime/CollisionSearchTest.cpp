// Searches for colliding instances (place_*, instance_place, collision_*), and the collision
// grid that speeds them up: its answers must be those of a walk over the whole list.

#include "MotionFixture.h"

#include "runtime/Collision.h"

#include <random>

namespace velto::test {
namespace {

// The caller is ball b at 0,0 with crate c as other; a 4-pixel block at 17 reaches x 20 and
// touches the wall there, at 16 it ends at 19.
TEST(CollisionSearch, PlaceFunctions) {
    MotionWorld w;
    const auto block = w.Sprite(kBlock4);
    const auto wall = w.Object(block, true);
    const auto crate = w.Object(block, false);
    const auto ball = w.Object(block, false);
    // Sprite -1 gives an object with no sprite.
    const auto ghost = w.Object(-1, false);
    w.Start();
    w.Add(wall, 20, 0);
    CInstance& c = w.Add(crate, 40, 0);
    CInstance& b = w.Add(ball, 0, 0);
    CInstance& g = w.Add(ghost, 0, 0);
    const std::string other = std::to_string(c.id);
    const struct {
        const char* call;
        double expected;
    } cases[] = {
        {"place_free(17, 0)", 0},           {"place_free(16, 0)", 1},
        {"place_free(38, 0)", 1},           {"place_empty(38, 0)", 0},
        {"place_empty(16, 0)", 1},          {"place_meeting(38, 0, 1)", 1},
        {"place_meeting(17, 0, 1)", 0},     {"place_meeting(17, 0, all)", 1},
        {"place_meeting(37, 3, other)", 1}, {"place_meeting(38, 0, self)", 0},
    };
    // place_free counts only solid instances, place_empty any instance, place_meeting only the
    // given object, instance or keyword.
    for (const auto& cs : cases) EXPECT_EQ(w.Call(b, cs.call, &c), cs.expected) << cs.call;
    EXPECT_EQ(w.Call(b, "place_meeting(38, 0, " + other + ")"), 1);
    // Every probe moves b to the test position and must restore it.
    EXPECT_EQ(b.x, 0) << "the tests put the instance back";
    // Without a sprite or mask there is no shape to collide with.
    EXPECT_EQ(w.Call(g, "place_free(20, 0)"), 1);
    EXPECT_EQ(w.Call(g, "place_empty(20, 0)"), 1);
}

TEST(CollisionSearch, CollisionFunctionsFindTheFirstInListOrder) {
    MotionWorld w;
    const auto block = w.Sprite(kBlock4);
    const auto parent = w.Object(block);
    const auto child = w.Object(block, false, parent);
    const auto other = w.Object(block);
    w.Start();
    // List order is kid, mom, stranger, covering 0..3, 2..5 and 1..4 on both axes, so point 3,3
    // lies in all three; -4 is the result when nothing is found.
    CInstance& kid = w.Add(child, 0, 0);
    CInstance& mom = w.Add(parent, 2, 2);
    CInstance& stranger = w.Add(other, 1, 1);
    const auto id = [](const CInstance& i) { return static_cast<double>(i.id); };
    const struct {
        std::string call;
        double expected;
    } cases[] = {
        {"collision_point(3, 3, all, true, false)", id(kid)},
        {"collision_point(3, 3, all, true, true)", id(mom)}, // notme skips the caller
        {"collision_point(3, 3, 0, true, false)", id(kid)},  // the parent's family holds the child
        {"collision_point(3, 3, 1, true, true)", -4},
        {"collision_point(3, 3, 2, true, false)", id(stranger)},
        {"collision_point(5, 5, all, true, false)", id(mom)},
        {"collision_point(5, 5, " + std::to_string(kid.id) + ", true, false)", -4},
        {"collision_rectangle(4, 4, 9, 9, all, true, false)", id(mom)},
        {"collision_rectangle(4, 4, 9, 9, 2, true, false)", id(stranger)},
        {"collision_circle(6, 6, 0, all, true, false)", -4}, // radius 0 is the one pixel 6, 6
        {"collision_circle(5, 5, 0, all, true, false)", id(mom)},
        {"collision_ellipse(-2, -2, 2, 2, 0, true, false)", id(kid)},
        {"collision_ellipse(-3, -3, 0, 0, 0, false, false)", -4}, // the box corner lies outside
        {"collision_line(8, 0, 0, 8, 2, true, false)", id(stranger)},
        {"collision_line(12, 0, 0, 12, all, false, false)", -4}, // passes below every box
        {"collision_line(8, 0, 0, 8, 7, true, false)", -4},      // no such object
    };
    for (const auto& c : cases) EXPECT_EQ(w.Call(kid, c.call), c.expected) << c.call;
    mom.destroyed = true;
    // Point 4,4 lies in mom and stranger; with mom destroyed, the search skips her.
    EXPECT_EQ(w.Call(kid, "collision_point(4, 4, all, true, false)"), id(stranger));
}

// A search moves its instance there and back; the grid must still follow the instance's
// later moves, whether the grid was built, had the instance queued or was idle at the search.
TEST(CollisionSearch, GridFollowsInstancesAfterTheirOwnSearches) {
    // The state of the grid when a runs its own search: untouched, holding a queued move of a, or
    // freshly rebuilt.
    enum class Before { Idle, Moved, Rebuilt };
    for (const Before before : {Before::Idle, Before::Moved, Before::Rebuilt}) {
        MotionWorld w;
        const auto block = w.Object(w.Sprite(kBlock4));
        w.Start();
        // Zero forces the grid to be used however few instances there are.
        w.room->collisionGrid.minInstances = 0;
        CInstance& a = w.Add(block, 0, 0);
        CInstance& b = w.Add(block, 100, 100);
        EXPECT_EQ(InstancePlace(*w.rt, b, 0, 0, kAll), &a); // builds the grid
        if (before == Before::Moved) a.SetPosition(2, 0);
        if (before == Before::Rebuilt) w.room->RebuildTables();
        // a's own far search moves it to 50,50 and back to its place.
        EXPECT_EQ(InstancePlace(*w.rt, a, 50, 50, kAll), nullptr);
        a.SetPosition(101, 101);
        // After its own search, a's later moves must still reach the grid or b's searches would
        // miss it.
        EXPECT_EQ(InstancePlace(*w.rt, b, 100, 100, kAll), &a) << static_cast<int>(before);
        a.SetPosition(300, 0);
        EXPECT_EQ(InstancePlace(*w.rt, b, 300, 0, kAll), &a) << static_cast<int>(before);
    }
}

// A walk over the whole list, as the searches are defined.
template <class Test> CInstance* PlainFirst(CRunRoom& room, std::int32_t spec, Test test) {
    // kAll or an instance id walks the room list in order; any other value walks that object's
    // family.
    if (spec == kAll || spec >= kFirstInstanceId) {
        for (const auto& inst : room.instances)
            if (!inst->destroyed && (spec == kAll || inst->id == spec) && test(*inst)) return inst.get();
        return nullptr;
    }
    for (CInstance* inst : room.FamilyInstances(spec))
        if (!inst->destroyed && test(*inst)) return inst;
    return nullptr;
}

// Random rooms changing in every way the grid must follow (moves, new sprites and scales,
// creation, destruction, removal, deactivation, depth sorting), with searches compared
// against plain walks all along.
TEST(CollisionSearch, GridAnswersLikeAPlainWalk) {
    MotionWorld w;
    const auto small = w.Sprite(Picture{"xx", "x."}, 1, 1);
    const auto block = w.Sprite(kBlock4);
    const auto ring = w.Sprite(Picture{"xxxxxx", "x....x", "x....x", "xxxxxx"}, 3, 2);
    // -1 lets a sprite change remove the shape entirely.
    const std::int32_t sprites[] = {small, block, ring, -1};
    const auto base = w.Object(block, true);
    const auto mover = w.Object(small, false, base);
    const auto plain = w.Object(ring);
    const auto bare = w.Object(-1, true);
    const std::int32_t objects[] = {base, mover, plain, bare};
    w.Start(300, 200);
    // Zero forces the grid for every search, so it is what gets compared.
    w.room->collisionGrid.minInstances = 0;
    // A fixed seed makes a failing round reproducible by its number.
    std::mt19937 rng(2024);
    // Mostly -20 to 319.75 in quarter steps around the 300x200 room; one draw in 50 lands near
    // -5000 and one near 7000, far outside it.
    const auto coordinate = [&] {
        const int far = static_cast<int>(rng() % 50);
        if (far == 0) return -5000.0 + rng() % 100;
        if (far == 1) return 7000.0 + rng() % 100;
        return static_cast<double>(rng() % 340) - 20 + (rng() % 4) * 0.25;
    };
    const auto anyInstance = [&]() -> CInstance* {
        auto& list = w.room->instances;
        return list.empty() ? nullptr : list[rng() % list.size()].get();
    };
    for (int i = 0; i < 120; ++i) w.Add(objects[rng() % 4], coordinate(), coordinate());
    int found = 0;
    for (int round = 0; round < 12000; ++round) {
        CInstance* inst = anyInstance();
        // List changes (cases 0 to 4) rebuild the grid; they are rarer than moves and
        // searches, so that the grid mostly lives on its queue of moved boxes.
        switch (rng() % 40) {
        case 0:
            w.Add(objects[rng() % 4], coordinate(), coordinate());
            break;
        case 1:
            if (inst) inst->destroyed = true;
            break;
        case 2:
            w.room->RemoveDestroyed();
            break;
        case 3:
            // Deactivates or reactivates one instance, then brings back about a third of the
            // inactive ones.
            if (inst) inst->deactivated = rng() % 2;
            for (auto& i : w.room->inactiveInstances)
                if (rng() % 3 == 0) i->deactivated = false;
            w.room->ApplyActivation();
            break;
        case 4:
            if (inst) inst->depth = static_cast<double>(rng() % 5);
            w.room->SortByDepth();
            break;
        case 5:
            if (inst) {
                inst->SetSprite(sprites[rng() % 4]);
                // Scale is 40 one time in 8, otherwise -1.5, -0.5 or 0.5; the angle is a multiple
                // of 30 one time in 4.
                inst->SetImageXScale(rng() % 8 == 0 ? 40.0 : (rng() % 3) - 1.5);
                inst->SetImageAngle(rng() % 4 == 0 ? 30.0 * (rng() % 12) : 0.0);
            }
            break;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // Small moves of -4 to 4 pixels, which the grid must follow between rebuilds.
            if (inst) inst->SetPosition(inst->x + (rng() % 9) - 4.0, inst->y + (rng() % 9) - 4.0);
            break;
        default: {
            if (!inst) break;
            const double x = coordinate(), y = coordinate();
            std::int32_t spec = objects[rng() % 4];
            if (rng() % 4 == 0) spec = kAll;
            // The instance's own id or one of the next two, which may belong to no live instance.
            if (rng() % 8 == 0) spec = inst->id + static_cast<std::int32_t>(rng() % 3);
            CInstance& self = *inst;
            CInstance* expected = nullptr;
            const double oldX = self.x, oldY = self.y;
            // The plain answers are taken with the instance at the target and then moved back,
            // because InstancePlace and PlaceFree get the target position and are expected to
            // leave the instance where it was.
            self.SetPosition(x, y);
            expected =
                PlainFirst(*w.room, spec, [&](const CInstance& o) { return CollidesWith(self, o, true); });
            // Free means no solid instance of any object collides at the target.
            const bool freeExpected = !PlainFirst(
                *w.room, kAll, [&](const CInstance& o) { return o.solid && CollidesWith(self, o, true); });
            self.SetPosition(oldX, oldY);
            ASSERT_EQ(InstancePlace(*w.rt, self, x, y, spec), expected) << "round " << round;
            ASSERT_EQ(PlaceFree(*w.rt, self, x, y), freeExpected) << "round " << round;
            // A random shape kind with its second point within 30 pixels of the first on each
            // axis.
            const RTestShape shape{static_cast<ShapeKind>(rng() % 4), x, y, x + (rng() % 60) - 30.0,
                                   y + (rng() % 60) - 30.0};
            const bool precise = rng() % 2;
            // Half the searches skip the caller, half skip nothing.
            const CInstance* skip = rng() % 2 ? &self : nullptr;
            const CInstance* overlapping = PlainFirst(
                *w.room, spec, [&](const CInstance& o) { return &o != skip && Overlaps(o, shape, precise); });
            ASSERT_EQ(FirstOverlapping(*w.rt, shape, spec, precise, skip), overlapping) << "round " << round;
            found += (expected != nullptr) + (overlapping != nullptr);
            break;
        }
        }
    }
    // Guards against rooms so sparse that every comparison passes trivially on null.
    EXPECT_GT(found, 100) << "the searches should find something often";
}

} // namespace
} // namespace velto::test
