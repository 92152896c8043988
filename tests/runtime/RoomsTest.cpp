// Rooms at run time: what a room start runs and in which order, room changes and their
// errors, persistent rooms and instances, the end of the game and restarts.

#include "runtime/Rooms.h"
#include "GameLoopFixture.h"
#include "runtime/RoomDraw.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::GameLoop;
using test::Log;
using test::LogId;

// Each placed instance runs its creation code and then its create event, in placement order; only
// after all are created do the game start events run, then the room's creation code, then the room
// start events. The second instance has no creation code, so its part of the log shows only its
// create event.
TEST(Rooms, StartRunsCreationCodesCreateEventsAndStartEventsInOrder) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, LogId("create"));
    g.Event(a, ev_other, ev_game_start, LogId("game_start"));
    g.Event(a, ev_other, ev_room_start, LogId("room_start"));
    const int r = g.Room("rm", {a, a, a}, Log("room code"));
    auto& placed = g.RoomAt(r).instances;
    placed.at(0).creationCode = LogId("code");
    placed.at(2).creationCode = LogId("code");
    EXPECT_EQ(g.Play(0), "code 100001 create 100001 create 100002 code 100003 create 100003 "
                         "game_start 100001 game_start 100002 game_start 100003 room code "
                         "room_start 100001 room_start 100002 room_start 100003");
}

// Placements of the empty object slot just appended, of 99 and of -5 are skipped without any
// error, and the creation code given to a skipped placement never runs. The survivors are 100001
// and 100005, so each placement keeps its own id even when earlier ones are dropped.
TEST(Rooms, PlacedInstancesOfMissingObjectsAreLeftOut) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, LogId("create"));
    g.game.objects.Append("", nullptr);
    const int r = g.Room("rm", {a, 1, 99, -5, a});
    g.RoomAt(r).instances.at(1).creationCode = LogId("never");
    EXPECT_EQ(g.Play(1), "create 100001 create 100005");
    EXPECT_TRUE(g.presenter.shown.empty());
}

// A creation code that fails to compile and one that fails while running are each reported with
// the instance id and room name, and so is the room's broken code; the room still starts, every
// create and room start event runs, and no error is fatal. Reports come in run order, instance
// codes before the room code.
TEST(Rooms, FailingStartCodesAreReportedAndTheRoomGoesOn) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, LogId("create"));
    const int r = g.Room("rm_main", {a, a}, "x = ;");
    auto& placed = g.RoomAt(r).instances;
    placed.at(0).creationCode = "x = ;";
    placed.at(1).creationCode = "x = missing_variable;";
    g.Event(a, ev_other, ev_room_start, LogId("start"));
    EXPECT_EQ(g.Play(0), "create 100001 create 100002 start 100001 start 100002");
    ASSERT_EQ(g.presenter.shown.size(), 3u);
    EXPECT_TRUE(
        g.presenter.shown[0].starts_with("COMPILATION ERROR in creation code for instance 100001 in room "
                                         "rm_main\rError in code at line 1:"))
        << g.presenter.shown[0];
    EXPECT_TRUE(
        g.presenter.shown[1].starts_with("EXECUTION ERROR in creation code for instance 100002 in room "
                                         "rm_main\rError in code at line 1:"))
        << g.presenter.shown[1];
    EXPECT_TRUE(g.presenter.shown[2].starts_with("COMPILATION ERROR in creation code of room rm_main\r"))
        << g.presenter.shown[2];
    EXPECT_FALSE(g.presenter.fatal);
}

// The first instance's create event asks for rm_second. After that request the second instance's
// creation code and the room's code still run, but its create event and every room start event of
// rm_first are skipped; rm_second then starts normally and its instance 100003 gets both steps.
TEST(Rooms, ChangeRequestedWhileARoomStartsStopsTheEventsButNotTheCode) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, LogId("create") + "if (tget('room') == rm_first) room_goto(rm_second);");
    g.Event(a, ev_other, ev_room_start, LogId("start"));
    g.Event(a, ev_step, ev_step_begin, LogId("step"));
    const int r = g.Room("rm_first", {a, a}, Log("room code"));
    g.RoomAt(r).instances.at(1).creationCode = LogId("code");
    g.Room("rm_second", {a});
    // The change waits for the main loop, which handles it before its first step.
    EXPECT_EQ(g.Play(2),
              "create 100001 code 100002 room code create 100003 start 100003 step 100003 step 100003");
}

