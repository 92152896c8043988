// The main loop: the order of a step, pending changes cutting a step short, keyboard events,
// the function keys, the events for leaving the room, animation and the pacing of steps.

#include "GameLoopFixture.h"
#include "runtime/Rooms.h"
#include "runtime/StepEvents.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::GameLoop;
using test::Log;
using test::LogId;

TEST(MainLoop, StepRunsItsPartsInOrder) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.TimeLine("tl_main", {{0, Log("moment")}});
    auto trigger = std::make_unique<CTrigger>();
    trigger->name = "always";
    trigger->condition = "return 1";
    trigger->moment = kTriggerBeginStep;
    g.game.triggers.Append("always", std::move(trigger));
    g.Event(a, ev_create, 0,
            Log("create") +
                "tset('alarm0', 1); tset('timeline_index', tl_main); tset('timeline_running', 1);");
    g.Event(a, ev_trigger, 0, Log("trigger"));
    g.Event(a, ev_step, ev_step_begin, Log("begin"));
    g.Event(a, ev_alarm, 0, Log("alarm"));
    g.Event(a, ev_step, ev_step_normal, Log("step"));
    g.Event(a, ev_step, ev_step_end, Log("end"));
    g.Event(a, ev_draw, 0, Log("draw"));
    // Without a sprite image_number is 0, so the animation ends in every step.
    g.Event(a, ev_other, ev_animation_end, Log("anim"));
    for (int n : {ev_game_start, ev_room_start, ev_room_end, ev_game_end})
        g.Event(a, ev_other, n, Log(std::to_string(n)));
    g.Room("rm", {a});
    EXPECT_EQ(g.Play(2), "create 2 4 draw "
                         "trigger begin moment alarm step end draw anim "
                         "trigger begin step end draw anim "
                         "5 3");
    EXPECT_EQ(g.rt->stepCount, 2);
    EXPECT_TRUE(g.presenter.shown.empty());
}

TEST(MainLoop, ChangeRequestedInBeginStepEndsTheStep) {
    GameLoop g;
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, "tset('alarm0', 1);");
    g.Event(a, ev_step, ev_step_begin, Log("begin") + "if (tget('room') == rm_one) room_goto(rm_two);");
    g.Event(a, ev_alarm, 0, Log("alarm"));
    g.Event(a, ev_step, ev_step_normal, Log("step"));
    g.Event(a, ev_other, ev_room_start, "show_debug_message('start ' + string(tget('room')));");
    g.Room("rm_one", {a});
    g.Room("rm_two", {a});
    // The second room's instance gets its own alarm and starts the next step.
    EXPECT_EQ(g.Play(3), "start 0 begin start 1 begin alarm step begin step");
}

