// Message boxes: how values and texts are shown, the layout, the keys and accelerators, and
// how an input box's answer is read as a number.

#include "shell/windows/MessageBox.h"
#include "shell/windows/MessageBoxText.h"

#include "FakePainter.h"

#include <gtest/gtest.h>

#include <limits>

namespace velto {
namespace {

using test::FakePainter;
using test::Key;
using test::Mouse;
using test::Typed;

// Whole numbers show with no decimals, and -0.0 shows as "0". Any other number is rounded to two
// decimals, so 2.999 shows "3.00", not "3". 1e15 is written out in full. A string shows as it is,
// with its "#" untouched at this stage.
TEST(MessageBoxText, ValuesShowAsIntegersOrWithTwoDecimals) {
    const struct {
        Value value;
        const char* shown;
    } cases[] = {
        {Value(3.0), "3"},
        {Value(2.5), "2.50"},
        {Value(-0.0), "0"},
        {Value(-7.0), "-7"},
        {Value(1.0 / 3), "0.33"},
        {Value(2.999), "3.00"},
        {Value(1e15), "1000000000000000"},
        {Value::String("a#b"), "a#b"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageValueText(c.value), c.shown) << c.shown;
    // Values without a number still show something.
    EXPECT_FALSE(MessageValueText(Value(std::numeric_limits<double>::infinity())).empty());
    EXPECT_FALSE(MessageValueText(Value(std::numeric_limits<double>::quiet_NaN())).empty());
}

// "#" and each of CR LF, CR and LF end a line, while "\#" gives a literal "#". A lone "#"
// therefore gives two empty lines, and a trailing backslash stays.
TEST(MessageBoxText, HashStartsALineAndBackslashHashShowsIt) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(MessageLines("a#b"), (Lines{"a", "b"}));
    EXPECT_EQ(MessageLines("a\\#b"), (Lines{"a#b"}));
    EXPECT_EQ(MessageLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(MessageLines("#"), (Lines{"", ""}));
    EXPECT_EQ(MessageLines("a\\"), (Lines{"a\\"}));
}

// The first single "&" is removed, and the letter after it becomes the accelerator, underlined at
// its index in the shown text. "&&" shows one "&" and gives no letter, as does a trailing "&".
// Later "&"s are dropped, so "&a&b" shows "ab" with 'a'.
TEST(MessageBoxText, CaptionsGiveTheLetterAfterTheFirstAmpersand) {
    const struct {
        const char* caption;
        const char* text;
        char accelerator;
        int underline;
    } cases[] = {
        {"&Yes", "Yes", 'Y', 0}, {"N&o", "No", 'o', 1},   {"Plain", "Plain", 0, -1},
        {"A&&B", "A&B", 0, -1},  {"end&", "end&", 0, -1}, {"&a&b", "ab", 'a', 0},
    };
    for (const auto& c : cases) {
        const ButtonCaption parsed = ParseCaption(c.caption);
        EXPECT_EQ(parsed.text, c.text) << c.caption;
        EXPECT_EQ(parsed.accelerator, c.accelerator) << c.caption;
        EXPECT_EQ(parsed.underline, c.underline) << c.caption;
    }
    // Matching ignores letter case. An accelerator of 0 never matches, not even 0.
    EXPECT_TRUE(MatchesAccelerator('Y', 'y'));
    EXPECT_TRUE(MatchesAccelerator('1', '1'));
    EXPECT_FALSE(MatchesAccelerator(0, 0));
    EXPECT_FALSE(MatchesAccelerator('Y', 'n'));
}

// Spaces around the number are trimmed, one sign is allowed, and only digits may follow. The
// result must fit in 32 bits, so 2147483648 fails but -2147483648 passes.
TEST(MessageBoxText, IntegerAnswersTrimTakeOneSignAndStayIn32Bits) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},
        {"  -17 ", -17},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"3.5", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

// Margins are 24 at the sides and 16 above, below and between. The label gets 400 - 2*24 = 352
// pixels of width. The height is label 40 + button 30 + three margins of 16. The buttons sit at
// the left margin (24), centred ((400-80)/2 = 160) and at the right margin (296), all at height -
// 16 - 30.
TEST(MessageBoxLayout, PlacesLabelButtonsAndInputByTheMargins) {
    MessageSettings s;
    s.width = 400;
    MessageMetrics m;
    m.backgroundWidth = 300;
    m.buttonWidth = 80;
    m.buttonHeight = 30;
    const auto label = [](int width) {
        EXPECT_EQ(width, 352);
        return 40;
    };
    MessageLayout l = LayoutMessageBox(s, m, label);
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 40 + 30 + 48);
    EXPECT_EQ(l.label.x, 24);
    EXPECT_EQ(l.label.y, 16);
    const int by = l.height - 16 - 30;
    EXPECT_EQ(l.buttons[0].x, 24);
    EXPECT_EQ(l.buttons[1].x, (400 - 80) / 2);
    EXPECT_EQ(l.buttons[2].x, 400 - 24 - 80);
    for (const WindowRect& b : l.buttons) EXPECT_EQ(b.y, by);

