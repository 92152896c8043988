// The instance functions on a running room: searches, creating, copying, changing and
// destroying instances, position tests and deactivation.

#include "RuntimeFixture.h"

#include "runtime/RuntimeMessages.h"

#include <limits>

namespace velto::test {
namespace {

// A snippet of code and the text it is expected to produce through Eval or a traced Run.
struct Case {
    const char* code;
    const char* expected;
};

TEST(InstanceFunctions, SearchesCountLiveInstancesOfObjectFamilies) {
    RuntimeGame g;
    const std::int32_t parent = g.Object();
    const std::int32_t child = g.Object(parent);
    const std::int32_t loner = g.Object();
    g.Start();
    CInstance& first = g.Add(parent, 10, 0); // 100001
    g.Add(child, -10, 0);                    // 100002
    CInstance& gone = g.Add(child, 30, 0);   // 100003
    g.Add(loner, 0, 20);                     // 100004
    g.Add(loner, 0, -20);                    // 100005
    // Marked destroyed without any event, so 100003 stays in the room's list while every search
    // below skips it.
    gone.destroyed = true;

    // Object 0's family includes its child's instances. An instance id passed as the object is
    // found only at index 0, and a destroyed id, a negative index or a missing object gives -4.
    // From (0,0), 100001 and 100002 are both 10 away, and the destroyed 100003 at distance 30 is
    // not counted by instance_furthest.
    const Case cases[] = {
        {"instance_find(0, 0)", "100001"},
        {"instance_find(0, 1)", "100002"},
        {"instance_find(0, 2)", "-4"},
        {"instance_find(1, 0)", "100002"},
        {"instance_find(all, 2)", "100004"},
        {"instance_find(100002, 0)", "100002"},
        {"instance_find(100002, 1)", "-4"},
        {"instance_find(100003, 0)", "-4"},
        {"instance_find(0, -1)", "-4"},
        {"instance_number(0)", "2"},
        {"instance_number(1)", "1"},
        {"instance_number(all)", "4"},
        {"instance_number(100003)", "0"},
        {"instance_number(self)", "1"},
        {"instance_exists(1)", "1"},
        {"instance_exists(100003)", "0"},
        {"instance_exists(100005)", "1"},
        {"instance_exists(7)", "0"},
        // The first of equal distances wins, for the nearest and the furthest alike.
        {"instance_nearest(0, 0, 0)", "100001"},
        {"instance_nearest(0, 0, all)", "100001"},
        {"instance_nearest(-9, 0, all)", "100002"},
        {"instance_furthest(0, 0, 2)", "100004"},
        {"instance_furthest(0, 0, all)", "100004"},
        {"instance_nearest(0, 0, 100002)", "-4"},
        {"instance_nearest(0, 0, 5)", "-4"},
    };
    // Every case runs with first (100001) as self, so instance_number(self) counts that one
    // instance.
    for (const Case& c : cases) EXPECT_EQ(g.Eval(c.code, first), c.expected) << c.code;
    // From the destroyed instance, self reads as not existing and instance_number(other) reads 0.
    EXPECT_EQ(g.Eval("instance_exists(self)", gone), "0");
    EXPECT_EQ(g.Eval("instance_number(other)", gone), "0");
}

TEST(InstanceFunctions, PositionTestsUseTheShapes) {
    RuntimeGame g;
    // A 10 by 10 sprite gives a box whose right and bottom edges are at x+9 and y+9, so a point at
    // x+10 is outside it.
    const std::int32_t box = g.Object(-1, g.Sprite(10, 10));
    const std::int32_t bare = g.Object();
    g.Event(box, ev_destroy, 0, "trace('destroy', id)");
    g.Start();
    CInstance& a = g.Add(box, 0, 0);    // 100001, box 0..9
    CInstance& b = g.Add(box, 5, 5);    // 100002, box 5..14
    CInstance& n = g.Add(bare, 50, 50); // 100003, no shape

    // position_empty(9.5, 9.5) is 0 because b's box 5..14 covers it, and the shapeless instance at
    // (50,50) is never found, not even at its own point. position_meeting with self tests only a,
    // and with other only b. instance_place moves self to the spot, skips self and tests the rest.
    const Case cases[] = {
        {"instance_position(5, 5, all)", "100001"},
        {"instance_position(12, 12, 0)", "100002"},
        {"instance_position(10, 0, all)", "-4"},
        {"instance_position(50, 50, all)", "-4"},
        {"instance_position(9.4, 9.4, 100001)", "100001"},
        {"position_empty(50, 50)", "1"},
        {"position_empty(9.5, 9.5)", "0"},
        {"position_meeting(12, 12, self)", "0"},
        {"position_meeting(12, 12, other)", "1"},
        {"position_meeting(12, 12, 0)", "1"},
        {"instance_place(20, 0, 0)", "-4"},
        {"instance_place(8, 8, 0)", "100002"},
        {"instance_place(0, 0, 0)", "100002"},
        {"instance_place(0, 0, 100002)", "100002"},
        {"instance_place(45, 45, all)", "-4"},
    };
    // Runs with a as self and b as other.
    for (const Case& c : cases)
        EXPECT_EQ(g.Run("trace(" + std::string(c.code) + ")", a, b), c.expected) << c.code;
    // instance_place moves self back.
    EXPECT_EQ(a.x, 0);
    // bbox_right back at 9 shows that the box, and not only x, was restored after the trial moves.
    EXPECT_EQ(a.bbox_right, 9);

    // Changing to the missing object 9 only reports the message and changes nothing; a is still
    // not destroyed afterwards.
    EXPECT_EQ(g.Run("position_change(6, 6, 9, true)", n),
              " ! " + std::string(msg::kChangingToNonExistingObject) + "9");
    EXPECT_FALSE(a.destroyed);
    // (6,6) lies in both boxes 0..9 and 5..14, so both destroy events run in list order. n runs
    // the call but has no shape and survives.
    EXPECT_EQ(g.Run("position_destroy(6, 6)", n), "destroy,100001 destroy,100002");
    EXPECT_TRUE(a.destroyed && b.destroyed && !n.destroyed);
}

TEST(InstanceFunctions, CreateCopyChangeAndDestroy) {
    RuntimeGame g;
    const std::int32_t twoFrames = g.Sprite(4, 4, 2);
    const std::int32_t oneFrame = g.Sprite(4, 4, 1);
    const std::int32_t a = g.Object(-1, twoFrames);
    const std::int32_t b = g.Object(-1, oneFrame);
    const std::int32_t fleeting = g.Object();
    g.Event(a, ev_create, 0, "trace('create', id, other.id, x, y)");
    g.Event(a, ev_destroy, 0, "trace('destroy', id)");
    g.Event(b, ev_create, 0, "trace('b create', id, object_index, hp)");
    g.Event(fleeting, ev_create, 0, "instance_destroy()");
    g.Start();
    CInstance& s = g.Add(a, 1, 2); // 100001

    // The create event's trace comes before the value instance_create returns, so the event runs
    // during the call, and in it other.id equals the new id.
    EXPECT_EQ(g.Run("trace(instance_create(5, 6, 0))", s), "create,100002,100002,5,6 100002");
    // A missing object creates nothing and names no instance.
    EXPECT_EQ(g.Run("trace(instance_create(0, 0, 7))", s),
              "-4 ! " + std::string(msg::kCreatingNonExistingObject) + "7");

    // Destroyed in its own create event: out of every search at once, gone at the end of the step.
    const std::size_t before = g.Room().instances.size();
    // i keeps the id 100003 even though the instance destroyed itself. instance_exists and
    // instance_number already skip it while it stays in the list.
    EXPECT_EQ(g.Run("i = instance_create(0, 0, 2); trace(i, instance_exists(i), instance_number(2))", s),
              "100003,0,0");
    EXPECT_EQ(g.Room().instances.size(), before + 1);
    g.Room().RemoveDestroyed();
    EXPECT_EQ(g.Room().instances.size(), before);

    // A copy takes the next id and everything else of self.
    EXPECT_EQ(g.Run("hp = 7; image_index = 1.5; i = instance_copy(false);"
                    "trace(i, i.hp, i.x, i.y, i.image_index, i.object_index)",
                    s),
              "100004,7,1,2,1.5,0");
    // instance_copy(false) above ran no create event, whereas true runs it with the copied
    // position 1,2.
    EXPECT_EQ(g.Run("trace(instance_copy(true))", s), "create,100005,100005,1,2 100005");

    // A change keeps the id and the variables, takes the new object's sprite and advances the
    // id counter; the destroy event of the old object and the create event of the new one run.
    EXPECT_EQ(g.Run("instance_change(1, true)", s), "destroy,100001 b create,100001,1,7");
    EXPECT_TRUE(s.destroyed);
    const CInstance& changed = *g.Room().instances.back();
    EXPECT_EQ(changed.id, 100001);
    EXPECT_EQ(changed.sprite_index, oneFrame);
    EXPECT_EQ(changed.image_index, 0); // frame 1 is beyond the new sprite
    // The copies took the ids up to 100005, and the change used one more, reaching 100006.
    EXPECT_EQ(g.rt->lastInstanceId, 100006);
    // s, now marked destroyed, still gets the message for the missing object 7.
    EXPECT_EQ(g.Run("instance_change(7, true)", s),
              " ! " + std::string(msg::kChangingToNonExistingObject) + "7");

    // An instance of an object that does not exist (a deleted one) is in the room's list only.
    CInstance& orphan = g.Add(9);
    EXPECT_EQ(g.Run("i = instance_copy(true); trace(i, instance_find(all, instance_number(all) - 1), "
                    "instance_number(9), instance_exists(i))",
                    orphan),
              "100008,100008,0,1");
}

TEST(InstanceFunctions, SpriteChangeKeepsTheFrameOnlyWhenTheNewSpriteHasIt) {
    RuntimeGame g;
    const std::int32_t one = g.Sprite(4, 4, 1);
    const std::int32_t three = g.Sprite(8, 8, 3);
    g.Object(-1, g.Sprite(4, 4, 2));
    g.Start();
    CInstance& s = g.Add(0);
    // The 3-frame sprite has a frame 1, so the 1.5 is kept.
    EXPECT_EQ(
        g.Run("image_index = 1.5; instance_sprite(" + std::to_string(three) + "); trace(image_index)", s),
        "1.5");
    // The one-frame sprite lacks frame 1, so image_index becomes 0, and the 4-wide box at x 0
    // gives bbox_right 3.
    EXPECT_EQ(g.Run("sprite_index = " + std::to_string(one) + "; trace(image_index, bbox_right)", s), "0,3");
    // A missing sprite leaves sprite_index at the one-frame sprite and reports the message.
    EXPECT_EQ(g.Run("instance_sprite(9); trace(sprite_index)", s),
              std::to_string(one) + " ! " + std::string(msg::kSettingNonExistingSprite) + "9");
}

TEST(InstanceFunctions, IdsRunOutWithAFatalErrorInsteadOfWrapping) {
    RuntimeGame g;
    g.Object();
    g.Start();
    CInstance& s = g.Add(0);
    // One below the largest int32, so exactly one id remains.
    g.rt->lastInstanceId = std::numeric_limits<std::int32_t>::max() - 1;
    EXPECT_EQ(g.Eval("instance_create(0, 0, 0)", s), "2147483647");
    // The next create would overflow. It yields -4, raises one fatal error and leaves the counter
    // at the maximum instead of wrapping.
    EXPECT_EQ(g.Eval("instance_create(0, 0, 0)", s), "-4 ! " + std::string(msg::kInstanceIdsUsedUp));
    EXPECT_EQ(g.presenter.fatalErrors, 1);
    EXPECT_EQ(g.rt->lastInstanceId, std::numeric_limits<std::int32_t>::max());
}

TEST(InstanceFunctions, DeactivatedInstancesLeaveTheSearchesUntilActivated) {
    RuntimeGame g;
    const std::int32_t sprite = g.Sprite(10, 10);
    const std::int32_t parent = g.Object(-1, sprite);
    const std::int32_t child = g.Object(parent, sprite);
    const std::int32_t bare = g.Object();
    g.Start();
    CInstance& a = g.Add(parent, 0, 0); // 100001, box 0..9
    g.Add(child, 20, 0);                // 100002, box 20..29
    g.Add(bare, 50, 50);                // 100003, a point

    // The room's list holds only active instances: deactivation removes from it and activation
    // appends at its end, which sets the order checked below. Region (9,0,11,100) reaches x 20,
    // touching a's box at 9 and the child's box at 20. With inside false, only wholly outside
    // instances change, so n on the border of (40,40,10,10) stays deactivated while the child
    // returns.
    const Case steps[] = {
        {"instance_deactivate_object(1)", "100001,100003"},
        {"instance_activate_object(0)", "100001,100003,100002"},
        // Inside: what touches the region, even along its border line only.
        {"instance_deactivate_region(9, 0, 11, 100, true, false)", "100003"},
        {"instance_activate_region(29, 0, 1, 1, true)", "100003,100002"},
        {"instance_activate_all()", "100003,100002,100001"},
        // Not inside: what lies wholly outside; a point on the border is inside.
        {"instance_deactivate_region(0, 0, 50, 50, false, false)", "100003,100002,100001"},
        {"instance_deactivate_region(0, 0, 49, 60, false, false)", "100002,100001"},
        {"instance_activate_object(100003)", "100002,100001,100003"},
        {"instance_deactivate_all(true)", "100001"},
        {"instance_activate_region(40, 40, 10, 10, false)", "100001,100002"},
        {"instance_activate_all(); instance_deactivate_object(all)", ""},
        {"instance_activate_object(all); instance_deactivate_object(self)", "100002,100003"},
        {"instance_activate_object(self)", "100002,100003,100001"},
    };
    for (const Case& c : steps) {
        // Each step runs as a, which can deactivate itself, as the last two steps show.
        g.Run(c.code, a);
        std::string ids;
        for (const auto& inst : g.Room().instances)
            ids += (ids.empty() ? "" : ",") + std::to_string(inst->id);
        EXPECT_EQ(ids, c.expected) << c.code;
    }
    // All three instances are active again.
    EXPECT_EQ(g.Eval("instance_number(all)", a), "3");
    g.Run("instance_deactivate_object(0)", a);
    // Deactivating object 0 removes the parent and child instances, leaving 100003 as the first
    // found under all.
    EXPECT_EQ(g.Eval("instance_number(0)", a) + " " + g.Eval("instance_find(all, 0)", a), "0 100003");
}

} // namespace
} // namespace velto::test