// Each case gets a fresh game of three rooms; the room start event prints the room's index, so "0
// 2" means rm_a started and then rm_c. The last case changes no room: room_previous(rm_b) is 0,
// room_next(rm_b) is 2, and asking before rm_a, after rm_c or about room 9 each gives -1, which
// concatenates to "02-1-1-1".
TEST(Rooms, RoomChangeFunctions) {
    struct Case {
        const char* code; // run in the first step, in rm_a
        const char* expected;
    };
    const Case cases[] = {
        {"room_goto(rm_c);", "0 2"},
        {"room_goto_next();", "0 1"},
        {"room_restart();", "0 0"},
        // Requests wait for the end of the step; the last one counts.
        {"room_goto(rm_c); room_goto_next();", "0 1"},
        {"show_debug_message(string(room_previous(rm_b)) + string(room_next(rm_b)) + "
         "string(room_previous(rm_a)) "
         "+ string(room_next(rm_c)) + string(room_next(9)));",
         "0 02-1-1-1"},
    };
    for (const Case& c : cases) {
        GameLoop g;
        const int a = g.Object("obj_a");
        g.Event(a, ev_other, ev_room_start, "show_debug_message(tget('room'));");
        g.Event(a, ev_step, ev_step_begin, std::string("if (tclock() == 0) {") + c.code + "}");
        g.Room("rm_a", {a});
        g.Room("rm_b", {a});
        g.Room("rm_c", {a});
        EXPECT_EQ(g.Play(2), c.expected) << c.code;
        EXPECT_TRUE(g.presenter.shown.empty()) << c.code;
    }
}

// With a single room, stepping past either end or naming a room that does not exist reports the
// message shown, runs the game end event and stops after that one step; the error is not fatal.
TEST(Rooms, GoingPastTheFirstOrLastRoomEndsTheGame) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"room_goto_next();", "Moving to next room after the last room."},
        {"room_goto_previous();", "Moving to previous room before the first room."},
        {"room_goto(7);", "Unexisting room number: 7"},
        {"room_goto(-100);", "Unexisting room number: -100"},
    };
    for (const Case& c : cases) {
        GameLoop g;
        const int a = g.Object("obj_a");
        g.Event(a, ev_step, ev_step_begin, Log("step") + c.code);
        g.Event(a, ev_other, ev_game_end, Log("game_end"));
        g.Room("rm_only", {a});
        EXPECT_EQ(g.Play(5), "step game_end") << c.code;
        ASSERT_EQ(g.presenter.shown.size(), 1u) << c.code;
        EXPECT_TRUE(g.presenter.shown[0].ends_with(c.error)) << g.presenter.shown[0];
        EXPECT_FALSE(g.presenter.fatal);
    }
}

// rm_kept is persistent: on return its instance is not created again, its room code does not run
// again and n keeps counting, so the third start prints "start 0 2". rm_fresh is rebuilt on each
// visit, with a new create event, its room code and n back at 1, and the rebuilt instance again
// has id 100002.
TEST(Rooms, PersistentRoomKeepsItsInstancesAndStartsAgainWithoutCreating) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, LogId("create") + "n = 0;");
    g.Event(a, ev_other, ev_room_start,
            "n += 1; show_debug_message('start ' + string(tget('room')) + ' ' + string(n));");
    // Two steps in each room, then on to the other one.
    g.Event(a, ev_step, ev_step_end, "if (tclock() mod 2000000 == 1000000) room_goto(1 - tget('room'));");
    const int first = g.Room("rm_kept", {a}, Log("code"));
    g.RoomAt(first).persistent = true;
    g.RoomAt(first).speed = 1;
    const int second = g.Room("rm_fresh", {a}, Log("code"));
    g.RoomAt(second).speed = 1;
    EXPECT_EQ(g.Play(8), "create 100001 code start 0 1 "
                         "create 100002 code start 1 1 "
                         "start 0 2 "
                         "create 100002 code start 1 1");
}