    // An input field adds its height and one margin: 118 + 20 + 16 = 154. It spans the label's
    // width, 16 above the buttons, at 154 - 16 - 30 - 16 - 20 = 72.
    m.inputHeight = 20;
    l = LayoutMessageBox(s, m, label);
    EXPECT_EQ(l.height, 40 + 30 + 48 + 20 + 16);
    EXPECT_EQ(l.input.x, 24);
    EXPECT_EQ(l.input.width, 352);
    EXPECT_EQ(l.input.y, l.height - 16 - 30 - 16 - 20);

    // Without a set width the background's; a set height is taken as it is.
    s.width = -1;
    s.height = 200;
    l = LayoutMessageBox(s, m, [](int width) { return width > 0 ? 16 : 0; });
    EXPECT_EQ(l.width, 300);
    EXPECT_EQ(l.height, 200);
    EXPECT_EQ(l.buttons[0].y, 200 - 16 - 30);
}

TEST(MessageBoxLayout, PlacementCentresOrTakesTheSetPosition) {
    MessageSettings s;
    s.width = 100;
    MessageBoxWindow box(s, "hi", {"OK", "", ""}, false, "", nullptr);
    FakePainter painter;
    box.Prepare(painter);
    // One line of text: 16 + 25 (plain button) + 48.
    WindowRect r = box.Placement(640, 480);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 16 + 25 + 48);
    EXPECT_EQ(r.x, 270);
    EXPECT_EQ(r.y, (480 - r.height) / 2);
    // The box reads s again at placement, so a position set after construction is used as it
    // stands.
    s.x = 10;
    s.y = 20;
    r = box.Placement(640, 480);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
}

TEST(MessageBoxLayout, LongTextWrapsAtSpacesWithinTheLabel) {
    MessageSettings s;
    // 128 - 48 leaves 80 pixels of 8-pixel characters. "aaaa bbbb cccc" therefore breaks at the
    // last space that fits, and "#" forces "dd" onto a line of its own.
    s.width = 24 * 2 + 8 * 10; // ten characters a line
    MessageBoxWindow box(s, "aaaa bbbb cccc#dd", {"OK", "", ""}, false, "", nullptr);
    FakePainter painter;
    box.Prepare(painter);
    box.Paint(painter);
    // The label's text ends with a space, as the box shows it.
    const std::vector<std::string> label(painter.texts.begin(), painter.texts.begin() + 3);
    EXPECT_EQ(label, (std::vector<std::string>{"aaaa bbbb", "cccc", "dd "}));
}

// A box after the keys, the answer it gives.
struct KeyCase {
    const char* name;
    std::array<std::string, 3> captions;
    bool input;
    std::vector<InputEvent> events;
    int result;
    bool finished;
};

TEST(MessageBoxKeys, EnterEscapeSpaceAndAccelerators) {
    const InputEvent altDown = Key(kVkAlt), altUp = Key(kVkAlt, InputKind::KeyUp);
    // Escape answers 0. Enter, and Space when there is no input field, press the first visible
    // button. Letters choose by accelerator in any case, the first of equal letters wins, and a
    // hidden button's letter is ignored. With an input field, plain keys type into it, but Alt
    // with a letter still chooses. With no visible button, Enter does not finish the box.
    const KeyCase cases[] = {
        {"escape", {"&Yes", "&No", ""}, false, {Key(kVkEscape)}, 0, true},
        {"enter takes the first visible", {"", "Two", "Three"}, false, {Key(kVkEnter)}, 2, true},
        {"space without input", {"A", "B", ""}, false, {Key(32)}, 1, true},
        {"space with input types", {"OK", "", ""}, true, {Key(32), Typed(' ')}, 0, false},
        {"letter without case", {"&Yes", "&No", ""}, false, {Typed('n')}, 2, true},
        {"first of equal letters", {"&Abc", "&abd", ""}, false, {Typed('A')}, 1, true},
        {"hidden button has no letter", {"&Yes", "", "&Zap"}, false, {Typed('q'), Typed('z')}, 3, true},
        {"letter with input types", {"&OK", "", ""}, true, {Typed('o')}, 0, false},
        {"alt letter with input", {"&OK", "&Back", ""}, true, {altDown, Key('B'), altUp}, 2, true},
        {"alt letter without input", {"&OK", "&Back", ""}, false, {altDown, Key('B')}, 2, true},
        {"no buttons: enter does nothing", {"", "", ""}, false, {Key(kVkEnter)}, 0, false},
    };
    for (const KeyCase& c : cases) {
        MessageSettings s;
        // The converter turns a character code into a one-character string for the input field.
        MessageBoxWindow box(s, "?", c.captions, c.input, "",
                             [](std::int32_t code) { return std::string(1, static_cast<char>(code)); });
        FakePainter painter;
        box.Prepare(painter);
        for (const InputEvent& e : c.events) box.Input(e);
        EXPECT_EQ(box.Finished(), c.finished) << c.name;
        EXPECT_EQ(box.Result(), c.result) << c.name;
    }
}

