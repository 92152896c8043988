/*
 * Checks EventName, which turns an event kind and number into display text, against a table of
 * expected strings. Object and trigger names come from the two lookup callbacks passed in. The
 * test therefore supplies stubs that each know one index and return a fallback text for any other.
 * The table probes the named entries of each kind, the ends of the numbered ranges and the numbers
 * just outside them.
 */
#include "data/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace velto {
namespace {

// Stub for collision targets: only index 3 has a name, so the case with kind 4 and number 9 shows
// that the fallback text is copied unchanged into the result.
std::string ObjectName(int i) {
    return i == 3 ? "obj_wall" : "<undefined>";
}
// Stub for trigger names: only index 0 is named, and any other index returns the deleted marker,
// which EventName prints as it is (kind 11, number 4).
std::string TriggerName(int i) {
    return i == 0 ? "on_ground" : "<Deleted>";
}

// Mouse and other events have gaps in their numbering that must print as unknown, for example
// mouse 12, 13, 20, 29, 44, 59 and 62 and other 26, 39, 48 and 58. Joystick 1 buttons run from 21
// to 28, joystick 2 buttons from 36 to 43, and user-defined, view and boundary numbers count up
// from their first entry. A kind below 0 or above 11 gives the unknown-event text whatever the
// number.
TEST(EventName, EveryTable) {
    struct Case {
        int kind;
        int number;
        const char* name;
    };
    // Each row holds a kind, a number and the expected text. Keyboard numbers behave like key
    // codes: 65 to 90 and 48 to 57 print as the character followed by -key, 96 to 111 as keypad
    // keys except 108, and 112 to 123 as F1 to F12. Any other unnamed code, including -1 and 200,
    // is unknown. Kinds 9 and 10 reuse the keyboard key names. Step number 0 has an empty prefix,
    // which leaves a leading space, and the alarm number is printed as given.
    const Case cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 0, " Step Event"},
        {3, 1, "Begin Step Event"},
        {3, 2, "End Step Event"},
        {3, 3, "<unknown> Step Event"},
        {4, 3, "Collision Event with object obj_wall"},
        {4, 9, "Collision Event with object <undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {5, 90, "Keyboard Event for Z-key Key"},
        {5, 48, "Keyboard Event for 0-key Key"},
        {5, 57, "Keyboard Event for 9-key Key"},
        {5, 0, "Keyboard Event for <no key> Key"},
        {5, 1, "Keyboard Event for <any key> Key"},
        {5, 8, "Keyboard Event for <Backspace> Key"},
        {5, 9, "Keyboard Event for <Tab> Key"},
        {5, 13, "Keyboard Event for <Enter> Key"},
        {5, 16, "Keyboard Event for <Shift> Key"},
        {5, 17, "Keyboard Event for <Ctrl> Key"},
        {5, 18, "Keyboard Event for <Alt> Key"},
        {5, 27, "Keyboard Event for <Escape> Key"},
        {5, 32, "Keyboard Event for <Space> Key"},
        {5, 33, "Keyboard Event for <Page Up> Key"},
        {5, 34, "Keyboard Event for <Page Down> Key"},
        {5, 35, "Keyboard Event for <End> Key"},
        {5, 36, "Keyboard Event for <Home> Key"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {5, 38, "Keyboard Event for <Up> Key"},
        {5, 39, "Keyboard Event for <Right> Key"},
        {5, 40, "Keyboard Event for <Down> Key"},
        {5, 45, "Keyboard Event for <Insert> Key"},
        {5, 46, "Keyboard Event for <Delete> Key"},
        {5, 96, "Keyboard Event for Keypad 0 Key"},
        {5, 105, "Keyboard Event for Keypad 9 Key"},
        {5, 106, "Keyboard Event for Keypad * Key"},
        {5, 107, "Keyboard Event for Keypad + Key"},
        {5, 108, "Keyboard Event for <unknown> Key"},
        {5, 109, "Keyboard Event for Keypad - Key"},
        {5, 110, "Keyboard Event for Keypad . Key"},
        {5, 111, "Keyboard Event for Keypad / Key"},
        {5, 112, "Keyboard Event for F1 Key"},
        {5, 123, "Keyboard Event for F12 Key"},
        {5, 124, "Keyboard Event for <unknown> Key"},
        {5, 47, "Keyboard Event for <unknown> Key"},
        {5, 58, "Keyboard Event for <unknown> Key"},
        {5, 64, "Keyboard Event for <unknown> Key"},
        {5, 91, "Keyboard Event for <unknown> Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {5, -1, "Keyboard Event for <unknown> Key"},
        {6, 0, "Mouse Event for Left Button"},
        {6, 1, "Mouse Event for Right Button"},
        {6, 2, "Mouse Event for Middle Button"},
        {6, 3, "Mouse Event for No Button"},
        {6, 4, "Mouse Event for Left Pressed"},
        {6, 5, "Mouse Event for Right Pressed"},
        {6, 6, "Mouse Event for Middle Pressed"},
        {6, 7, "Mouse Event for Left Released"},
        {6, 8, "Mouse Event for Right Released"},
        {6, 9, "Mouse Event for Middle Released"},
        {6, 10, "Mouse Event for Mouse Enter"},
        {6, 11, "Mouse Event for Mouse Leave"},
        {6, 12, "Mouse Event for <unknown>"},
        {6, 13, "Mouse Event for <unknown>"},
        {6, 16, "Mouse Event for Joystick 1 Left"},
        {6, 17, "Mouse Event for Joystick 1 Right"},
        {6, 18, "Mouse Event for Joystick 1 Up"},
        {6, 19, "Mouse Event for Joystick 1 Down"},
        {6, 20, "Mouse Event for <unknown>"},
        {6, 21, "Mouse Event for Joystick 1 Button 1"},
        {6, 28, "Mouse Event for Joystick 1 Button 8"},
        {6, 29, "Mouse Event for <unknown>"},
        {6, 31, "Mouse Event for Joystick 2 Left"},
        {6, 32, "Mouse Event for Joystick 2 Right"},
        {6, 33, "Mouse Event for Joystick 2 Up"},
        {6, 34, "Mouse Event for Joystick 2 Down"},
        {6, 36, "Mouse Event for Joystick 2 Button 1"},
        {6, 43, "Mouse Event for Joystick 2 Button 8"},
        {6, 44, "Mouse Event for <unknown>"},
        {6, 50, "Mouse Event for Glob Left Button"},
        {6, 51, "Mouse Event for Glob Right Button"},
        {6, 52, "Mouse Event for Glob Middle Button"},
        {6, 53, "Mouse Event for Glob Left Pressed"},
        {6, 54, "Mouse Event for Glob Right Pressed"},
        {6, 55, "Mouse Event for Glob Middle Pressed"},
        {6, 56, "Mouse Event for Glob Left Released"},
        {6, 57, "Mouse Event for Glob Right Released"},
        {6, 58, "Mouse Event for Glob Middle Released"},
        {6, 59, "Mouse Event for <unknown>"},
        {6, 60, "Mouse Event for Mouse Wheel Up"},
        {6, 61, "Mouse Event for Mouse Wheel Down"},
        {6, 62, "Mouse Event for <unknown>"},
        {7, 0, "Other Event: Outside Room"},
        {7, 1, "Other Event: Intersect Boundary"},
        {7, 2, "Other Event: Game Start"},
        {7, 3, "Other Event: Game End"},
        {7, 4, "Other Event: Room Start"},
        {7, 5, "Other Event: Room End"},
        {7, 6, "Other Event: No More Lives"},
        {7, 7, "Other Event: Animation End"},
        {7, 8, "Other Event: End Of Path"},
        {7, 9, "Other Event: No More Health"},
        {7, 10, "Other Event: User Defined 0"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 26, "Other Event: <unknown>"},
        {7, 30, "Other Event: Close Button"},
        {7, 39, "Other Event: <unknown>"},
        {7, 40, "Other Event: Outside View 0"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 48, "Other Event: <unknown>"},
        {7, 50, "Other Event: Boundary View 0"},
        {7, 57, "Other Event: Boundary View 7"},
        {7, 58, "Other Event: <unknown>"},
        {8, 0, "Draw Event"},
        {9, 37, "Key Press Event for <Left> Key"},
        {10, 113, "Key Release Event for F2 Key"},
        {11, 0, "Trigger Event: on_ground"},
        {11, 4, "Trigger Event: <Deleted>"},
        {12, 0, "<Unknown Event>"},
        {-1, 0, "<Unknown Event>"},
        {100000, 5, "<Unknown Event>"},
    };
    // Each call passes the stubs as the name lookups; on a mismatch the kind and number are
    // streamed so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(EventName(c.kind, c.number, ObjectName, TriggerName), c.name) << c.kind << " " << c.number;
}

} // namespace
} // namespace velto