TEST(Rooms, PersistentInstancesMoveWithTheirIdAndStateAndReplaceTheirOldSelf) {
    GameLoop g;
    const int p = g.Object("obj_carried");
    g.Event(p, ev_create, 0, "tset('persistent', 1); hp = 5;");
    g.Event(
        p, ev_other, ev_room_start,
        "hp += 1; show_debug_message(string(tget('room')) + ':' + string(tget('id')) + ':' + string(hp));");
    g.Event(p, ev_step, ev_step_end, "if (tclock() mod 2000000 == 1000000) room_goto(1 - tget('room'));");
    // The first room is persistent: when the instance comes back, the copy it left there (marked
    // destroyed when it left) gives way to it.
    const int first = g.Room("rm_home", {p});
    g.RoomAt(first).persistent = true;
    g.RoomAt(first).speed = 1;
    const int second = g.Room("rm_away");
    g.RoomAt(second).speed = 1;
    // hp goes 6, 7, 8 under id 100001 throughout: the create event ran once and the same variables
    // travel between rooms. rm_away has no placements, so its only line comes from the carried
    // instance.
    EXPECT_EQ(g.Play(6), "0:100001:6 1:100001:7 0:100001:8");
    // One live instance in the room; the carry-overs took new ids that Assign overwrote.
    ASSERT_NE(g.rt, nullptr);
    EXPECT_EQ(g.rt->lastInstanceId, 100003);
}

// game_end() in the first instance's step leaves the second instance's step unrun, as the single
// "step" shows; both instances then get their room end event before the game end event.
TEST(Rooms, EndEventsRunOnceAndTheirRequestsAreDropped) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_step, ev_step_begin, Log("step") + "game_end();");
    g.Event(a, ev_other, ev_room_end, Log("room_end"));
    g.Event(a, ev_other, ev_game_end, Log("game_end") + "room_goto(rm_other);");
    g.Room("rm", {a, a});
    g.Room("rm_other", {a});
    // The request stops the end events after it, and the game still ends.
    EXPECT_EQ(g.Play(5), "step room_end room_end game_end");
    // Once ended, the runtime is no longer running and has no current room.
    EXPECT_FALSE(g.rt->running);
    EXPECT_EQ(g.rt->currentRoom, nullptr);
}

// The library code sets global.runs back to 0 before each first room, so the game start event
// prints 1 both times, and score, lives and cursor_sprite set in the first step come back as 0, -1
// and -1. The game end event runs before the restart and again when Play stops.
TEST(Rooms, RestartStartsTheGameAgain) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.game.libraryInitCodes = {"global.runs = 0;", ""};
    g.Event(a, ev_other, ev_game_start,
            "global.runs += 1; show_debug_message(string(global.runs) + ' ' + string(score) + ' ' + string(lives) "
            "+ ' ' + string(cursor_sprite));");
    g.Event(a, ev_step, ev_step_begin,
            "if (tclock() == 0) { score = 5; lives = 3; cursor_sprite = 2; game_restart(); }");
    g.Event(a, ev_other, ev_game_end, Log("game_end"));
    g.Room("rm", {a});
    // The globals and the game's values are reset and the library code runs again before the
    // first room.
    EXPECT_EQ(g.Play(2), "1 0 -1 -1 game_end 1 0 -1 -1 game_end");
    // Of the two steps Play runs, the first triggers the restart, and the count shows only the one
    // after it.
    EXPECT_EQ(g.rt->stepCount, 1);
}

// A library init code that fails to compile stops everything before the first room: no create
// event runs, exactly one error is shown and it is fatal.
TEST(Rooms, ALibraryCodeThatDoesNotCompileIsFatal) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, Log("create"));
    g.game.libraryInitCodes = {"x = ;"};
    g.Room("rm", {a});
    EXPECT_EQ(g.Play(3), "");
    ASSERT_EQ(g.presenter.shown.size(), 1u);
    EXPECT_TRUE(g.presenter.shown[0].starts_with("COMPILATION ERROR in library initialization code\r"));
    EXPECT_TRUE(g.presenter.fatal);
}

// The runtime is prepared and marked running by hand so HandlePending can be called without the
// main loop. Numbers past the last room and negative ones alike stop the game with a message
// naming the number, e.g. "Unexisting room number: -301"; EndGame then closes each game this loop
// started.
TEST(Rooms, PendingRoomThatDoesNotExistEndsTheGame) {
    for (const std::int32_t change : {5, -7, -300 - 1}) {
        GameLoop g;
        g.Room("rm");
        ASSERT_TRUE(g.Prepare());
        g.rt->running = true;
        StartGame(*g.rt);
        g.rt->pendingChange = change;
        HandlePending(*g.rt);
        EXPECT_FALSE(g.rt->running) << change;
        ASSERT_EQ(g.presenter.shown.size(), 1u);
        EXPECT_EQ(g.presenter.shown[0], "Unexisting room number: " + std::to_string(change));
        EndGame(*g.rt);
    }
}

