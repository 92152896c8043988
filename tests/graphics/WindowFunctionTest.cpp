// The window functions on the headless window: region, scale and the smallest client size.

#include "GraphicsFixture.h"

namespace velto::test {
namespace {

using WindowFunctions = GraphicsFixture;

TEST_F(WindowFunctions, RegionScaleDecidesTheClientSize) {
    VELTO_START_OR_SKIP();
    // The cases run in order against one window, and each expected size depends on the state the
    // earlier ones left.
    const struct {
        const char* program;
        double width, height;
    } cases[] = {
        {"window_set_region_size(200, 100, true)", 200, 100},
        {"window_set_region_scale(2, true)", 400, 200},
        {"window_set_size(10, 10)", 400, 200},           // never below the scaled region
        {"window_set_region_scale(0, false)", 400, 200}, // stretching: the size stays
        {"window_set_size(150, 90)", 150, 90},
        {"window_set_region_size(-1, 50, false)", 150, 90},
        {"window_set_region_scale(1, false)", 200, 90}, // only enlarged to the region
        {"window_default()", 200, 50},
    };
    for (const auto& c : cases) {
        // For example, a 200 by 100 region at scale 2 needs a 400 by 200 client, and
        // window_set_size(10, 10) cannot go below that.
        ASSERT_TRUE(Run(c.program)) << c.program;
        EXPECT_EQ(Eval("window_get_width()").RealPart(), c.width) << c.program;
        EXPECT_EQ(Eval("window_get_height()").RealPart(), c.height) << c.program;
    }
    // The region is still 200 wide after window_set_region_size(-1, 50, false) and
    // window_default(), while its height is the 50 set there.
    EXPECT_EQ(Eval("window_get_region_width()").RealPart(), 200);
    EXPECT_EQ(Eval("window_get_region_height()").RealPart(), 50);
}

TEST_F(WindowFunctions, FlagsCaptionCursorAndColourAreKept) {
    VELTO_START_OR_SKIP();
    // window_set_sizeable(0.4) reads back as 0 below, and c_red reads back as 255.
    ASSERT_TRUE(Run("window_set_showborder(false); window_set_sizeable(0.4); window_set_stayontop(true);"
                    "window_set_caption('Score: 10'); window_set_cursor(cr_none); window_set_color(c_red)"));
    const struct {
        const char* expression;
        double value;
    } cases[] = {
        {"window_get_showborder()", 0}, {"window_get_sizeable()", 0},     {"window_get_stayontop()", 1},
        {"window_get_showicons()", 1},  {"window_get_cursor()", -1},      {"window_get_color()", 255},
        {"window_get_fullscreen()", 0}, {"display_set_size(123, 45)", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression).RealPart(), c.value) << c.expression;
    EXPECT_EQ(Eval("window_get_caption()").StringPart(), "Score: 10");
    // The display size comes from the headless display, so only a positive width is required.
    EXPECT_GT(Eval("display_get_width()").RealPart(), 0);
}

} // namespace
} // namespace velto::test
