// Finding an object's event through its parents, and the dispatch lists built from that.

#include "data/GameData.h"
#include "runtime/Events.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Objects with parents; events get one empty code action unless made empty on purpose.
struct Family {
    CGameData game;

    // Appends an object whose parentIndex is the given index, with -1 meaning no parent. The
    // returned index is what the tests use as a parent, as a collision event's number and as the
    // expected owner.
    int Add(int parent) {
        return game.objects.Add([&](CObject& o) {
            o.parentIndex = parent;
            return true;
        });
    }
    // Creates or reuses the event, then adds one default action. With withAction false the event
    // exists but stays empty, which the ParentChain test shows is skipped by lookup as if it were
    // absent.
    void Give(int object, int kind, int number, bool withAction = true) {
        CEvent* e = game.objects.Get(object)->GetOrCreateEvent(kind, number);
        if (withAction) e->actions.push_back(std::make_unique<CAction>());
    }
    // Returns the object whose event FindObjectEvent picked, or -1 when the FoundEvent tests
    // false.
    int Owner(int object, int kind, int number) const {
        const FoundEvent f = FindObjectEvent(game, object, kind, number);
        return f ? f.owner : -1;
    }
};

TEST(EventLookup, ParentChain) {
    Family f;
    const int parent = f.Add(-1);
    const int child = f.Add(parent);
    const int emptyChild = f.Add(parent);
    const int grandchild = f.Add(child);
    f.Give(parent, ev_step, ev_step_normal);
    f.Give(child, ev_step, ev_step_normal);
    f.Give(emptyChild, ev_step, ev_step_normal, false); // no actions: does not hide the parent's
    f.Give(parent, ev_alarm, 3);

    EXPECT_EQ(f.Owner(child, ev_step, ev_step_normal), child);
    // The empty event of emptyChild does not stop the walk, so the parent's event is found.
    EXPECT_EQ(f.Owner(emptyChild, ev_step, ev_step_normal), parent);
    // The grandchild has no step event of its own; the nearest ancestor that has one is child,
    // which hides the parent's.
    EXPECT_EQ(f.Owner(grandchild, ev_step, ev_step_normal), child);
    EXPECT_EQ(f.Owner(grandchild, ev_alarm, 3), parent);
    EXPECT_EQ(f.Owner(grandchild, ev_alarm, 4), -1);
    // Kinds outside 0..11, negative numbers and missing objects find nothing.
    EXPECT_EQ(f.Owner(child, 12, 0), -1);
    EXPECT_EQ(f.Owner(child, ev_alarm, -1), -1);
    EXPECT_EQ(f.Owner(99, ev_step, ev_step_normal), -1);
}

TEST(EventLookup, CollisionsReachTheOtherObjectsDescendants) {
    Family f;
    const int wall = f.Add(-1);
    const int brick = f.Add(wall);
    const int ball = f.Add(-1);
    const int smallBall = f.Add(ball);
    const int other = f.Add(-1);
    f.Give(ball, ev_collision, wall);
    f.Give(other, ev_collision, other);

    // The ball's event names wall, and brick descends from wall, so a brick matches too; smallBall
    // gets the same event from ball.
    EXPECT_EQ(f.Owner(ball, ev_collision, brick), ball);
    EXPECT_EQ(f.Owner(smallBall, ev_collision, brick), ball);
    // Lookup is one-sided: wall has no collision event, even though ball has one naming wall.
    EXPECT_EQ(f.Owner(wall, ev_collision, ball), -1);

    DispatchLists lists;
    lists.Build(f.game);
    // In each expected pair the first entry is the object the event names or one of its
    // descendants, and the second is an object that owns or inherits the event. Here that is wall
    // and brick times ball and smallBall, plus other with itself.
    const std::vector<std::pair<std::int32_t, std::int32_t>> pairs = {
        {wall, ball}, {wall, smallBall}, {brick, ball}, {brick, smallBall}, {other, other}};
    EXPECT_EQ(lists.CollisionPairs(), pairs);
}

TEST(EventLookup, DispatchListsAndTheirRanges) {
    Family f;
    const int a = f.Add(-1);
    const int b = f.Add(a);
    f.Add(-1);
    f.Give(a, ev_keyboard, 65);
    f.Give(b, ev_keyboard, 200); // beyond the listed range: only event_perform reaches it
    f.Give(b, ev_step, ev_step_begin);
    // Two triggers, so trigger number 2 lies past the last one and lists no object.
    f.game.triggers.Resize(2);

    DispatchLists lists;
    lists.Build(f.game);
    // b inherits a's key 65 event, so both objects are listed.
    EXPECT_EQ(lists.Objects(ev_keyboard, 65), (std::vector<std::int32_t>{a, b}));
    EXPECT_TRUE(lists.Objects(ev_keyboard, 200).empty());
    EXPECT_EQ(f.Owner(b, ev_keyboard, 200), b);
    EXPECT_EQ(lists.Objects(ev_step, ev_step_begin), (std::vector<std::int32_t>{b}));
    EXPECT_TRUE(lists.Objects(ev_trigger, 2).empty());
    EXPECT_TRUE(lists.Objects(ev_create, 1).empty());
    EXPECT_TRUE(lists.Objects(-1, 0).empty());
}

TEST(EventLookup, ParentCyclesEndTheWalk) {
    Family f;
    const int a = f.Add(-1);
    const int b = f.Add(a);
    // Points a back at b, which makes the chain a → b → a.
    f.game.objects.Get(a)->parentIndex = b;
    f.Give(b, ev_collision, 7);
    // The walk ends on the cycle with nothing found instead of looping.
    EXPECT_EQ(f.Owner(a, ev_step, 0), -1);
    EXPECT_EQ(f.Owner(a, ev_collision, a), -1);
    DispatchLists lists;
    lists.Build(f.game);
    // Number 7 is not the index of any object here, so no pair is built.
    EXPECT_TRUE(lists.CollisionPairs().empty());
}

} // namespace
} // namespace velto::test