// With abortOnError set, the missing variable in the second begin step aborts at once: that step's
// normal event and the game end event never run, and the step count stays at 1.
TEST(Rooms, AFatalErrorEndsTheGameAtOnce) {
    GameLoop g;
    g.engine.errors.settings.abortOnError = true;
    const int a = g.Object("obj_a");
    g.Event(a, ev_step, ev_step_begin, Log("begin") + "if (tclock() > 0) x = missing_variable;");
    g.Event(a, ev_step, ev_step_normal, Log("step"));
    g.Event(a, ev_other, ev_game_end, Log("game_end"));
    g.Room("rm", {a});
    // Nothing runs any more once the game is aborting, not even the end events.
    EXPECT_EQ(g.Play(10), "begin step begin");
    EXPECT_TRUE(g.presenter.fatal);
    EXPECT_EQ(g.rt->stepCount, 1);
}

// Only StartGame runs, so the views are placed once at room start. At x 110 the instance is 10
// pixels inside a view starting at 100, fewer than the border of 32, so xview becomes 110 - 32 =
// 78; at 290 the right edge must reach 322, giving 322 - 200 = 122; a border of 100 is half the
// width, so xview is 290 - 100 = 190; at 630 the wanted 462 is clamped to 640 - 200 = 440; with
// hspeed 5 the wanted -22 is reached only as far as 100 - 5 = 95.
TEST(Views, FollowTheirInstance) {
    struct Case {
        int x, y;    // the followed instance
        int hborder; // of a view 200 x 100 at (100, 100), room 640 x 480
        int hspeed;
        int xview, yview; // afterwards
    };
    const Case cases[] = {
        {150, 150, 32, -1, 100, 100},                             // inside the borders: stays
        {110, 150, 32, -1, 78, 100},                              // too near the left border
        {290, 150, 32, -1, 122, 100},                             // too near the right border
        {290, 150, 100, -1, 190, 100},                            // border >= half the width: centred
        {10, 10, 32, -1, 0, 0},                                   // kept inside the room
        {630, 470, 32, -1, 440, 380},  {10, 150, 32, 5, 95, 100}, // at most hspeed per step
    };
    for (const Case& c : cases) {
        GameLoop g;
        const int a = g.Object("obj_a");
        const int r = g.Room("rm", {a});
        CRoom& room = g.RoomAt(r);
        room.enableViews = true;
        CView& v = room.views[0];
        v.visible = true;
        v.xview = v.yview = 100;
        v.wview = 200;
        v.hview = 100;
        v.hborder = c.hborder;
        v.hspeed = c.hspeed;
        v.object = a;
        room.instances.at(0).x = c.x;
        room.instances.at(0).y = c.y;
        ASSERT_TRUE(g.Prepare());
        StartGame(*g.rt);
        const CView& after = g.rt->currentRoom->room.views[0];
        EXPECT_EQ(after.xview, c.xview) << c.x << "," << c.y;
        EXPECT_EQ(after.yview, c.yview) << c.x << "," << c.y;
        EndGame(*g.rt);
    }
}

// The object field of view 0 holds an instance id, and the view follows the second placement,
// instance 100002. View 1 names an id no instance has, so it keeps its xview of 33.
TEST(Views, FollowAnInstanceByIdOrStayWithoutOne) {
    GameLoop g;
    const int a = g.Object("obj_a");
    const int r = g.Room("rm", {a, a});
    CRoom& room = g.RoomAt(r);
    room.width = 100; // narrower than the view: the view ends at a negative x
    room.enableViews = true;
    room.views[0].visible = true;
    room.views[0].object = 100002;
    room.instances.at(1).y = 400;
    room.views[1].visible = true;
    room.views[1].object = 100000 + 77; // no such instance
    room.views[1].xview = 33;
    ASSERT_TRUE(g.Prepare());
    StartGame(*g.rt);
    const auto& views = g.rt->currentRoom->room.views;
    EXPECT_EQ(views[0].xview, -540);
    EXPECT_EQ(views[0].yview, 0);
    EXPECT_EQ(views[1].xview, 33);
    EndGame(*g.rt);
}

} // namespace
} // namespace velto
