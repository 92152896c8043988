// Text drawn through the off-screen display and compared with expected pictures: alignment,
// wrapping, transformed and coloured text, and fonts made while the game runs.

#include "GraphicsFixture.h"
#include "PixelCompare.h"

namespace velto::test {
namespace {

// Name of a scene; it labels failures and is also the name of the expected picture that
// ExpectPicture compares the frame with.
struct Scene {
    const char* name;
    const char* code;
};

constexpr Scene kScenes[] = {
    {"text_align", "draw_clear(c_black); draw_set_color(c_gray);"
                   "draw_line(80, 0, 80, 96); draw_line(0, 48, 160, 48); draw_set_color(c_white);"
                   "draw_text(80, 0, 'Left');"
                   "draw_set_halign(fa_center); draw_text(80, 20, 'Centre');"
                   "draw_set_halign(fa_right); draw_set_valign(fa_middle); draw_text(80, 48, 'Mid');"
                   "draw_set_halign(5); draw_set_valign(fa_bottom); draw_text(4, 96, 'a#b\\#c');"
                   "draw_set_halign(fa_right); draw_text(160, 96, 'two#lines')"},
    {"text_wrap", "draw_clear(c_black); draw_set_color(c_dkgray); draw_rectangle(2, 0, 62, 95, false);"
                  "draw_set_color(c_white);"
                  "draw_text_ext(2, 0, 'One two three four-five six', 16, 60);"
                  "draw_set_halign(fa_center);"
                  "draw_text_ext(112, 0, 'Wrapped#and centred', -1, 50)"},
    {"text_transformed", "draw_clear(c_black); draw_set_color(c_white);"
                         "draw_text_transformed(4, 60, 'Up', 1, 1, 90);"
                         "draw_text_transformed(24, 0, 'Big', 2, 2, 0);"
                         "draw_set_halign(fa_center); draw_set_valign(fa_middle);"
                         "draw_text_transformed(90, 44, 'Tilt#ed', 1, 1.5, 30);"
                         "draw_text_ext_transformed(40, 48, 'a b c', -1, 10, 1, 0.5, 0)"},
    {"text_color",
     "draw_clear(c_black); draw_set_color(c_white); draw_rectangle(0, 40, 160, 96, false);"
     "draw_text_color(2, 0, 'Gradient text', c_red, c_blue, c_yellow, c_lime, 1);"
     "draw_text_transformed_color(2, 16, 'Scaled', 1.5, 1.5, 0, c_aqua, c_aqua, c_fuchsia, "
     "c_fuchsia, 1);"
     "draw_text_ext_color(2, 40, 'Half#alpha', -1, -1, c_black, c_black, c_black, c_black, 0.5);"
     "draw_set_alpha(0.5); draw_set_color(c_navy); draw_text(70, 44, 'Navy')"},
};

TEST_F(GraphicsFixture, TextScenesMatchTheirExpectedPictures) {
    // Every scene draws on this 160 by 96 display. The grey guide lines in text_align at x 80 and
    // y 48 therefore cross at its centre, the point the aligned strings are placed against.
    VELTO_START_OR_SKIP(160, 96);
    for (const Scene& scene : kScenes) {
        // ASSERT ends the whole test at the first scene whose code fails, and the scene's name
        // goes into the message.
        ASSERT_TRUE(Run(scene.code)) << scene.name;
        ExpectPicture(Frame(), scene.name);
        // Alpha and both alignments outlive a Run, so they are reset after each scene. Without
        // this, text_wrap's first draw_text_ext would still use the fa_right and fa_bottom left
        // over from text_align.
        Run("draw_set_alpha(1); draw_set_halign(fa_left); draw_set_valign(fa_top)");
    }
    // The streamed front() is only evaluated when the expectation fails, which means only when the
    // log holds at least one message.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

// A font from a system font with another face and style, and a font from a sprite whose
// frames are bars of different widths (proportional, one pixel apart).
TEST_F(GraphicsFixture, RuntimeFontsMatchTheirExpectedPicture) {
    // A 128 by 64 display, matching the text_fonts picture that all four strings below are drawn
    // into.
    VELTO_START_OR_SKIP(128, 64);
    std::vector<TBitmap32> bars;
    for (int i = 0; i < 3; ++i) {
        TBitmap32 frame = Solid(8, 10, 0, 0, 0, 0);
        for (int y = 2; y < 10; ++y)
            for (int x = 1; x < 3 + 2 * i; ++x) {
                std::uint8_t* p = PixelAt(frame, x, y);
                // Frame 0 sets only byte 2, frame 1 only byte 1 and frame 2 only byte 0, each at
                // alpha 255. With byte 2 as red, frame 0 is red, frame 1 green and frame 2 blue.
                p[0] = i == 2 ? 255 : 0, p[1] = i == 1 ? 255 : 0, p[2] = i == 0 ? 255 : 0, p[3] = 255;
            }
        bars.push_back(std::move(frame));
    }
    // The script's font_add_sprite(0, ord('A'), ...) reads this sprite as sprite 0.
    AddSprite(std::move(bars), 0, 2);
    ASSERT_TRUE(
        Run("draw_clear(c_black); draw_set_color(c_white);"
            "times = font_add('Times New Roman', 14, true, true, 32, 127);"
            "draw_set_font(times); draw_text(2, 0, 'Bold italic');"
            "bars = font_add_sprite(0, ord('A'), true, 1);"
            "draw_set_font(bars); draw_text(2, 30, 'ABCA BC');"
            "draw_text_transformed_color(70, 30, 'CBA', 2, 2, 0, c_white, c_white, c_gray, c_gray, 1);"
            "draw_set_font(-1); draw_text(2, 46, 'Default')"));
    ExpectPicture(Frame(), "text_fonts");
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

} // namespace
} // namespace velto::test
