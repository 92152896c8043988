// The input state: keys through the map, auto-repeat, mouse buttons, typed text and the
// clearing operations.

#include "runtime/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace velto {
namespace {

InputEvent Key(InputKind kind, std::int32_t code, std::int32_t side = 0) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.sideCode = side;
    return e;
}

InputEvent Char(std::int32_t cp) {
    return Key(InputKind::Character, cp);
}

TEST(InputState, KeysGoThroughTheMapAndRepeatDoesNotPressAgain) {
    RInputState in;
    in.KeyDown(65);
    in.ClearStepFlags();
    in.KeyDown(65); // auto-repeat
    EXPECT_TRUE(in.keyDown[65]);
    EXPECT_FALSE(in.keyPressed[65]);

    // Releasing a key that is not the current one leaves the current key.
    in.KeyDown(66);
    in.KeyUp(65);
    EXPECT_EQ(in.currentKey, 66);
    EXPECT_EQ(in.lastKey, 66);
    EXPECT_TRUE(in.keyReleased[65]);
    in.KeyUp(66);
    EXPECT_EQ(in.currentKey, 0);
    EXPECT_EQ(in.lastKey, 66);

    // Two keys mapped to one code drive the same entry; a code outside 0..255 hides the key.
    in.keyMap[37] = 39;
    in.keyMap[40] = 300;
    in.KeyDown(37);
    EXPECT_TRUE(in.keyDown[39]);
    EXPECT_FALSE(in.keyDown[37]);
    in.KeyDown(40);
    EXPECT_EQ(in.lastKey, 39);
    in.KeyDown(-1);
    in.KeyDown(256);
    EXPECT_EQ(in.lastKey, 39);
}

TEST(InputState, MouseButtons) {
    RInputState in;
    in.MouseDown(1);
    in.MouseDown(2);
    EXPECT_EQ(in.mouseButton, 2);
    // Releasing any button leaves none held as far as mouse_button goes.
    in.MouseUp(1);
    EXPECT_EQ(in.mouseButton, 0);
    EXPECT_EQ(in.mouseLastButton, 2);
    EXPECT_TRUE(in.buttonDown[2]);
    EXPECT_TRUE(in.buttonReleased[1]);
    // A press is recorded again for a button already held.
    in.ClearStepFlags();
    in.MouseDown(2);
    EXPECT_TRUE(in.buttonPressed[2]);
    in.MouseDown(0);
    in.MouseDown(4);
    EXPECT_EQ(in.mouseLastButton, 2);
}

TEST(InputState, TypedText) {
    struct Case {
        const char* typed; // each byte is one character; '<' is Backspace
        const char* string;
        char lastChar;
    };
    const Case cases[] = {
        {"ab<c", "ac", 'c'},
        // Backspace on an empty string changes nothing but is the last character.
        {"<", "", '\b'},
        {"a\r\x1b", "a", '\x1b'},
    };
    for (const Case& c : cases) {
        RInputState in;
        for (const char* p = c.typed; *p; ++p) in.Character(*p == '<' ? '\b' : *p);
        EXPECT_EQ(in.typedString, c.string) << c.typed;
        EXPECT_EQ(in.lastChar, c.lastChar) << c.typed;
    }

    // The string is cut to its last 1024 characters before one is added, so it reaches 1025.
    RInputState in;
    for (int i = 0; i < 1030; ++i) in.Character(static_cast<char>('a' + i % 26));
    EXPECT_EQ(in.typedString.size(), 1025u);
    EXPECT_EQ(in.typedString.back(), static_cast<char>('a' + 1029 % 26));
}

TEST(InputState, CharactersFromTheWindowArriveInTheGamesCodePage) {
    RInputState in;
    in.Apply(Char(0xE9)); // e acute: one byte without a converter
    in.Apply(Char(0x20AC));
    EXPECT_EQ(in.typedString, "\xE9?");
    in.toGameText = [](std::string_view utf8) { return "[" + std::string(utf8) + "]"; };
    in.Apply(Char(0x20AC));
    in.Apply(Char(8)); // control characters are not converted
    EXPECT_EQ(in.typedString, "\xE9?[\xE2\x82\xAC");
}

TEST(InputState, ClearingKeepsTheMapAndTheDirectState) {
    RInputState in;
    in.keyMap[65] = 66;
    in.Apply(Key(InputKind::KeyDown, 65));
    in.Apply(Key(InputKind::KeyDown, kVkShift, 161));
    in.Apply(Key(InputKind::MouseDown, 3));
    in.Character('x');
    in.wheelUp = true;

    in.ClearStepFlags();
    EXPECT_TRUE(in.keyDown[66]);
    EXPECT_FALSE(in.keyPressed[66]);
    EXPECT_FALSE(in.buttonPressed[3]);
    EXPECT_FALSE(in.wheelUp);

    in.ClearAll();
    EXPECT_FALSE(in.keyDown[66]);
    EXPECT_FALSE(in.buttonDown[3]);
    EXPECT_EQ(in.typedString, "");
    EXPECT_EQ(in.lastChar, 0);
    EXPECT_EQ(in.lastKey + in.currentKey + in.mouseButton + in.mouseLastButton, 0);
    EXPECT_EQ(in.keyMap[65], 66);

    // The direct state is the keyboard's: unmapped, both codes of a side key, and a press
    // is seen once after the key went up again.
    EXPECT_TRUE(in.CheckDirect(65));
    EXPECT_FALSE(in.CheckDirect(66));
    EXPECT_TRUE(in.CheckDirect(kVkShift));
    EXPECT_TRUE(in.CheckDirect(161));
    EXPECT_FALSE(in.CheckDirect(160));
    in.Apply(Key(InputKind::KeyUp, 65));
    EXPECT_FALSE(in.CheckDirect(65));
    in.Apply(Key(InputKind::KeyDown, 70));
    in.Apply(Key(InputKind::KeyUp, 70));
    EXPECT_TRUE(in.CheckDirect(70));
    EXPECT_FALSE(in.CheckDirect(70));
    EXPECT_FALSE(in.CheckDirect(256));
}

} // namespace
} // namespace velto