TEST(MessageBoxKeys, TheInputFieldReplacesItsSelectedDefaultAndEdits) {
    MessageSettings s;
    MessageBoxWindow box(s, "Name?", {"OK", "", ""}, true, "player",
                         [](std::int32_t code) { return std::string(1, static_cast<char>(code)); });
    FakePainter painter;
    box.Prepare(painter);
    // Enter and Escape arrive as characters too; they leave the text alone.
    box.Input(Typed(27));
    EXPECT_EQ(box.InputText(), "player");
    for (const char c : std::string("Bob")) box.Input(Typed(c));
    EXPECT_EQ(box.InputText(), "Bob");
    // Backspace removes "b", left moves before "o", and "x" is inserted there.
    box.Input(Typed(kVkBackspace));
    box.Input(Key(37)); // left
    box.Input(Typed('x'));
    EXPECT_EQ(box.InputText(), "Bxo");
    box.Input(Key(kVkEnter));
    EXPECT_TRUE(box.Finished());
    // Enter presses OK (button 1) and keeps the typed text.
    EXPECT_EQ(box.Result(), 1);
    EXPECT_EQ(box.InputText(), "Bxo");
}

TEST(MessageBoxMouse, AClickChoosesTheButtonUnderThePointer) {
    MessageSettings s;
    s.width = 300;
    MessageBoxWindow box(s, "?", {"One", "Two", "Three"}, false, "", nullptr);
    FakePainter painter;
    box.Prepare(painter);
    const WindowRect r = box.Placement(300, 300);
    // 5 pixels below the top of the button row, which is 16 + 25 above the bottom.
    const int by = r.height - 16 - 25 + 5;
    // Pressed on one button, released on another: nothing.
    box.Input(Mouse(InputKind::MouseMove, 30, by));
    // A click counts only if press and release land on the same button. Here the press is on the
    // left button and the release on the right one.
    box.Input(Mouse(InputKind::MouseDown, 30, by));
    box.Input(Mouse(InputKind::MouseMove, 290 - 24 - 10, by));
    box.Input(Mouse(InputKind::MouseUp, 290 - 24 - 10, by));
    EXPECT_FALSE(box.Finished());
    // Press and release both on the middle button at x = 150 choose button 2.
    box.Input(Mouse(InputKind::MouseDown, 150, by));
    box.Input(Mouse(InputKind::MouseUp, 150, by));
    EXPECT_TRUE(box.Finished());
    EXPECT_EQ(box.Result(), 2);
}

TEST(MessageBoxPictures, TheBottomLeftColourBecomesTransparent) {
    TBitmap32 picture;
    picture.Resize(2, 2);
    // Bottom-left pixel (0, 1) is red; (1, 0) is red too, the others blue.
    const auto set = [&](int x, int y, std::uint8_t b, std::uint8_t r) {
        // Pixels are stored as four bytes, blue, green, red and alpha, row by row.
        std::uint8_t* p = &picture.pixels[static_cast<std::size_t>(y * 2 + x) * 4];
        p[0] = b;
        p[2] = r;
        p[3] = 255;
    };
    set(0, 0, 255, 0);
    set(1, 0, 0, 255);
    set(0, 1, 0, 255);
    set(1, 1, 255, 0);
    // Every pixel with the bottom-left pixel's colour, the red ones, gets alpha 0, and the others
    // keep 255. An empty picture gives an empty result.
    const TBitmap32 masked = MaskedByCorner(picture);
    EXPECT_EQ(masked.Alpha(0, 0), 255);
    EXPECT_EQ(masked.Alpha(1, 0), 0);
    EXPECT_EQ(masked.Alpha(0, 1), 0);
    EXPECT_EQ(masked.Alpha(1, 1), 255);
    EXPECT_TRUE(MaskedByCorner(TBitmap32{}).Empty());
}

} // namespace
} // namespace velto
