// Time lines, alarms and triggers as the steps run them. Every begin step writes "|", so the
// output shows in which step each moment, alarm or trigger event ran.

#include "GameLoopFixture.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::GameLoop;
using test::Log;
using test::LogId;

// An object whose create event runs setup, with "|" at every begin step.
int StepMarker(GameLoop& g, const std::string& setup, int parent = -1) {
    const int a = g.Object("obj_a", parent);
    g.Event(a, ev_create, 0, setup);
    g.Event(a, ev_step, ev_step_begin, Log("|"));
    return a;
}

TEST(TimeLines, MomentsRunAsThePositionPassesThem) {
    struct Case {
        const char* setup;
        int steps;
        const char* expected;
    };
    const Case cases[] = {
        // A moment at the start position runs in the first step (0 <= 0 < 1).
        {"tset('timeline_index', tl_main);", 6, "| m0 | | | m3 | m4 | m5"},
        {"tset('timeline_index', tl_main); tset('timeline_speed', 2);", 3, "| m0 | m3 | m4 m5"},
        // A moment runs once, in the step that moves the position from below it to past it.
        {"tset('timeline_index', tl_main); tset('timeline_speed', 0.5);", 9, "| m0 | | | | | | m3 | | m4"},
        // Looping starts again only once the position has passed the last moment.
        {"tset('timeline_index', tl_loop); tset('timeline_position', 9); tset('timeline_loop', 1);", 4,
         "| | m10 | m0 |"},
        // Backwards: every moment with new position < step <= old position.
        {"tset('timeline_index', tl_main); tset('timeline_position', 5); tset('timeline_speed', -1);", 3,
         "| m5 | m4 | m3"},
        {"tset('timeline_index', tl_loop); tset('timeline_position', 1); tset('timeline_speed', -1); "
         "tset('timeline_loop', 1);",
         3, "| | m0 | m10"},
        {"tset('timeline_index', tl_main); tset('timeline_running', 0);", 2, "| |"},
        {"tset('timeline_index', tl_main); tset('timeline_speed', 0);", 2, "| |"},
        {"tset('timeline_index', 42);", 2, "| |"},
        // A moment that removes moments of its own time line (itself included): the next moment
        // is found by its step, and the running actions stay alive.
        {"tset('timeline_index', tl_edit); tset('timeline_speed', 3);", 2, "| m0 m1 | m3"},
    };
    for (const Case& c : cases) {
        GameLoop g;
        const std::string running = "tset('timeline_running', 1);";
        const int a = StepMarker(g, running + c.setup);
        g.TimeLine("tl_main", {{0, Log("m0")}, {3, Log("m3")}, {4, Log("m4")}, {5, Log("m5")}});
        g.TimeLine("tl_loop", {{0, Log("m0")}, {10, Log("m10")}});
        g.TimeLine("tl_edit", {{0, Log("m0")},
                               {1, Log("m1") + "tclear_moment(tl_edit, 1); tclear_moment(tl_edit, 2);"},
                               {2, Log("m2")},
                               {3, Log("m3")}});
        g.Room("rm", {a});
        EXPECT_EQ(g.Play(c.steps), c.expected) << c.setup;
        EXPECT_TRUE(g.presenter.shown.empty()) << c.setup;
    }
}

TEST(TimeLines, MomentErrorsNameTheTimeLineAndStep) {
    GameLoop g;
    const int a = StepMarker(g, "tset('timeline_index', tl_bad); tset('timeline_running', 1);");
    g.TimeLine("tl_bad", {{0, "x = missing_variable;"}});
    g.Room("rm", {a});
    g.Play(1);
    ASSERT_EQ(g.presenter.shown.size(), 1u);
    EXPECT_TRUE(
        g.presenter.shown[0].starts_with("ERROR in\r\naction number 1\r\nat time step 0\r\nof time line "
                                         "tl_bad:\r\n\r\n"))
        << g.presenter.shown[0];
}

TEST(Alarms, CountDownAndFireAtZero) {
    struct Case {
        const char* setup;
        const char* expected;
    };
    const Case cases[] = {
        {"tset('alarm0', 1);", "| a0 | |"}, // set to 1: fires in the next step
        {"tset('alarm0', 0);", "| | |"},    // set to 0: goes off without firing
        {"tset('alarm0', 3);", "| | | a0"}, {"tset('alarm0', 1); tset('alarm11', 2);", "| a0 | a11 |"},
        {"tset('alarm5', 1);", "| | |"}, // no event for alarm 5
    };
    for (const Case& c : cases) {
        GameLoop g;
        const int a = StepMarker(g, c.setup);
        g.Event(a, ev_alarm, 0, Log("a0"));
        g.Event(a, ev_alarm, 11, Log("a11"));
        g.Room("rm", {a});
        EXPECT_EQ(g.Play(3), c.expected) << c.setup;
    }
}

TEST(Alarms, AnAlarmEventOfAnAncestorCountsTooAndMaySetItAgain) {
    GameLoop g;
    const int parent = g.Object("obj_parent");
    g.Event(parent, ev_alarm, 2, Log("a2") + "tset('alarm2', 2);");
    const int child = StepMarker(g, "tset('alarm2', 1);", parent);
    g.Room("rm", {child});
    EXPECT_EQ(g.Play(5), "| a2 | | a2 | | a2");
}

TEST(Triggers, RaiseTheirEventWhenTheConditionHolds) {
    GameLoop g;
    const auto add = [&](const std::string& name, const std::string& condition, int moment) {
        auto t = std::make_unique<CTrigger>();
        t->name = name;
        t->condition = condition;
        t->moment = moment;
        return g.game.triggers.Append(name, std::move(t));
    };
    const int past = add("past_two", "return tget('x') > 2", kTriggerNormalStep);
    const int text = add("text", "return 'yes'", kTriggerBeginStep); // a string never holds
    const int bad = add("bad", "return missing_variable", kTriggerEndStep);
    const int at_end = add("at_end", "return tget('x') == 1", kTriggerEndStep);
    const int a = StepMarker(g, "tset('hspeed', 1);");
    g.Event(a, ev_step, ev_step_normal, Log("step"));
    g.Event(a, ev_trigger, past, Log("past"));
    g.Event(a, ev_trigger, text, Log("text"));
    g.Event(a, ev_trigger, bad, Log("bad"));
    g.Event(a, ev_trigger, at_end, Log("end"));
    g.Room("rm", {a, a});
    // x moves in the motion part of the step, between the normal and the end triggers.
    EXPECT_EQ(g.Play(4), "| | step step end end | | step step | | step step | | past past step step");
    // The failing condition is reported for every instance in every step and raises nothing.
    ASSERT_EQ(g.presenter.shown.size(), 8u);
    EXPECT_TRUE(g.presenter.shown[0].starts_with("ERROR in trigger bad\r\nError in code at line 1:"))
        << g.presenter.shown[0];
}

} // namespace
} // namespace velto
