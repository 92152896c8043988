// Motion: the motion functions, friction and gravity, paths with their end actions, and the
// moves that look for free places.

#include "MotionFixture.h"

#include "runtime/Motion.h"
#include "runtime/StepEvents.h"
#include "script/Random.h"

#include <cmath>

namespace velto::test {
namespace {

TEST(Motion, MotionFunctionsKeepTheFourFieldsConsistent) {
    MotionWorld w;
    const auto thing = w.Object(w.Sprite(kBlock4));
    w.Start();
    const struct {
        const char* code;
        double hspeed, vspeed, direction, speed;
    } cases[] = {
        // The cosine of 90 degrees leaves no residue in hspeed.
        {"motion_set(90, 2)", 0, -2, 90, 2},
        {"motion_set(-90, 3)", 0, 3, 270, 3},
        {"motion_set(720, 1)", 1, 0, 0, 1},
        {"motion_add(0, 3) + motion_add(90, 3)", 3, -3, 45, std::sqrt(18.0)},
        {"move_towards_point(10, 0, 2)", 2, 0, 0, 2},
        {"move_towards_point(0, -5, 2)", 0, -2, 90, 2},
        {"move_towards_point(0, 0, 5)", 5, 0, 0, 5}, // towards its own place: to the right
    };
    for (const auto& c : cases) {
        CInstance& i = w.Add(thing, 0, 0);
        w.Call(i, c.code);
        EXPECT_EQ(i.hspeed, c.hspeed) << c.code;
        EXPECT_EQ(i.vspeed, c.vspeed) << c.code;
        EXPECT_EQ(i.direction, c.direction) << c.code;
        EXPECT_DOUBLE_EQ(i.speed, c.speed) << c.code;
    }
}

// Code can run outside a game (no runtime, no room); the functions that need one do nothing.
TEST(Motion, FunctionsOutsideAGame) {
    MotionWorld w;
    CInstance self;
    self.Create(w.game, 100001, 5, 5, -1);
    const struct {
        const char* call;
        double expected;
    } cases[] = {
        {"place_free(0, 0) + place_empty(0, 0) + place_meeting(0, 0, all)", 0},
        {"collision_point(5, 5, all, true, false)", -4},
        {"collision_line(0, 0, 9, 9, all, false, false)", -4},
        {"distance_to_object(all)", 1000000},
        {"move_contact_solid(0, 0) + move_bounce_all(true) + move_random(1, 1) + move_wrap(1, 1, 0)", 0},
        {"path_start(0, 1, 0, true) + path_end()", 0},
        {"motion_set(90, 2)", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(w.Call(self, c.call), c.expected) << c.call;
    EXPECT_EQ(self.x, 5);
    EXPECT_EQ(self.vspeed, -2) << "motion of self needs no game";
}

TEST(Motion, FrictionStopsAndGravityPulls) {
    MotionWorld w;
    const auto thing = w.Object(-1);
    w.Start();
    const struct {
        double speed, friction, gravity, gravityDirection;
        double expectSpeed, expectHspeed, expectVspeed;
    } cases[] = {
        {3, 1, 0, 270, 2, 2, 0},
        {1, 3, 0, 270, 0, 0, 0},    // friction larger than the speed stops, never reverses
        {-2, 1, 0, 270, -1, -1, 0}, // a negative speed is slowed towards 0 too
        {-1, 3, 0, 270, 0, 0, 0},
        {0, 1, 0.5, 270, 0.5, 0, 0.5},
        {2, 0, 1, 180, 1, 1, 0}, // gravity against the motion
    };
    for (const auto& c : cases) {
        CInstance& i = w.Add(thing, 0, 0);
        i.SetSpeed(c.speed);
        i.friction = c.friction;
        i.gravity = c.gravity;
        i.gravity_direction = c.gravityDirection;
        ApplyFrictionAndGravity(i);
        EXPECT_DOUBLE_EQ(i.speed, c.expectSpeed) << c.speed << " " << c.friction;
        // Gravity adds its components unrounded: cos(270) leaves a residue of 1e-16.
        EXPECT_NEAR(i.hspeed, c.expectHspeed, 1e-12) << c.speed << " " << c.friction;
        EXPECT_NEAR(i.vspeed, c.expectVspeed, 1e-12) << c.speed << " " << c.friction;
    }
}

TEST(Motion, PathEndActions) {
    MotionWorld w;
    const auto thing = w.Object(-1);
    const auto line = w.Path({{0, 0, 100}, {100, 0, 100}}); // length 100: speed 30 is 0.3 per step
    w.Start();
    const struct {
        int endAction;
        double from, scale;
        bool ended;
        double position, x, speed, anchorX;
        int pathIndex;
    } cases[] = {
        {0, 0.9, 1, true, 1, 110, 30, 10, 0},      // stop at the end
        {7, 0.9, 1, true, 1, 110, 30, 10, 0},      // unknown actions stop too
        {1, 0.95, 1, true, 0.25, 35, 30, 10, 0},   // restart: overshoot 0.25 carries over
        {2, 0.95, 1, true, 0.25, 135, 30, 110, 0}, // continue: the path moves on by its end-start
        {3, 0.8, 1, true, 0.9, 100, -30, 10, 0},   // reverse at 1.1: back to 0.9
        {0, 0.2, 1, false, 0.5, 60, 30, 10, 0},
        {0, 0.5, 2, false, 0.65, 140, 30, 10, 0}, // a larger scale goes slower along the path
        {0, 0.5, 0, false, 0.5, 10, 30, 10, 0},   // scale 0: the path is a point at the anchor
    };
    for (const auto& c : cases) {
        CInstance& i = w.Add(thing, 10, 10);
        StartPath(w.game, i, line, 30, c.endAction, 0, 1, false);
        i.path_scale = c.scale;
        i.path_position = c.from;
        EXPECT_EQ(FollowPath(w.game, i), c.ended) << c.endAction << " from " << c.from;
        EXPECT_DOUBLE_EQ(i.path_position, c.position) << c.endAction << " from " << c.from;
        EXPECT_DOUBLE_EQ(i.x, c.x) << c.endAction << " from " << c.from;
        EXPECT_EQ(i.y, 10);
        EXPECT_EQ(i.path_speed, c.speed);
        EXPECT_DOUBLE_EQ(i.pathAnchorX, c.anchorX);
        EXPECT_EQ(i.path_index, c.endAction == 0 || c.endAction == 7 ? (c.ended ? -1 : 0) : c.pathIndex);
        EXPECT_EQ(i.speed, 0) << "the placement is the move";
    }
    // Turned by 90 degrees and doubled, the path leads up; direction follows it.
    CInstance& i = w.Add(thing, 10, 10);
    StartPath(w.game, i, line, 20, 0, 90, 2, false);
    FollowPath(w.game, i);
    EXPECT_NEAR(i.x, 10, 1e-9);
    EXPECT_DOUBLE_EQ(i.y, -10);
    EXPECT_EQ(i.direction, 90);
}

TEST(Motion, PathStart) {
    MotionWorld w;
    const auto thing = w.Object(-1);
    const auto line = w.Path({{20, 30, 100}, {120, 30, 100}});
    w.Start();
    const struct {
        const char* code;
        double x, y, stepX; // after path_start, and after one step
        int pathIndex;
    } cases[] = {
        {"path_start(0, 10, 0, false)", 10, 10, 20, 0},   // the path's start sits at the instance
        {"path_start(0, 10, 0, true)", 20, 30, 30, 0},    // the path where it lies
        {"path_start(0, -10, 0, false)", 10, 10, 100, 0}, // from the end: anchor plus end minus start
        // Absolute from the end: placed at the end, which becomes the anchor of the path's start.
        {"path_start(0, -10, 0, true)", 120, 30, 210, 0},
        {"path_start(3, 10, 0, true)", 10, 10, 10, -1}, // no such path
        {"path_start(-1, 10, 0, true)", 10, 10, 10, -1},
    };
    for (const auto& c : cases) {
        CInstance& i = w.Add(thing, 10, 10);
        w.Call(i, c.code);
        EXPECT_EQ(i.x, c.x) << c.code;
        EXPECT_EQ(i.y, c.y) << c.code;
        EXPECT_EQ(i.path_index, c.pathIndex) << c.code;
        FollowPath(w.game, i);
        EXPECT_DOUBLE_EQ(i.x, c.stepX) << c.code;
    }
    CInstance& i = w.Add(thing, 10, 10);
    StartPath(w.game, i, line, 10, 0, 0, -1, false);
    EXPECT_EQ(i.path_index, -1) << "a negative scale stops the path";
    w.Call(i, "path_start(0, 10, 1, false)");
    w.Call(i, "path_end()");
    EXPECT_EQ(i.path_index, -1);
}

// The motion of a step moves destroyed instances too, but they take part in no event.
TEST(Motion, StepMotionMovesDestroyedInstancesWithoutEvents) {
    MotionWorld w;
    const auto walker = w.Object(-1);
    const auto line = w.Path({{0, 0, 100}, {100, 0, 100}});
    w.On(walker, ev_other, ev_end_of_path, "note('end')");
    w.Start();
    CInstance& live = w.Add(walker, 0, 0);
    CInstance& gone = w.Add(walker, 0, 50);
    CInstance& runner = w.Add(walker, 0, 100);
    for (CInstance* i : {&live, &gone}) {
        StartPath(w.game, *i, line, 60, 0, 0, 1, false);
        i->path_position = 0.5;
    }
    gone.destroyed = true;
    runner.SetHspeed(5);
    runner.friction = 1;
    MoveInstances(*w.rt);
    EXPECT_EQ(live.x, 100);
    EXPECT_EQ(gone.x, 100) << "destroyed instances still move";
    EXPECT_EQ(runner.x, 4) << "friction first, then the move";
    EXPECT_EQ(w.notes, std::vector<std::string>{"end " + std::to_string(live.id) + " " + std::to_string(live.id)});
}

// A room with a solid wall (x 20..23, tall), a crate that is not solid (x 40..43) and a mover.
class MoveRoom {
public:
    MoveRoom() {
        const auto block = w.Sprite(kBlock4);
        const auto tall = w.Sprite(Picture(200, "xxxx"), 0, 100);
        wall = w.Object(tall, true);
        crate = w.Object(block);
        mover = w.Object(block);
        w.Start(200, 200);
        w.Add(wall, 20, 0);
        w.Add(crate, 40, 0);
    }
    MotionWorld w;
    std::int32_t wall, crate, mover;
};

TEST(Motion, ContactAndOutsideMoves) {
    MoveRoom r;
    const struct {
        double x;
        const char* code;
        double expectX;
    } cases[] = {
        {0, "move_contact_solid(0, 0)", 16},      // stops touching the wall
        {0, "move_contact_solid(0, 5)", 5},       // at most maxdist steps
        {0, "move_contact_solid(180, 0)", -1000}, // nothing in the way: 1000 steps
        {30, "move_contact_solid(0, 0)", 1030},   // the crate is not solid
        {30, "move_contact_all(0, 0)", 36},
        {18, "move_contact_solid(0, 0)", 18}, // not free where it is: no move
        {18, "move_outside_solid(180, 0)", 16},
        {18, "move_outside_solid(0, 3)", 21}, // still inside after maxdist steps
        {38, "move_outside_all(0, 0)", 44},
        {38, "move_outside_solid(0, 0)", 38}, // already free of solids
        {0, "move_contact(0)", 16},
        {18, "move_contact(0)", 24}, // inside: moves out instead
    };
    for (const auto& c : cases) {
        CInstance& m = r.w.Add(r.mover, c.x, 0);
        r.w.Call(m, c.code);
        EXPECT_NEAR(m.x, c.expectX, 1e-9) << c.x << ": " << c.code;
        m.destroyed = true;
    }
}

TEST(Motion, Bounces) {
    MoveRoom r;
    const auto floor = r.w.Object(r.w.Sprite(Picture(4, std::string(200, 'x'))), true);
    r.w.Add(floor, 60, 50); // x 60..259, y 50..53
    const struct {
        double x, y, hspeed, vspeed;
        const char* code;
        double expectHspeed, expectVspeed;
    } cases[] = {
        {14, 0, 4, 0, "move_bounce_solid(false)", -4, 0},
        {14, 0, 4, 3, "move_bounce_solid(false)", -4, 3},
        {100, 44, 2, 4, "move_bounce_solid(false)", 2, -4},
        {14, 0, 4, 0, "move_bounce_all(false)", -4, 0},
        {34, 0, 4, 0, "move_bounce_solid(false)", 4, 0}, // the crate is not solid
        {34, 0, 4, 0, "move_bounce_all(false)", -4, 0},
        {53, 44, 4, 4, "move_bounce_solid(false)", -4, -4}, // only the diagonal is blocked
        // Advanced: the free directions on both sides lie about 70 degrees off, so the
        // mirrored direction is straight back.
        {14, 0, 4, 0, "move_bounce_solid(true)", -4, 0},
    };
    for (const auto& c : cases) {
        CInstance& m = r.w.Add(r.mover, c.x, c.y);
        m.SetHspeed(c.hspeed);
        m.SetVspeed(c.vspeed);
        r.w.Call(m, c.code);
        EXPECT_NEAR(m.hspeed, c.expectHspeed, 1e-9) << c.x << "," << c.y << ": " << c.code;
        EXPECT_NEAR(m.vspeed, c.expectVspeed, 1e-9) << c.x << "," << c.y << ": " << c.code;
        m.destroyed = true;
    }
    // Stuck inside the wall, it goes back to where the step started.
    CInstance& m = r.w.Add(r.mover, 21, 0);
    m.xprevious = 12;
    r.w.Call(m, "move_bounce_solid(false)");
    EXPECT_EQ(m.x, 12);
}

TEST(Motion, RandomMovesStayInTheRoomAndOnTheGrid) {
    MotionWorld w;
    const auto block = w.Object(w.Sprite(kBlock4));
    const auto wide = w.Object(w.Sprite(Picture(2, std::string(300, 'x'))));
    const auto ghost = w.Object(-1);
    w.Start(100, 60);
    GameRandom().SetSeed(12345);
    CInstance& b = w.Add(block, 50, 30);
    CInstance& g = w.Add(ghost, 50, 30);
    for (int i = 0; i < 200; ++i) {
        w.Call(b, "move_random(10, 1)");
        EXPECT_TRUE(b.x >= 0 && b.x < 97 && std::fmod(b.x, 10) == 0) << b.x;
        EXPECT_TRUE(b.y >= 0 && b.y < 57) << b.y;
        w.Call(g, "move_random(0, 0)");
        EXPECT_TRUE(g.x >= 0 && g.x < 100 && g.y >= 0 && g.y < 60);
    }
    // Wider than the room: the range is empty and the low end is taken.
    CInstance& v = w.Add(wide, 5, 5);
    w.Call(v, "move_random(0, 0)");
    EXPECT_EQ(v.x, 0);
}

TEST(Motion, SnapWrapAndDistances) {
    MotionWorld w;
    const auto block = w.Object(w.Sprite(kBlock4));
    w.Start(100, 80);
    CInstance& a = w.Add(block, 0, 0);
    CInstance& b = w.Add(block, 10, 0); // its box starts 7 pixels right of a's box's right edge
    const struct {
        double x, y;
        const char* code;
        double result, expectX, expectY;
    } cases[] = {
        {25, 14, "move_snap(10, 4)", 0, 20, 16}, // ties go to even: 2.5 * 10 is 20
        {35, 14, "move_snap(10, 0)", 0, 40, 14},
        {20, 16, "place_snapped(10, 4)", 1, 20, 16},
        {20.0005, 16, "place_snapped(10, 4)", 1, 20.0005, 16},
        {20.01, 16, "place_snapped(10, 0)", 0, 20.01, 16},
        {-6, 90, "move_wrap(true, true, 5)", 0, 104, 0},
        {-6, 90, "move_wrap(false, true, 5)", 0, -6, 0},
        {-4, 86, "move_wrap(true, true, 5)", 0, -4, -4},
        {0, 0, "distance_to_point(7, 3)", 4, 0, 0},
        {0, 0, "distance_to_point(2, 2)", 0, 0, 0},
        {0, 0, "distance_to_point(-3, 7)", 5, 0, 0},
        {0, 0, "distance_to_object(0)", 7, 0, 0}, // self does not count
        {0, 0, "distance_to_object(all)", 7, 0, 0},
        {0, 0, "distance_to_object(other)", 7, 0, 0},
        {0, 0, "distance_to_object(3)", 1000000, 0, 0},
        {0, 3, "distance_to_object(0)", 7, 0, 3},
        {0, 4, "distance_to_object(0)", std::sqrt(50.0), 0, 4}, // boxes one row apart
        {0, 10, "distance_to_object(0)", std::sqrt(49.0 + 49.0), 0, 10},
    };
    for (const auto& c : cases) {
        a.SetPosition(c.x, c.y);
        EXPECT_DOUBLE_EQ(w.Call(a, c.code, &b), c.result) << c.code;
        EXPECT_DOUBLE_EQ(a.x, c.expectX) << c.code;
        EXPECT_DOUBLE_EQ(a.y, c.expectY) << c.code;
    }
}

} // namespace
} // namespace velto::test
