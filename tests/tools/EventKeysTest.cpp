/*
 * Tests ParseEventKey against stub lookups, where FindObject knows "wall" and "7up" and
 * FindTrigger knows "door_open". The first test checks that well-formed keys yield the expected
 * pair of event kind and number. The second test checks that malformed keys are refused with the
 * exact error text.
 */
#include "tools/EventKeys.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Returns -1 for any other name, and the parser reports that as "no object named".
int FindObject(std::string_view name) {
    return name == "wall" ? 3 : name == "7up" ? 9 : -1;
}
int FindTrigger(std::string_view name) {
    return name == "door_open" ? 1 : -1;
}

TEST(EventKeys, NamesGiveKindAndNumber) {
    const struct {
        std::string_view key;
        REventKey event;
    } cases[] = {
        {"create", {0, 0}},
        {"destroy", {1, 0}},
        {"alarm 0", {2, 0}},
        {"alarm 11", {2, 11}},
        {"step", {3, 0}},
        {"step normal", {3, 0}},
        {"step begin", {3, 1}},
        {"step end", {3, 2}},
        {"collision wall", {4, 3}},
        {"collision 12", {4, 12}},
        {"collision 7up", {4, 9}}, // a name is looked up before a number
        {"keyboard left", {5, 37}},
        {"keyboard vk_space", {5, 32}},
        {"keyboard a", {5, 65}},
        {"keyboard Z", {5, 90}},
        {"keyboard 7", {5, 55}}, // a single digit is the digit key
        {"keyboard 08", {5, 8}}, // longer numbers are key codes
        {"keyboard nokey", {5, 0}},
        {"keyboard anykey", {5, 1}},
        {"keypress f12", {9, 123}},
        {"keypress numpad0", {9, 96}},
        {"keyrelease enter", {10, 13}},
        {"keyrelease 160", {10, 160}},
        {"mouse left_button", {6, 0}},
        {"mouse ev_left_press", {6, 4}},
        {"mouse mouse_leave", {6, 11}},
        {"mouse joystick1_button1", {6, 21}},
        {"mouse joystick2_button8", {6, 43}},
        {"mouse global_middle_release", {6, 58}},
        {"mouse mouse_wheel_down", {6, 61}},
        {"mouse 12", {6, 12}},
        {"other outside", {7, 0}},
        {"other room_start", {7, 4}},
        {"other user0", {7, 10}},
        {"other user15", {7, 25}},
        {"other close_button", {7, 30}},
        {"other outside_view7", {7, 47}},
        {"other boundary_view0", {7, 50}},
        {"other 99", {7, 99}},
        {"draw", {8, 0}},
        {"trigger door_open", {11, 1}},
        {"trigger 4", {11, 4}},
    };
    for (const auto& c : cases) {
        // Starting at {-1, -1} means a parse that reports success but leaves the event untouched
        // fails the comparison.
        REventKey event{-1, -1};
        std::string error;
        // Streaming the key and the error message identifies which case failed.
        EXPECT_TRUE(ParseEventKey(c.key, FindObject, FindTrigger, event, error)) << c.key << ": " << error;
        EXPECT_EQ(event, c.event) << c.key;
    }
}

TEST(EventKeys, FaultsAreNamed) {
    const struct {
        std::string_view key;
        std::string_view error;
    } cases[] = {
        {"jump", "unknown event \"jump\""},
        {"Step", "unknown event \"Step\""},
        {"step ", "unknown event \"step \""},
        {"step middle", "unknown step \"middle\" (normal, begin or end)"},
        {"alarm", "alarm needs an alarm number, as in \"alarm 0\""},
        {"alarm x", "alarm needs an alarm number, as in \"alarm 0\""},
        {"collision", "collision needs an object, as in \"collision wall\""},
        {"collision floor", "no object named \"floor\""},
        {"keyboard", "keyboard needs a key, as in \"keyboard left\""},
        {"keypress leftt", "unknown key \"leftt\""},
        {"keyrelease f13", "unknown key \"f13\""},
        {"keyboard numpad10", "unknown key \"numpad10\""},
        {"keyboard 99999999999", "unknown key \"99999999999\""},
        {"mouse wheel", "unknown mouse event \"wheel\""},
        {"mouse joystick1_button9", "unknown mouse event \"joystick1_button9\""},
        {"other user16", "unknown other event \"user16\""},
        {"other", "other needs an event, as in \"other room_start\""},
        {"trigger lever", "no trigger named \"lever\""},
        {"draw x", "expected an event number instead of \"x\""},
    };
    for (const auto& c : cases) {
        REventKey event;
        std::string error;
        // Failing cases check only the return value and the message, not the event.
        EXPECT_FALSE(ParseEventKey(c.key, FindObject, FindTrigger, event, error)) << c.key;
        EXPECT_EQ(error, c.error) << c.key;
    }
}

} // namespace
} // namespace velto
