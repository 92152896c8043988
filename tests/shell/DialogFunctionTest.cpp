// The message and dialog functions as games call them, without a window to show: the
// settings they keep, the errors they report, the answers Enter would give, and the input
// state cleared after each.

#include "shell/ShellUnits.h"
#include "shell/windows/WindowSystem.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velto {
namespace {

// Stands in for the error window: it records each message with whether ignoring was allowed, and
// answers Ignore when it was and Abort otherwise, so show_error can reach both outcomes.
class Reports final : public ErrorPresenter {
public:
    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        shown.emplace_back(message);
        ignorable.push_back(canIgnore);
        return canIgnore ? Choice::Ignore : Choice::Abort;
    }
    void AppendToLog(std::string_view, bool) override {}
    // shown and ignorable grow together, so entry i of each belongs to the same report.
    std::vector<std::string> shown;
    std::vector<bool> ignorable;
};

// Builds a w by 2 image, four bytes per pixel with alpha last, whose first byte is marker
// everywhere; the width alone tells frames apart in the button test.
TBitmap32 Picture(int w, std::uint8_t marker) {
    TBitmap32 image;
    image.Resize(w, 2);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = marker;
        image.pixels[i + 3] = 255;
    }
    // A bottom-left pixel of its own colour, so that the rest stays opaque.
    image.pixels[static_cast<std::size_t>(w) * 4 + 1] = 1;
    return image;
}

class DialogFunctionTest : public ::testing::Test {
protected:
    // Every dialog runs headless, and each restoreInput call bumps cleared. Sprites are appended
    // in index order, so sprite n has n frames, frame i being 10 + i wide: sprite 0 has none, and
    // 4 and -1 name no sprite. The only background, index 0, is 40 wide.
    DialogFunctionTest() {
        RegisterBuiltinUnits(engine, ShellHostUnits());
        engine.errors.presenter = &reports;
        windows.headless = true;
        windows.restoreInput = [this] { ++cleared; };
        engine.subsystems.windows = &windows;
        for (int frames = 0; frames <= 3; ++frames) {
            auto sprite = std::make_unique<CSprite>();
            for (int i = 0; i < frames; ++i)
                sprite->images.push_back(Picture(10 + i, static_cast<std::uint8_t>(i + 1)));
            game.sprites.Append("spr" + std::to_string(frames), std::move(sprite));
        }
        auto back = std::make_unique<CBackground>();
        back->image = Picture(40, 9);
        game.backgrounds.Append("back", std::move(back));
    }
    // windows is declared after engine and so is destroyed before it; dropping the pointer first
    // keeps engine from holding a dangling one.
    ~DialogFunctionTest() override { engine.subsystems.windows = nullptr; }

    // Looks the name up in the engine's function table; an unknown name fails the test and gives
    // back a default Value. The fixture's one instance fills both instance arguments.
    Value Call(std::string_view name, std::initializer_list<Value> args = {}) {
        const std::vector<Value> values(args);
        const auto index = engine.functions.Find(name);
        EXPECT_TRUE(index) << name;
        Value result;
        if (index) engine.functions.At(*index).handler(engine, self, self, FunctionArgs(values), result);
        return result;
    }

    ScriptEngine engine;
    CGameData game;
    // Declared after game and engine, so both are already built when rt takes them.
    GameRuntime rt{game, engine};
    ScriptInstance self;
    WindowSystem windows;
    Reports reports;
    int cleared = 0;
};

// Sprites with fewer than three frames repeat their last; one without frames is refused.
TEST_F(DialogFunctionTest, ButtonPicturesComeFromTheFirstThreeFrames) {
    // Sprite 2 has frames 10 and 11 wide, so its third button repeats 11; sprite 3 gives all three
    // widths.
    const struct {
        int sprite;
        std::array<int, 3> widths;
    } cases[] = {{1, {10, 10, 10}}, {2, {10, 11, 11}}, {3, {10, 11, 12}}};
    for (const auto& c : cases) {
        Call("message_button", {Value(c.sprite)});
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(windows.message.buttons[i].width, c.widths[i]) << c.sprite;
    }
    EXPECT_TRUE(reports.shown.empty());
    // Each refusal leaves the buttons as sprite 3 set them, so the third is still 12 wide.
    for (const int missing : {0, 4, -1}) {
        Call("message_button", {Value(missing)});
        EXPECT_EQ(windows.message.buttons[2].width, 12) << "kept after sprite " << missing;
    }
    ASSERT_EQ(reports.shown.size(), 3u);
    for (const std::string& m : reports.shown) EXPECT_EQ(m, "Trying to set a non-existing message button");
}

