/*
 * Turns an event's kind and number into the text shown for it, such as "Key Press Event for F1
 * Key". EventName picks a phrase by kind. For keyboard, mouse, step and other events it asks a
 * helper, which first looks the number up in a fixed table, then tries numeric ranges, and finally
 * falls back to "<unknown>". Collision and trigger names come from callbacks supplied by the
 * caller.
 */
#include "data/Object.h"

#include <string>

namespace velto {

namespace {

// One named number in a lookup table; the names are static string literals, so returned pointers
// never dangle.
struct RName {
    int number;
    const char* name;
};

// Scans the table in order and returns the first matching name. A nullptr result tells the caller
// to try its numeric ranges next. No table number falls inside those ranges, so the table never
// hides a range name.
template <std::size_t N> const char* Lookup(const RName (&table)[N], int number) {
    for (const RName& entry : table)
        if (entry.number == number) return entry.name;
    return nullptr;
}

// Named key codes that are not digits, letters, keypad digits or function keys; any other code
// outside the ranges below is "<unknown>".
constexpr RName kKeyNames[] = {
    {0, "<no key>"},   {1, "<any key>"},    {8, "<Backspace>"}, {9, "<Tab>"},      {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},      {18, "<Alt>"},      {27, "<Escape>"},  {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},      {36, "<Home>"},    {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},     {40, "<Down>"},     {45, "<Insert>"},  {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},   {109, "Keypad -"},  {110, "Keypad ."}, {111, "Keypad /"},
};

// Numbers 12..15, 20, 29, 30, 35, 44..49 and 59 are in neither this table nor the joystick button
// ranges, so they name "<unknown>".
constexpr RName kMouseNames[] = {
    {0, "Left Button"},           {1, "Right Button"},
    {2, "Middle Button"},         {3, "No Button"},
    {4, "Left Pressed"},          {5, "Right Pressed"},
    {6, "Middle Pressed"},        {7, "Left Released"},
    {8, "Right Released"},        {9, "Middle Released"},
    {10, "Mouse Enter"},          {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},      {17, "Joystick 1 Right"},
    {18, "Joystick 1 Up"},        {19, "Joystick 1 Down"},
    {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},
    {33, "Joystick 2 Up"},        {34, "Joystick 2 Down"},
    {50, "Glob Left Button"},     {51, "Glob Right Button"},
    {52, "Glob Middle Button"},   {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},   {55, "Glob Middle Pressed"},
    {56, "Glob Left Released"},   {57, "Glob Right Released"},
    {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},
    {61, "Mouse Wheel Down"},
};

// Numbers 10..25, 40..47 and 50..57 are left out here because OtherEventName builds their names
// from ranges.
constexpr RName kOtherNames[] = {
    {0, "Outside Room"}, {1, "Intersect Boundary"}, {2, "Game Start"},    {3, "Game End"},
    {4, "Room Start"},   {5, "Room End"},           {6, "No More Lives"}, {7, "Animation End"},
    {8, "End Of Path"},  {9, "No More Health"},     {30, "Close Button"},
};

// The normal step has an empty name, so its event name starts with a space.
std::string StepName(int number) {
    constexpr const char* kStepNames[] = {"", "Begin", "End"};
    // Numbers outside 0..2 give "<unknown> Step Event"; 1 gives "Begin Step Event".
    return number >= 0 && number <= 2 ? kStepNames[number] : "<unknown>";
}

} // namespace

std::string KeyName(int code) {
    if (const char* name = Lookup(kKeyNames, code)) return name;
    // Digits and letters are named by their character: code 65 is "A-key".
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code)) + "-key";
    // Codes 96..105 are the keypad digits: code 99 gives "Keypad 3".
    if (code >= 96 && code <= 105) return "Keypad " + std::to_string(code - 96);
    // Code 112 gives "F1" and code 123 gives "F12".
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    return "<unknown>";
}

std::string MouseEventName(int number) {
    if (const char* name = Lookup(kMouseNames, number)) return name;
    // Eight buttons per joystick: numbers 21..28 and 36..43.
    if (number >= 21 && number <= 28) return "Joystick 1 Button " + std::to_string(number - 20);
    // Number 36 gives "Joystick 2 Button 1" and 43 gives "Joystick 2 Button 8".
    if (number >= 36 && number <= 43) return "Joystick 2 Button " + std::to_string(number - 35);
    return "<unknown>";
}

std::string OtherEventName(int number) {
    if (const char* name = Lookup(kOtherNames, number)) return name;
    // Sixteen user events counted from zero: 10 gives "User Defined 0" and 25 gives "User Defined
    // 15".
    if (number >= 10 && number <= 25) return "User Defined " + std::to_string(number - 10);
    // Eight views counted from zero: 47 gives "Outside View 7", and 50 below gives "Boundary View
    // 0".
    if (number >= 40 && number <= 47) return "Outside View " + std::to_string(number - 40);
    if (number >= 50 && number <= 57) return "Boundary View " + std::to_string(number - 50);
    return "<unknown>";
}

std::string EventName(int kind, int number, const std::function<std::string(int)>& objectName,
                      const std::function<std::string(int)>& triggerName) {
    switch (kind) {
    case ev_create:
        return "Create Event";
    case ev_destroy:
        return "Destroy Event";
    case ev_alarm:
        // The alarm number is printed as given, with no range check.
        return "Alarm Event for alarm " + std::to_string(number);
    case ev_step:
        return StepName(number) + " Step Event";
    case ev_collision:
        return "Collision Event with object " +
               (objectName ? objectName(number) : std::string("<undefined>"));
    case ev_keyboard:
        return "Keyboard Event for " + KeyName(number) + " Key";
    case ev_mouse:
        return "Mouse Event for " + MouseEventName(number);
    case ev_other:
        return "Other Event: " + OtherEventName(number);
    case ev_draw:
        return "Draw Event";
    case ev_keypress:
        return "Key Press Event for " + KeyName(number) + " Key";
    case ev_keyrelease:
        return "Key Release Event for " + KeyName(number) + " Key";
    case ev_trigger:
        // Without a trigger callback, every trigger event is shown as deleted.
        return "Trigger Event: " + (triggerName ? triggerName(number) : std::string("<Deleted>"));
    default:
        // Any kind not listed above, negative ones included, lands here.
        return "<Unknown Event>";
    }
}

} // namespace velto
