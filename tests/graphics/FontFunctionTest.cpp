// Font resources and the text state through the built-in functions: getters, fonts made at
// run time from system fonts and sprites, bad arguments, and a stored font drawn exactly.

#include "GraphicsFixture.h"

#include "graphics/GraphicsMessages.h"

namespace velto::test {
namespace {

using FontFunctions = GraphicsFixture;

TEST_F(FontFunctions, GettersOfAddedAndMissingFonts) {
    ASSERT_TRUE(Run("f = font_add('Arial', 12, 1, 0.4, 40, 90)"));
    EXPECT_EQ(Eval("font_exists(f)").RealPart(), 1);
    EXPECT_EQ(Eval("font_get_name(f)").StringPart(), "__newfont0");
    EXPECT_EQ(Eval("font_name(f)").StringPart(), "__newfont0");
    EXPECT_EQ(Eval("font_get_fontname(f)").StringPart(), "Arial");
    EXPECT_EQ(Eval("font_get_size(f)").RealPart(), 12);
    EXPECT_EQ(Eval("font_get_bold(f)").RealPart(), 1);
    EXPECT_EQ(Eval("font_get_italic(f)").RealPart(), 0);
    EXPECT_EQ(Eval("font_get_first(f)").RealPart(), 40);
    EXPECT_EQ(Eval("font_get_last(f)").RealPart(), 90);

    EXPECT_EQ(Eval("font_exists(7)").RealPart(), 0);
    EXPECT_EQ(Eval("font_get_name(7)").StringPart(), "<undefined>");
    EXPECT_TRUE(Eval("font_get_fontname(7)").IsString());
    EXPECT_EQ(Eval("font_get_fontname(7)").StringPart(), "");
    for (const char* getter :
         {"font_get_size(7)", "font_get_bold(-1)", "font_get_first(7)", "font_get_last(7)"})
        EXPECT_EQ(Eval(getter).RealPart(), -1) << getter;

    ASSERT_TRUE(Run("r = font_delete(f)"));
    EXPECT_EQ(Eval("r").RealPart(), 1);
    EXPECT_EQ(Eval("font_exists(f)").RealPart(), 0);
    EXPECT_TRUE(log.messages.empty());
}

// Character ranges outside 0..255 are clamped and stored so; absurd sizes and unknown
// families still make a font, one that takes no room when nothing can be rendered.
TEST_F(FontFunctions, BadArgumentsMakeUsableFonts) {
    const struct {
        const char* call;
        int first, last;
    } ranges[] = {
        {"font_add('Arial', 10, 0, 0, -10, 400)", 0, 255},
        {"font_add('Arial', 10, 0, 0, 200, 100)", 200, 200},
        {"font_add('Arial', 10, 0, 0, 300, 500)", 255, 255},
    };
    for (const auto& r : ranges) {
        ASSERT_TRUE(Run(std::string("f = ") + r.call)) << r.call;
        EXPECT_EQ(Eval("font_get_first(f)").RealPart(), r.first) << r.call;
        EXPECT_EQ(Eval("font_get_last(f)").RealPart(), r.last) << r.call;
    }
    ASSERT_TRUE(Run("f = font_add('Arial', 12, 0, 0, 300, 500); font_replace(f, 'Arial', 12, 0, 0, -5, -1)"));
    EXPECT_EQ(Eval("font_get_last(f)").RealPart(), 0);

    for (const char* call :
         {"font_add('Arial', 100000, 0, 0, 0, 255)", "font_add('Arial', 1000, 0, 0, 0, 255)",
          "font_add('Arial', 0, 0, 0, 32, 127)", "font_add('Arial', -12, 1, 1, 32, 127)"}) {
        ASSERT_TRUE(Run(std::string("f = ") + call + "; draw_set_font(f); draw_text(0, 0, 'abc')")) << call;
        EXPECT_EQ(Eval("string_width('abc')").RealPart(), 1) << call;
        EXPECT_EQ(Eval("string_height('abc')").RealPart(), 0) << call; // cells without height
    }
    // An unknown family falls back to another face.
    ASSERT_TRUE(Run("f = font_add('No such family at all', 12, 0, 0, 32, 127); draw_set_font(f)"));
    EXPECT_GT(Eval("string_width('abc')").RealPart(), 10);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(FontFunctions, MissingFontsAndSpritesAreReported) {
    AddSprite({Solid(4, 4, 0, 0, 0)});
    const struct {
        const char* call;
        std::string_view message;
    } cases[] = {
        {"font_add_sprite(3, 65, 1, 0)", msg::kFontFromMissingSprite},
        {"font_replace(3, 'Arial', 12, 0, 0, 32, 127)", msg::kReplaceMissingFont},
        {"font_replace_sprite(3, 0, 65, 1, 0)", msg::kReplaceMissingFont},
        {"font_replace_sprite(font_add_sprite(0, 65, 0, 0), 3, 65, 1, 0)",
         msg::kReplaceFontFromMissingSprite},
        {"font_delete(3)", msg::kDeleteMissingFont},
    };
    for (const auto& c : cases) {
        log.messages.clear();
        ASSERT_TRUE(Run(std::string("r = ") + c.call)) << c.call;
        EXPECT_EQ(Eval("r").RealPart(), 0) << c.call;
        ASSERT_EQ(log.messages.size(), 1u) << c.call;
        EXPECT_EQ(log.messages[0], c.message) << c.call;
    }
}

// Frames of 8 x 10 with visible columns 1..2, 1..4, none and 1..6.
TEST_F(FontFunctions, SpriteFontMetrics) {
    std::vector<TBitmap32> frames;
    for (const int right : {2, 4, 0, 6}) {
        TBitmap32 frame = Solid(8, 10, 0, 0, 0, 0);
        for (int x = 1; x <= right; ++x) PixelAt(frame, x, 5)[3] = 255;
        frames.push_back(std::move(frame));
    }
    AddSprite(std::move(frames));
    // Proportional: the visible width plus sep; the empty frame is sprite-wide.
    ASSERT_TRUE(Run("f = font_add_sprite(0, ord('A'), true, 2); draw_set_font(f)"));
    EXPECT_EQ(Eval("font_get_first(f)").RealPart(), 'A');
    EXPECT_EQ(Eval("font_get_last(f)").RealPart(), 'D');
    EXPECT_EQ(Eval("string_width('A')").RealPart(), 4);
    EXPECT_EQ(Eval("string_width('ABCD')").RealPart(), 4 + 6 + 10 + 8);
    EXPECT_EQ(Eval("string_height('A#B')").RealPart(), 20);
    // Characters beyond the range (no space in it) advance like the first.
    EXPECT_EQ(Eval("string_width('AZ')").RealPart(), 8);
    // Fixed spacing: the sprite width plus sep.
    ASSERT_TRUE(Run("font_replace_sprite(f, 0, ord('A'), false, -1)"));
    EXPECT_EQ(Eval("string_width('ABCD')").RealPart(), 28);
    // The range ends at 255.
    ASSERT_TRUE(Run("g = font_add_sprite(0, 254, true, 0)"));
    EXPECT_EQ(Eval("font_get_last(g)").RealPart(), 255);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(FontFunctions, TextStateAndMeasuring) {
    // The default font: every line as high as the first.
    const double line = Eval("string_height('A')").RealPart();
    EXPECT_GT(line, 10);
    EXPECT_EQ(Eval("string_height('A#B\r\nC')").RealPart(), 3 * line);
    EXPECT_EQ(Eval("string_height_ext('A#B', 20, -1)").RealPart(), line + 20);
    EXPECT_EQ(Eval("string_width('')").RealPart(), 1);
    EXPECT_EQ(Eval("string_height('')").RealPart(), 1);
    EXPECT_EQ(Eval("string_width('ab#abab')").RealPart(), Eval("string_width('abab')").RealPart());
    EXPECT_EQ(Eval("string_width_ext('abab abab', 0, 10)").RealPart(),
              Eval("string_width('abab ')").RealPart());
    EXPECT_EQ(Eval("string_width(12345)").RealPart(), 1); // a real has an empty string part

    // A missing font selects the default font.
    ASSERT_TRUE(Run("f = font_add('Times New Roman', 30, 0, 0, 32, 127); draw_set_font(f)"));
    EXPECT_GT(Eval("string_height('A')").RealPart(), line);
    ASSERT_TRUE(Run("draw_set_font(f + 10)"));
    EXPECT_EQ(Eval("string_height('A')").RealPart(), line);
    ASSERT_TRUE(Run("draw_set_font(f); font_delete(f)"));
    EXPECT_EQ(Eval("string_height('A')").RealPart(), line);
}

// A stored font with a hand-made 8 x 4 sheet: 'a' is the left 3 x 4 block, 'b' the right
// 2 x 2 block at row 1, shifted one pixel left of the pen. Its texture is made when the
// graphics start; every glyph lands on whole pixels.
TEST_F(FontFunctions, StoredFontDrawsItsCellsExactly) {
    auto font = std::make_unique<CFont>();
    font->first = 'a';
    font->last = 'b';
    font->sheetWidth = 8;
    font->sheetHeight = 4;
    font->sheet.assign(32, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) font->sheet[static_cast<std::size_t>(y * 8 + x)] = 255;
    for (int y = 1; y < 3; ++y)
        for (int x = 5; x < 7; ++x) font->sheet[static_cast<std::size_t>(y * 8 + x)] = 255;
    font->glyphs['a'] = RGlyph{0, 0, 3, 4, 4, 0};
    font->glyphs['b'] = RGlyph{5, 1, 2, 2, 3, -1};
    game.fonts.Append("stored", std::move(font));
    VELTO_START_OR_SKIP(16, 8);
    ASSERT_TRUE(Run("draw_clear(c_black); draw_set_color(c_red); draw_set_font(0); draw_text(1, 2, 'ab?a')"));
    const TBitmap32 frame = Frame();
    // Expected: 'a' at x 1..3, 'b' at 4..5 (pen 5, shift -1) rows 2..3, '?' outside the range
    // moves by the first character's 4, 'a' at 12..14; all 'a' rows 2..5.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool a = (x >= 1 && x <= 3) || (x >= 12 && x <= 14);
            const bool on = (a && y >= 2 && y <= 5) || (x >= 4 && x <= 5 && y >= 2 && y <= 3);
            const std::uint8_t* p = PixelAt(frame, x, y);
            EXPECT_EQ(p[2], on ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[1], 0) << x << "," << y;
        }
}

} // namespace
} // namespace velto::test