// Picture gives only the bottom-left pixel, (0, 1), its own colour, so that one pixel turns
// transparent and the rest keep alpha 255. Index 1 names no background.
TEST_F(DialogFunctionTest, BackgroundIsCopiedWithItsCornerColourTransparent) {
    Call("message_background", {Value(0)});
    ASSERT_EQ(windows.message.background.width, 40);
    EXPECT_EQ(windows.message.background.Alpha(0, 1), 0);
    EXPECT_EQ(windows.message.background.Alpha(5, 0), 255);
    Call("message_background", {Value(1)});
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.shown[0], "Trying to set a non-existing message background");
    EXPECT_EQ(windows.message.background.width, 40);
}

TEST_F(DialogFunctionTest, SettingsKeepWhatTheyAreNotGiven) {
    // The value is scaled to 0..255, rounded and clamped: 0.5 gives 127.5, stored as 128; 0.2
    // gives 51; 2 and -1 clamp to 255 and 0.
    const struct {
        double alpha;
        int stored;
    } alphas[] = {{0.5, 128}, {1, 255}, {2, 255}, {-1, 0}, {0.2, 51}};
    for (const auto& a : alphas) {
        Call("message_alpha", {Value(a.alpha)});
        EXPECT_EQ(windows.message.alpha, a.stored) << a.alpha;
    }
    Call("message_text_font", {Value::String("Courier New"), Value(14), Value(255), Value(0)});
    // An empty name and -1 size and colour keep the first call's values, while the style is always
    // taken: 3 sets both bold and italic, and 2 below sets italic alone.
    Call("message_text_font", {Value::String(""), Value(-1), Value(-1), Value(3)});
    const WindowFont& f = windows.message.textFont;
    EXPECT_EQ(f.name, "Courier New");
    EXPECT_EQ(f.size, 14);
    EXPECT_EQ(f.color, 255);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    Call("message_button_font", {Value::String("Arial"), Value(8), Value(0), Value(2)});
    EXPECT_FALSE(windows.message.buttonFont.bold);
    EXPECT_TRUE(windows.message.buttonFont.italic);
    // Unlike the font's -1, a -1 position is stored as given.
    Call("message_position", {Value(10), Value(-1)});
    Call("message_size", {Value(300), Value(-1)});
    Call("message_caption", {Value(1), Value::String("Hello")});
    EXPECT_EQ(windows.message.x, 10);
    EXPECT_EQ(windows.message.y, -1);
    EXPECT_EQ(windows.message.width, 300);
    EXPECT_TRUE(windows.message.border);
    EXPECT_EQ(windows.message.caption, "Hello");
    // Settings show nothing, so they leave the input alone.
    EXPECT_EQ(cleared, 0);
}

TEST_F(DialogFunctionTest, WithoutAWindowEveryBoxAnswersAsEnterWould) {
    EXPECT_EQ(Call("show_question", {Value::String("?")}).RealPart(), 1);
    EXPECT_EQ(Call("show_message_ext", {Value(1), Value::String(""), Value::String(""), Value::String("C")})
                  .RealPart(),
              3);
    EXPECT_EQ(Call("get_string", {Value::String("?"), Value::String("abc")}).StringPart(), "abc");
    // The fallback is rounded to the nearest integer with halves going to the even one, 2.5 to 2
    // and 3.5 to 4; a string fallback gives 0.
    const struct {
        Value fallback;
        double answer;
    } integers[] = {{Value(2.5), 2}, {Value(3.5), 4}, {Value(-7.2), -7}, {Value::String("12"), 0}};
    for (const auto& c : integers)
        EXPECT_EQ(Call("get_integer", {Value::String("?"), c.fallback}).RealPart(), c.answer);
    EXPECT_EQ(Call("show_menu", {Value::String("a|b"), Value(-1)}).RealPart(), -1);
    EXPECT_EQ(Call("get_color", {Value(255)}).RealPart(), -1);
    EXPECT_EQ(Call("get_open_filename", {Value::String("All|*.*"), Value::String("x")}).StringPart(), "");
    EXPECT_EQ(Call("get_directory", {Value::String("C:\\games")}).StringPart(), "C:\\games");
    EXPECT_EQ(Call("get_directory_alt", {Value::String("Pick"), Value::String("")}).StringPart(), "");
    // Each of them cleared the input state.
    EXPECT_EQ(cleared, 3 + 4 + 5);
}

// The second argument of show_error picks whether the error can be ignored; the fatal one sets
// LastError and leaves the reporter aborting.
TEST_F(DialogFunctionTest, ShowErrorGoesThroughTheErrorReporter) {
    Call("show_error", {Value::String("just so"), Value(0)});
    EXPECT_FALSE(engine.errors.Aborting());
    Call("show_error", {Value::String("the end"), Value(1)});
    ASSERT_EQ(reports.shown.size(), 2u);
    EXPECT_TRUE(reports.ignorable[0]);
    EXPECT_FALSE(reports.ignorable[1]);
    EXPECT_EQ(engine.errors.LastError(), "the end");
    EXPECT_TRUE(engine.errors.Aborting());
}

} // namespace
} // namespace velto