TEST(MainLoop, KeyboardEvents) {
    struct Case {
        const char* keys; // run in the begin step of step 1
        const char* expected;
    };
    const Case cases[] = {
        {"", "none | none | none"},
        {"tkey(65, 1);", "A any | A any | none"},
        // Held in step 1 and still held in step 2: pressed only once.
        {"tkey(65, 1); tkey(65, 1);", "A any | A any | none"},
        // Pressed and released between two steps: all three events in that step.
        {"tkey(37, 1); tkey(37, 0);", "37 any | 37 any | 37 any"},
        // Codes above 128 have no event of their own but count for any key.
        {"tkey(200, 1);", "any | any | none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GameLoop g;
        const int a = g.Object("obj_a");
        g.Event(a, ev_step, ev_step_begin, std::string("if (tclock() == 0) {") + c.keys + "}");
        for (int kind : {ev_keyboard, ev_keypress, ev_keyrelease}) {
            const std::string tail = kind == ev_keyrelease ? "" : " |";
            g.Event(a, kind, 65, Log("A"));
            g.Event(a, kind, 37, Log("37"));
            g.Event(a, kind, 200, Log("200"));
            g.Event(a, kind, 1, Log("any" + tail));
            g.Event(a, kind, 0, Log("none" + tail));
        }
        g.Room("rm", {a});
        g.Play(1);
        EXPECT_EQ(g.Out(), c.expected);
    }
}

TEST(MainLoop, FunctionKeysActOnlyWhenTheSettingsLetThem) {
    struct Case {
        int key;
        bool GameSettings::*setting;
        const char* expected; // the steps' log and what the window was asked to do
    };
    const Case cases[] = {
        // The key goes down in the first step; the next step ends the game before its events.
        {27, &GameSettings::letEscEndGame, "step"},
        {112, &GameSettings::letF1ShowInfo, "step step step info"},
        {115, &GameSettings::letF4SwitchFullscreen, "step step step fullscreen"},
        {120, &GameSettings::letF9Screenshot, "step step step screenshot"},
    };
    for (const Case& c : cases) {
        for (bool allowed : {true, false}) {
            SCOPED_TRACE(std::to_string(c.key) + (allowed ? " allowed" : " not allowed"));
            GameLoop g;
            g.game.settings.*c.setting = allowed;
            const int a = g.Object("obj_a");
            g.Event(a, ev_step, ev_step_end, "if (tclock() == 0) tkey(" + std::to_string(c.key) + ", 1);");
            g.Event(a, ev_step, ev_step_begin, Log("step"));
            g.Room("rm", {a});
            ASSERT_TRUE(g.Prepare());
            std::string acted;
            g.rt->toggleFullscreen = [&](GameRuntime&) { acted += " fullscreen"; };
            g.rt->saveScreenshot = [&](GameRuntime&) { acted += " screenshot"; };
            g.rt->showInfo = [&](GameRuntime&) { acted += " info"; };
            // A held key acts once: its last-key mark is used up.
            const std::string log = g.Play(3) + acted;
            EXPECT_EQ(log, allowed ? c.expected : "step step step");
            EXPECT_EQ(g.rt->input.lastKey, allowed ? 0 : c.key);
            // After the information window the game has forgotten every key.
            if (c.key == 112) {
                EXPECT_EQ(g.rt->input.keyDown[112], !allowed);
            }
        }
    }
}

TEST(MainLoop, CloseRequestActsAsEscapeOrRaisesTheCloseButtonEvent) {
    for (bool asEscape : {true, false}) {
        SCOPED_TRACE(asEscape);
        GameLoop g;
        g.game.settings.closeAsEscape = asEscape;
        const int a = g.Object("obj_a");
        g.Event(a, ev_step, ev_step_begin, Log("step"));
        g.Event(a, ev_other, ev_close_button, Log("close"));
        g.Room("rm", {a});
        ASSERT_TRUE(g.Prepare());
        // The player clicks the close button once, while the first step is shown.
        int looks = 0;
        g.rt->windowChanges = [&](GameRuntime&) { return ++looks == 2; };
        EXPECT_EQ(g.Play(3), asEscape ? "step" : "step close step step");
    }
}

TEST(MainLoop, OutsideAndBoundaryEvents) {
    GameLoop g;
    const int a = g.Object("obj_a");
    // Without a sprite the position is tested: on the edge is inside, past it outside.
    g.Event(a, ev_create, 0, "tset('x', 640); tset('hspeed', 1);");
    g.Event(a, ev_other, ev_outside, "show_debug_message('outside ' + string(tget('x')));");
    g.Event(a, ev_other, ev_boundary, "show_debug_message('boundary ' + string(tget('x')));");
    g.Event(a, ev_other, ev_outside_view0 + 1, Log("outside view 1"));
    g.Event(a, ev_other, ev_boundary_view0, Log("boundary view 0"));
    const int r = g.Room("rm", {a});
    CRoom& room = g.RoomAt(r);
    room.enableViews = true;
    room.views[0].visible = true; // 0..640: the instance leaves it in the first step
    room.views[1].visible = true;
    room.views[1].xview = 700; // the instance is outside until it reaches 700
    room.views[1].wview = 100;
    EXPECT_EQ(g.Play(1), "outside 641 boundary 641 outside view 1 boundary view 0");
}

TEST(MainLoop, AnimationEnd) {
    struct Case {
        double speed;
        int steps;
        const char* expected;
    };
    // Without a sprite image_number is 0: every step is past the end and nothing wraps,
    // unless image_index goes below 0.
    const Case cases[] = {{1, 3, "1 2 3"}, {0.5, 2, "0.50 1"}, {-1, 3, ""}, {0, 2, "0 0"}};
    for (const Case& c : cases) {
        GameLoop g;
        const int a = g.Object("obj_a");
        g.Event(a, ev_create, 0, "tset('image_speed', " + std::to_string(c.speed) + ");");
        g.Event(a, ev_other, ev_animation_end, "show_debug_message(tget('image_index'));");
        g.Room("rm", {a});
        EXPECT_EQ(g.Play(c.steps), c.expected) << c.speed;
    }
}

// Plays a room of that speed whose one instance writes the loop's clock at every begin step
// and then runs more code; on the platform's clock, or in fast mode without one.
std::string PlayClocked(GameLoop& g, int speed, const std::string& more, int steps, Platform* platform) {
    const int a = g.Object("obj_a");
    g.Event(a, ev_step, ev_step_begin, "show_debug_message(tclock());" + more);
    const int r = g.Room("rm", {a});
    g.RoomAt(r).speed = speed;
    if (!g.Prepare()) return "<not prepared>";
    g.rt->options.fast = platform == nullptr;
    g.rt->platform = platform;
    return g.Play(steps);
}

TEST(MainLoop, StepsFollowTheRoomSpeed) {
    GameLoop g;
    const auto platform = CreateNullPlatform(NullClock::Manual);
    PlayClocked(g, 30, "", 32, platform.get());
    ASSERT_EQ(g.debug.lines.size(), 32u);
    // One step every 1000000 div 30 microseconds: the waits use the clock, not the sleeps.
    for (std::size_t i = 1; i < g.debug.lines.size(); ++i)
        EXPECT_EQ(std::stoll(g.debug.lines[i]) - std::stoll(g.debug.lines[i - 1]), 33333) << i;
    EXPECT_EQ(g.rt->fps, 30);
}

TEST(MainLoop, FastRunsKeepTheGamesTimeAndARoomSpeedBelowOneIsOne) {
    GameLoop g;
    EXPECT_EQ(PlayClocked(g, 0, "", 3, nullptr), "0 1000000 2000000");
    EXPECT_EQ(g.rt->currentRoom, nullptr);
    EXPECT_EQ(g.rt->runtimeRooms.size(), 0u);
}

TEST(MainLoop, SleepWaitsWithoutLosingTheStep) {
    GameLoop g;
    const auto platform = CreateNullPlatform(NullClock::Manual);
    // A step of 100000 microseconds of which the sleep took 50000: the next starts on time.
    EXPECT_EQ(PlayClocked(g, 10, "sleep(50);", 3, platform.get()), "0 100000 200000");
}

TEST(MainLoop, BackgroundLayersScrollByTheirSpeedEveryStep) {
    GameLoop g;
    const int r = g.Room("rm");
    CBack& layer = g.RoomAt(r).backgrounds[3];
    layer.hspeed = 2;
    layer.vspeed = -0.5;
    ASSERT_TRUE(g.Prepare());
    StartGame(*g.rt);
    for (int i = 0; i < 3; ++i) Step(*g.rt);
    const CBack& running = g.rt->currentRoom->room.backgrounds[3];
    EXPECT_EQ(running.x, 6);
    EXPECT_EQ(running.y, -1.5);
    EndGame(*g.rt);
}

TEST(MainLoop, DestroyedInstancesMoveButGetNoEndOfPathEvent) {
    GameLoop g;
    auto path = std::make_unique<CPath>();
    path->closed = false;
    path->AddPoint(0, 0, 100);
    path->AddPoint(4, 0, 100);
    g.game.paths.Append("pth_short", std::move(path));
    const int a = g.Object("obj_on_path");
    // Speed 8 on a path 4 long: the end comes in the first step.
    g.Event(a, ev_create, 0, "path_start(pth_short, 8, 0, 0);");
    g.Event(a, ev_other, ev_end_of_path, LogId("end of path"));
    const int b = g.Object("obj_mover");
    g.Event(b, ev_create, 0, "tset('hspeed', 2);");
    g.Room("rm", {a, a, b});
    ASSERT_TRUE(g.Prepare());
    StartGame(*g.rt);
    CRunRoom& room = *g.rt->currentRoom;
    room.instances.at(0)->destroyed = true;
    room.instances.at(2)->destroyed = true;
    MoveInstances(*g.rt);
    EXPECT_EQ(g.Out(), "end of path 100002");
    EXPECT_EQ(room.instances.at(0)->x, room.instances.at(1)->x);
    EXPECT_EQ(room.instances.at(2)->x, 2);
    EndGame(*g.rt);
}

} // namespace
} // namespace velto
