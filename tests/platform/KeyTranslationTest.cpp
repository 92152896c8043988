// SDL keys as the virtual-key codes games test keys with.

#include "platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(KeyTranslation, KeysByName) {
    struct Case {
        const char* name;
        bool numLock;
        std::int32_t vk, side;
    };
    const Case cases[] = {
        {"A", true, 65, 0},
        {"Z", true, 90, 0},
        {"0", true, 48, 0},
        {"9", true, 57, 0},
        {"Return", true, 13, 0},
        {"Escape", true, 27, 0},
        {"Backspace", true, 8, 0},
        {"Tab", true, 9, 0},
        {"Space", true, 32, 0},
        {"Left", true, 37, 0},
        {"Up", true, 38, 0},
        {"Right", true, 39, 0},
        {"Down", true, 40, 0},
        {"PageUp", true, 33, 0},
        {"PageDown", true, 34, 0},
        {"Home", true, 36, 0},
        {"End", true, 35, 0},
        {"Insert", true, 45, 0},
        {"Delete", true, 46, 0},
        {"Pause", true, 19, 0},
        {"PrintScreen", true, 44, 0},
        {"CapsLock", true, 20, 0},
        {"Numlock", true, 144, 0},
        {"ScrollLock", true, 145, 0},
        {"F1", true, 112, 0},
        {"F12", true, 123, 0},
        {"F24", true, 135, 0},
        {"Left Shift", true, 16, 160},
        {"Right Shift", true, 16, 161},
        {"Left Ctrl", true, 17, 162},
        {"Right Ctrl", true, 17, 163},
        {"Left Alt", true, 18, 164},
        {"Right Alt", true, 18, 165},
        {"Left GUI", true, 91, 0},
        {"Right GUI", true, 92, 0},
        {"Application", true, 93, 0},
        {"Keypad 0", true, 96, 0},
        {"Keypad 5", true, 101, 0},
        {"Keypad 9", true, 105, 0},
        {"Keypad *", true, 106, 0},
        {"Keypad +", true, 107, 0},
        {"Keypad -", true, 109, 0},
        {"Keypad .", true, 110, 0},
        {"Keypad /", true, 111, 0},
        {"Keypad Enter", true, 13, 0},
        // Without Num Lock the keypad's digits and period are the navigation keys.
        {"Keypad 0", false, 45, 0},
        {"Keypad 1", false, 35, 0},
        {"Keypad 2", false, 40, 0},
        {"Keypad 3", false, 34, 0},
        {"Keypad 4", false, 37, 0},
        {"Keypad 5", false, 12, 0},
        {"Keypad 6", false, 39, 0},
        {"Keypad 7", false, 36, 0},
        {"Keypad 8", false, 38, 0},
        {"Keypad 9", false, 33, 0},
        {"Keypad .", false, 46, 0},
        {"Keypad /", false, 111, 0},
        {";", true, 186, 0},
        {"=", true, 187, 0},
        {",", true, 188, 0},
        {"-", true, 189, 0},
        {".", true, 190, 0},
        {"/", true, 191, 0},
        {"`", true, 192, 0},
        {"[", true, 219, 0},
        {"\\", true, 220, 0},
        {"]", true, 221, 0},
        {"'", true, 222, 0},
        {"no such key", true, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t side = -1;
        EXPECT_EQ(VirtualKeyOfName(c.name, c.numLock, side), c.vk) << c.name << " " << c.numLock;
        EXPECT_EQ(side, c.side) << c.name;
    }
}

// Letters follow the layout's keycode; the place on the keyboard is used when the layout types
// no Latin letter there. Numbers from SDL's headers: scancode 20 is the key Q of a US keyboard.
TEST(KeyTranslation, LettersFollowTheLayout) {
    std::int32_t side = 0;
    EXPECT_EQ(VirtualKeyOf(20, 'a', true, side), 'A');   // an AZERTY keyboard types 'a' there
    EXPECT_EQ(VirtualKeyOf(20, 0x439, true, side), 'Q'); // a Cyrillic letter
    EXPECT_EQ(VirtualKeyOf(-5, 'a', true, side), 0);
    EXPECT_EQ(VirtualKeyOf(100000, 'a', true, side), 0);
}

} // namespace
} // namespace velto
