// The per-step collision events: order, self and other, solid instances, and the grid-driven
// loop against the plain loop over every pair.

#include "MotionFixture.h"

#include "runtime/Collision.h"
#include "runtime/Motion.h"

#include <random>
#include <sstream>

namespace velto::test {
namespace {

TEST(CollisionEvents, OrderSelfAndOther) {
    MotionWorld w;
    const auto block = w.Sprite(kBlock4);
    const auto a = w.Object(block);
    const auto b = w.Object(block);
    const auto c = w.Object(block);
    const auto d = w.Object(block, false, b); // a child of b
    w.On(a, ev_collision, b, "note('a-b')");
    w.On(b, ev_collision, a, "note('b-a')");
    w.On(c, ev_collision, c, "note('c-c')");
    w.Start();
    const int a1 = w.Add(a, 0, 0).id, a2 = w.Add(a, 1, 1).id, b1 = w.Add(b, 2, 2).id;
    const int c1 = w.Add(c, 50, 0).id, c2 = w.Add(c, 51, 0).id, c3 = w.Add(c, 52, 0).id;
    const int d1 = w.Add(d, 3, 0).id;
    RaiseCollisionEvents(*w.rt);
    const auto n = [](const char* what, int self, int other) {
        return std::string(what) + " " + std::to_string(self) + " " + std::to_string(other);
    };
    const std::vector<std::string> expected = {
        // Pair (a, b): for each a, each b; a's event first, then b's.
        n("a-b", a1, b1), n("b-a", b1, a1), n("a-b", a2, b1), n("b-a", b1, a2),
        // Pair (a, d): d inherits b's event with a, and a's event with b covers b's children.
        n("a-b", a1, d1), n("b-a", d1, a1), n("a-b", a2, d1), n("b-a", d1, a2),
        // Pair (c, c): each pair of distinct instances once, never an instance with itself.
        n("c-c", c1, c2), n("c-c", c2, c1), n("c-c", c1, c3), n("c-c", c3, c1), n("c-c", c2, c3),
        n("c-c", c3, c2)};
    EXPECT_EQ(w.notes, expected);
}

TEST(CollisionEvents, SolidInstancesArePutBackAndMayMoveAwayInTheSameStep) {
    MotionWorld w;
    const auto block = w.Sprite(kBlock4);
    const auto wall = w.Object(block, true);
    const auto turner = w.Object(block);
    const auto stopper = w.Object(block);
    w.On(turner, ev_collision, wall, "motion_set(180, 4)");
    w.On(stopper, ev_collision, wall, "note('hit')");
    w.Start();
    w.Add(wall, 20, 0);
    CInstance& t = w.Add(turner, 18, 3);
    CInstance& s = w.Add(stopper, 18, -3);
    for (CInstance* m : {&t, &s}) {
        // Moved from 14 into the wall in this step.
        m->SetHspeed(4);
        m->xprevious = 14;
        m->yprevious = m->y;
        m->path_positionprevious = 0.25;
        m->path_position = 0.5;
    }
    RaiseCollisionEvents(*w.rt);
    // Put back to 14, turned round by its event, moved on by its new speed.
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.direction, 180);
    // Put back, moved on into the wall again, and so put back once more.
    EXPECT_EQ(s.x, 14);
    EXPECT_EQ(s.path_position, 0.25);
    EXPECT_EQ(w.notes.size(), 1u);
}

// The collision loop as plainly defined: every instance of the first object against every
// instance of the second, with the solid handling, and nothing skipped.
void PlainCollisionEvents(GameRuntime& rt) {
    CRunRoom& room = *rt.currentRoom;
    const auto putBack = [](CInstance& i) {
        i.SetPosition(i.xprevious, i.yprevious);
        i.path_position = i.path_positionprevious;
    };
    const auto moveOn = [&](CInstance& i) {
        FollowPath(rt.game, i);
        i.SetPosition(i.x + i.hspeed, i.y + i.vspeed);
    };
    const auto pairs = rt.lists.CollisionPairs();
    for (const auto& [oi, oj] : pairs) {
        const std::size_t countP = room.ObjectInstances(oi).size();
        for (std::size_t a = 0; a < countP; ++a) {
            if (a >= room.ObjectInstances(oi).size()) continue;
            CInstance& p = *room.ObjectInstances(oi)[a];
            if (p.destroyed) continue;
            const std::size_t countQ = room.ObjectInstances(oj).size();
            for (std::size_t b = oi == oj ? a : 0; b < countQ; ++b) {
                if (b >= room.ObjectInstances(oj).size()) continue;
                CInstance& q = *room.ObjectInstances(oj)[b];
                if (!CollidesWith(p, q, true)) continue;
                if (p.solid || q.solid) {
                    putBack(p);
                    putBack(q);
                }
                rt.PerformEvent(p, q, p.object_index, ev_collision, q.object_index);
                rt.PerformEvent(q, p, q.object_index, ev_collision, p.object_index);
                if (p.solid || q.solid) {
                    moveOn(p);
                    moveOn(q);
                    if (CollidesWith(p, q, true)) {
                        putBack(p);
                        putBack(q);
                    }
                }
            }
        }
    }
}

// A busy room whose collision events move, turn, destroy, create, make solid and deactivate
// instances; each step runs the motion and the collision events. Returns the trace of events
// and positions.
std::string BusyRoom(bool plain) {
    MotionWorld w;
    const auto small = w.Sprite(Picture{"xx", "xx"});
    const auto block = w.Sprite(kBlock4);
    const auto ring = w.Sprite(Picture{"xxxxx", "x...x", "x...x", "xxxxx"}, 2, 2);
    const std::int32_t path = w.Path({{0, 0, 100}, {30, 0, 100}, {30, 30, 50}}, true);
    const auto rock = w.Object(block, true);
    const auto ball = w.Object(small);
    const auto bug = w.Object(ring, false, ball);
    for (const auto& [i, j] : {std::pair{ball, rock}, {ball, ball}, {rock, bug}, {bug, bug}})
        w.On(i, ev_collision, j);
    w.Start(200, 150);
    w.room->collisionGrid.minInstances = plain ? 1000000 : 0;
    std::mt19937 rng(99);
    std::ostringstream trace;
    const std::int32_t kinds[] = {rock, ball, bug};
    for (int i = 0; i < 150; ++i) {
        CInstance& inst = w.Add(kinds[rng() % 3], rng() % 200, rng() % 150);
        inst.SetHspeed(static_cast<double>(rng() % 7) - 3);
        inst.SetVspeed(static_cast<double>(rng() % 7) - 3);
        if (rng() % 10 == 0)
            StartPath(w.game, inst, path, 2, static_cast<std::int32_t>(rng() % 4), 0, 1, false);
    }
    w.hook = [&](CInstance& self, CInstance& other) {
        trace << self.id << ">" << other.id << " ";
        switch (rng() % 12) {
        case 0:
            self.SetPosition(self.x + static_cast<double>(rng() % 11) - 5,
                             self.y + static_cast<double>(rng() % 11) - 5);
            break;
        case 1:
        case 2:
            self.SetDirection(self.direction + 180);
            break;
        case 3:
            other.destroyed = true;
            break;
        case 4: {
            CInstance* made = w.rt->CreateInstance(kinds[rng() % 3], self.x + 3, self.y);
            if (made) made->SetHspeed(1);
            break;
        }
        case 5:
            self.solid = !self.solid;
            break;
        case 6:
            other.deactivated = true;
            w.room->ApplyActivation();
            break;
        default:
            break;
        }
    };
    for (int step = 0; step < 40; ++step) {
        for (const auto& inst : w.room->instances) {
            inst->xprevious = inst->x;
            inst->yprevious = inst->y;
            inst->path_positionprevious = inst->path_position;
        }
        for (std::size_t i = 0; i < w.room->instances.size(); ++i) {
            CInstance& inst = *w.room->instances[i];
            FollowPath(w.game, inst);
            inst.SetPosition(inst.x + inst.hspeed, inst.y + inst.vspeed);
        }
        if (plain)
            PlainCollisionEvents(*w.rt);
        else
            RaiseCollisionEvents(*w.rt);
        for (const auto& inst : w.room->instances)
            trace << "\n" << inst->id << ":" << inst->x << "," << inst->y << (inst->destroyed ? "d" : "");
        w.room->RemoveDestroyed();
        for (auto& inst : w.room->inactiveInstances) inst->deactivated = rng() % 4 == 0;
        w.room->ApplyActivation();
        trace << "\n";
    }
    return trace.str();
}

TEST(CollisionEvents, GridLoopRaisesTheEventsOfThePlainLoop) {
    const std::string plain = BusyRoom(true);
    const std::string grid = BusyRoom(false);
    EXPECT_GT(std::count(plain.begin(), plain.end(), '>'), 200) << "the room should be busy";
    EXPECT_EQ(grid, plain);
}

} // namespace
} // namespace velto::test
