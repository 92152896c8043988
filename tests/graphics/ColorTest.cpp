// Colour arithmetic and the colour functions.

#include "GraphicsFixture.h"

#include "graphics/Color.h"

namespace velto::test {
namespace {

using ColorFunctions = GraphicsFixture;

// Colours are 0xBBGGRR with red in the low byte: color_get_red(300) is 300 mod 256 = 44 and green
// is 300 / 256 = 1. merge_color rounds each channel, so going from c_red to c_blue at 0.25 gives
// red 255 * 0.75 = 191.25, which becomes 191, and blue 63.75, which becomes 64. Hue runs from 0 to
// 255, with 85 for each third of the circle.
TEST_F(ColorFunctions, ComputeAsTheGameExpects) {
    const struct {
        const char* expression;
        double value;
    } cases[] = {
        {"make_color_rgb(300, 0, 0)", 300}, // spills into green, no clamping
        {"make_color(1, 2, 3)", 1 + 2 * 256 + 3 * 65536},
        {"color_get_red(300)", 44},
        {"color_get_green(300)", 1},
        {"color_get_blue(c_blue)", 255},
        {"color_get_red(-1)", -1}, // truncating remainder
        {"merge_color(c_black, c_white, 0.5)", 0x808080},
        {"merge_color(c_red, c_blue, 0.25)", 191 + 64 * 65536},
        {"make_color_hsv(0, 255, 255)", 255},
        {"make_color_hsv(85, 255, 255)", 0x00FF00},
        {"make_color_hsv(170, 255, 255)", 0xFF0000},
        {"make_color_hsv(0, 0, 128)", 0x808080},
        {"color_get_hue(c_lime)", 85},
        {"color_get_hue(c_blue)", 170},
        {"color_get_saturation(c_gray)", 0},
        {"color_get_value(c_gray)", 128},
        {"color_get_value(c_orange)", 255},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression).RealPart(), c.value) << c.expression;
}

TEST_F(ColorFunctions, DrawingStateIsClampedAndKept) {
    const struct {
        const char* program;
        const char* expression;
        double value;
    } cases[] = {
        {"draw_set_alpha(2)", "draw_get_alpha()", 1},
        {"draw_set_alpha(-1)", "draw_get_alpha()", 0},
        {"draw_set_alpha(0.25)", "draw_get_alpha()", 0.25},
        {"draw_set_color(c_teal)", "draw_get_color()", 8421376},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.program)) << c.program;
        EXPECT_EQ(Eval(c.expression).RealPart(), c.value) << c.program;
    }
    // Circle precision is kept as a multiple of 4 from 4 to 64, rounding down: 30 becomes 28, 100
    // becomes 64, and both 2 and -5 become 4.
    const struct { int asked, kept; } precisions[] = {{30, 28}, {2, 4}, {100, 64}, {24, 24}, {-5, 4}};
    for (const auto& p : precisions) {
        ASSERT_TRUE(Run("draw_set_circle_precision(" + std::to_string(p.asked) + ")"));
        EXPECT_EQ(graphics.draw.CirclePrecision(), p.kept) << p.asked;
    }
}

// DeviceColor turns the colour into 0xAARRGGBB with red at bits 16..23, so 0x123456 becomes
// 0x563412 under the alpha byte. Alpha is clamped to 0..1 before it is scaled to 255, and
// GameColor drops the alpha and swaps back.
TEST(DeviceColor, AlphaByteRoundsAndClamps) {
    EXPECT_EQ(DeviceColor(0x0000FF, 1), 0xFFFF0000u);
    EXPECT_EQ(DeviceColor(0xFF0000, 0.5), 0x800000FFu); // 127.5 rounds to even
    EXPECT_EQ(DeviceColor(0x123456, -3), 0x00563412u);
    EXPECT_EQ(DeviceColor(0x123456, 9), 0xFF563412u);
    EXPECT_EQ(GameColor(0xFF563412u), 0x123456);
}

} // namespace
} // namespace velto::test
