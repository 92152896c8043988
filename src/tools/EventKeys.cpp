/*
 * Turns the text of event keys into an event kind and number. ParseEventKey splits the key at its
 * first space, finds the kind word in its own table and hands the argument to the parser for that
 * kind. ParseKeyName, ParseMouseEventName and ParseOtherEventName each try a plain decimal first,
 * then a fixed name table, then names that end in a number. Collision and trigger arguments go to
 * the caller's lookups before falling back to a decimal index. The parsers report failure as -1,
 * and ParseEventKey turns that into false with a message.
 */
#include "tools/EventKeys.h"

#include "data/Object.h"

#include <array>
#include <cctype>
#include <climits>

namespace velto {
namespace {

// A spelling and the number it stands for. Several spellings may share one value, as "enter" and
// "return" both give 13.
struct RNamed {
    std::string_view name;
    int value;
};

// Key names are looked up after any "vk_" prefix is removed, so "tab" and "vk_tab" both give 9.
constexpr std::array kKeyNames = {
    RNamed{"nokey", 0},      RNamed{"anykey", 1},       RNamed{"backspace", 8},  RNamed{"tab", 9},
    RNamed{"enter", 13},     RNamed{"return", 13},      RNamed{"shift", 16},     RNamed{"control", 17},
    RNamed{"ctrl", 17},      RNamed{"alt", 18},         RNamed{"pause", 19},     RNamed{"escape", 27},
    RNamed{"space", 32},     RNamed{"pageup", 33},      RNamed{"pagedown", 34},  RNamed{"end", 35},
    RNamed{"home", 36},      RNamed{"left", 37},        RNamed{"up", 38},        RNamed{"right", 39},
    RNamed{"down", 40},      RNamed{"printscreen", 44}, RNamed{"insert", 45},    RNamed{"delete", 46},
    RNamed{"multiply", 106}, RNamed{"add", 107},        RNamed{"subtract", 109}, RNamed{"decimal", 110},
    RNamed{"divide", 111},   RNamed{"lshift", 160},     RNamed{"rshift", 161},   RNamed{"lcontrol", 162},
    RNamed{"rcontrol", 163}, RNamed{"lalt", 164},       RNamed{"ralt", 165},
};

// Mouse event numbers by name. The joystick button events are absent here because NumberedName
// builds them from their number.
constexpr std::array kMouseNames = {
    RNamed{"left_button", 0},
    RNamed{"right_button", 1},
    RNamed{"middle_button", 2},
    RNamed{"no_button", 3},
    RNamed{"left_press", 4},
    RNamed{"right_press", 5},
    RNamed{"middle_press", 6},
    RNamed{"left_release", 7},
    RNamed{"right_release", 8},
    RNamed{"middle_release", 9},
    RNamed{"mouse_enter", 10},
    RNamed{"mouse_leave", 11},
    RNamed{"global_press", 12},
    RNamed{"global_release", 13},
    RNamed{"joystick1_left", 16},
    RNamed{"joystick1_right", 17},
    RNamed{"joystick1_up", 18},
    RNamed{"joystick1_down", 19},
    RNamed{"joystick2_left", 31},
    RNamed{"joystick2_right", 32},
    RNamed{"joystick2_up", 33},
    RNamed{"joystick2_down", 34},
    RNamed{"global_left_button", 50},
    RNamed{"global_right_button", 51},
    RNamed{"global_middle_button", 52},
    RNamed{"global_left_press", 53},
    RNamed{"global_right_press", 54},
    RNamed{"global_middle_press", 55},
    RNamed{"global_left_release", 56},
    RNamed{"global_right_release", 57},
    RNamed{"global_middle_release", 58},
    RNamed{"mouse_wheel_up", 60},
    RNamed{"mouse_wheel_down", 61},
};

// Other event numbers by name. The user, outside_view and boundary_view families are built by
// NumberedName instead.
constexpr std::array kOtherNames = {
    RNamed{"outside", 0},        RNamed{"boundary", 1},      RNamed{"game_start", 2},
    RNamed{"game_end", 3},       RNamed{"room_start", 4},    RNamed{"room_end", 5},
    RNamed{"no_more_lives", 6},  RNamed{"animation_end", 7}, RNamed{"end_of_path", 8},
    RNamed{"no_more_health", 9}, RNamed{"close_button", 30},
};

// A linear scan that returns the value of the first exact, case-sensitive match, or -1. -1 cannot
// be confused with a real entry because every table value is 0 or more.
template <std::size_t N> int Lookup(const std::array<RNamed, N>& table, std::string_view name) {
    for (const RNamed& entry : table)
        if (entry.name == name) return entry.value;
    return -1;
}

// "user7" gives 7 for prefix "user" and limit 15; -1 when the text has another form.
int NumberedName(std::string_view name, std::string_view prefix, int limit) {
    // The suffix must be all digits, so "user" alone or "user-1" gives -1. A leading zero passes,
    // so "user07" gives 7.
    if (!name.starts_with(prefix)) return -1;
    const int n = ParseDecimal(name.substr(prefix.size()));
    return n >= 0 && n <= limit ? n : -1;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

// At most 10 digits are accepted, so the running total always fits in a long long. "2147483648"
// has 10 digits and reaches the final test, which rejects it for being above INT_MAX.
int ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 10) return -1;
    long long v = 0;
    for (char c : text) {
        // A sign, a space or any other character makes the whole text invalid.
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= INT_MAX ? static_cast<int>(v) : -1;
}

int ParseKeyName(std::string_view name) {
    // A single letter or digit names its key (the digit keys are codes 48..57); only
    // longer numbers are codes.
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // Letters map to their upper-case code, so "a" and "A" both give 65.
        if (std::isalpha(c)) return std::toupper(c);
        if (std::isdigit(c)) return c;
        return -1;
    }
    // Numbers are tried before the prefix is removed, so "vk_37" is not taken as a code and ends
    // as -1.
    if (const int n = ParseDecimal(name); n >= 0) return n;
    if (name.starts_with("vk_")) name.remove_prefix(3);
    if (const int v = Lookup(kKeyNames, name); v >= 0) return v;
    // f1..f12 become 112..123. "f0" gets 0 from NumberedName and is refused by the f >= 1 test.
    if (const int f = NumberedName(name, "f", 12); f >= 1) return 111 + f;
    // numpad0..numpad9 become 96..105.
    if (const int k = NumberedName(name, "numpad", 9); k >= 0) return 96 + k;
    return -1;
}

int ParseMouseEventName(std::string_view name) {
    if (const int n = ParseDecimal(name); n >= 0) return n;
    if (name.starts_with("ev_")) name.remove_prefix(3);
    if (const int v = Lookup(kMouseNames, name); v >= 0) return v;
    // Buttons 1..8 give 21..28 for the first joystick and 36..43 for the second. Button 0 is
    // refused.
    if (const int b = NumberedName(name, "joystick1_button", 8); b >= 1) return 20 + b;
    if (const int b = NumberedName(name, "joystick2_button", 8); b >= 1) return 35 + b;
    return -1;
}

int ParseOtherEventName(std::string_view name) {
    if (const int n = ParseDecimal(name); n >= 0) return n;
    if (name.starts_with("ev_")) name.remove_prefix(3);
    if (const int v = Lookup(kOtherNames, name); v >= 0) return v;
    // user0..user15 give 10..25, outside_view0..7 give 40..47, and boundary_view0..7 give 50..57.
    if (const int u = NumberedName(name, "user", 15); u >= 0) return 10 + u;
    if (const int v = NumberedName(name, "outside_view", 7); v >= 0) return 40 + v;
    if (const int v = NumberedName(name, "boundary_view", 7); v >= 0) return 50 + v;
    return -1;
}

// event is written only when the function returns true, and error only when it returns false.
bool ParseEventKey(std::string_view key, const NameLookup& findObject, const NameLookup& findTrigger,
                   REventKey& event, std::string& error) {
    // Only the first space splits the key, so the argument may itself hold spaces: "collision big
    // wall" passes "big wall" to findObject.
    const std::size_t space = key.find(' ');
    const std::string_view word = key.substr(0, space);
    const std::string_view arg = space == std::string_view::npos ? std::string_view{} : key.substr(space + 1);
    const bool hasArg = space != std::string_view::npos;

    struct RKind {
        std::string_view word;
        int kind;
    };
    constexpr std::array kKinds = {
        RKind{"create", ev_create},     RKind{"destroy", ev_destroy},       RKind{"alarm", ev_alarm},
        RKind{"step", ev_step},         RKind{"collision", ev_collision},   RKind{"keyboard", ev_keyboard},
        RKind{"mouse", ev_mouse},       RKind{"other", ev_other},           RKind{"draw", ev_draw},
        RKind{"keypress", ev_keypress}, RKind{"keyrelease", ev_keyrelease}, RKind{"trigger", ev_trigger},
    };
    int kind = -1;
    // The loop does not break, but each kind word appears once, so at most one entry matches.
    for (const RKind& k : kKinds)
        if (k.word == word) kind = k.kind;
    if (kind < 0) {
        error = "unknown event " + Quoted(key);
        return false;
    }
    // A trailing space, as in "step ", gives an empty argument, which every kind refuses.
    if (hasArg && arg.empty()) {
        error = "unknown event " + Quoted(key);
        return false;
    }
    int number = -1;
    switch (kind) {
    case ev_create:
    case ev_destroy:
    case ev_draw:
        // With no argument these kinds take number 0, so "create" and "create 0" give the same
        // key.
        number = hasArg ? ParseDecimal(arg) : 0;
        if (number < 0) error = "expected an event number instead of " + Quoted(arg);
        break;
    case ev_alarm:
        // With no argument, arg is empty, ParseDecimal gives -1 and the alarm message is used.
        number = ParseDecimal(arg);
        if (number < 0) error = "alarm needs an alarm number, as in \"alarm 0\"";
        break;
    case ev_step:
        // A missing argument and "normal" both give 0. Any text other than the three words must be
        // a decimal number.
        if (!hasArg || arg == "normal")
            number = 0;
        else if (arg == "begin")
            number = 1;
        else if (arg == "end")
            number = 2;
        else
            number = ParseDecimal(arg);
        if (number < 0) error = "unknown step " + Quoted(arg) + " (normal, begin or end)";
        break;
    case ev_collision:
        if (!hasArg) {
            error = "collision needs an object, as in \"collision wall\"";
            break;
        }
        // A name known to the lookup wins over a number, so an object named "3" is found before
        // index 3 is tried. An empty lookup function skips straight to the number.
        number = findObject ? findObject(arg) : -1;
        if (number < 0) number = ParseDecimal(arg);
        if (number < 0) error = "no object named " + Quoted(arg);
        break;
    case ev_keyboard:
    case ev_keypress:
    case ev_keyrelease:
        number = hasArg ? ParseKeyName(arg) : -1;
        if (!hasArg)
            error = std::string(word) + " needs a key, as in \"" + std::string(word) + " left\"";
        else if (number < 0)
            error = "unknown key " + Quoted(arg);
        break;
    case ev_mouse:
        number = hasArg ? ParseMouseEventName(arg) : -1;
        if (!hasArg)
            error = "mouse needs a button or event, as in \"mouse left_press\"";
        else if (number < 0)
            error = "unknown mouse event " + Quoted(arg);
        break;
    case ev_other:
        number = hasArg ? ParseOtherEventName(arg) : -1;
        if (!hasArg)
            error = "other needs an event, as in \"other room_start\"";
        else if (number < 0)
            error = "unknown other event " + Quoted(arg);
        break;
    case ev_trigger:
        if (!hasArg) {
            error = "trigger needs a trigger, as in \"trigger door_open\"";
            break;
        }
        number = findTrigger ? findTrigger(arg) : -1;
        if (number < 0) number = ParseDecimal(arg);
        if (number < 0) error = "no trigger named " + Quoted(arg);
        break;
    default:
        break;
    }
    // The cases set error whenever they leave number below 0. event is written only past this
    // test.
    if (number < 0) return false;
    event.kind = kind;
    event.number = number;
    return true;
}

} // namespace velto
