// Pixel-exact placement: inclusive rectangles, texels on pixels, reading pixels back.

#include "GraphicsFixture.h"

namespace velto::test {
namespace {

// The box of the pixels whose colour differs from the background; {-1..} when none.
struct Box {
    // Edges are inclusive pixel coordinates, so one covered pixel gives left == right and top ==
    // bottom; -1 in every field means nothing was covered.
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};
// Lets gtest print a Box when EXPECT_EQ fails, as "(left,top)-(right,bottom)".
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// Scans the frame row by row and grows the box to each pixel that is not black; only the three
// colour bytes are checked, so alpha is ignored. For example, one lit pixel at (5, 6) gives
// (5,6)-(5,6).
Box Covered(const TBitmap32& frame) {
    Box b;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = PixelAt(frame, x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            // The first hit sets all four edges, because taking min with the initial -1 would keep
            // -1.
            if (b.left < 0) b = {x, y, x, y};
            b.left = std::min(b.left, x), b.top = std::min(b.top, y);
            b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
        }
    return b;
}

using PixelExact = GraphicsFixture;

TEST_F(PixelExact, ShapesAndTexturesCoverExactlyTheirPixels) {
    VELTO_START_OR_SKIP();
    AddSprite({Solid(4, 3, 255, 255, 255)}, 1, 1);
    AddBackground(Solid(5, 5, 0, 255, 0));
    // Worked case: sprite 0 is 4 x 3 with origin (1, 1), so draw_sprite at (10, 10) starts at 9, 9
    // and covers 9..12 by 9..11. With scales 2 and 3 the origin becomes (2, 3), giving 8..15 by
    // 7..15.
    const struct {
        const char* code;
        Box box;
    } cases[] = {
        {"draw_rectangle(0, 0, 10, 10, false)", {0, 0, 10, 10}},
        {"draw_rectangle(10.5, 10.5, 0.5, 0.5, false)", {1, 1, 10, 10}},
        {"draw_rectangle(2, 3, 12, 20, true)", {2, 3, 12, 20}},
        {"draw_sprite(0, 0, 10, 10)", {9, 9, 12, 11}},
        {"draw_sprite_ext(0, 0, 10, 10, 2, 3, 0, c_white, 1)", {8, 7, 15, 15}},
        {"draw_sprite_stretched(0, 0, 20, 20, 7, 2)", {20, 20, 26, 21}},
        {"draw_background_part(0, 1, 1, 2, 3, 30, 31)", {30, 31, 31, 33}},
        {"draw_point(5, 6)", {5, 6, 5, 6}},
        {"draw_line(3, 40, 9, 40)", {3, 40, 8, 40}},
        // Tiles are laid out from the position, then shifted by the origin: the last row
        // (starting at y 61) ends at 62.
        {"draw_sprite_tiled(0, 0, 1, 1)", {0, 0, 63, 62}},
    };
    // Each case clears to black first, so the box shows only that case's drawing.
    for (const auto& c : cases) {
        ASSERT_TRUE(Run("draw_clear(c_black); draw_set_color(c_white); " + std::string(c.code))) << c.code;
        EXPECT_EQ(Covered(Frame()), c.box) << c.code;
    }
}

// Colours come back as 0xBBGGRR, so red is 0x0000FF and (10, 20, 30) is 10 + 5120 + 1966080.
TEST_F(PixelExact, GetPixelReadsTheFrameAndGivesZeroOutside) {
    VELTO_START_OR_SKIP();
    Run("draw_clear(make_color_rgb(10, 20, 30)); draw_set_color(c_red); draw_point(7, 8)");
    EXPECT_EQ(Eval("draw_getpixel(7, 8)").RealPart(), 0x0000FF);
    EXPECT_EQ(Eval("draw_getpixel(0, 0)").RealPart(), 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(Eval("draw_getpixel(-1, 0)").RealPart(), 0);
    EXPECT_EQ(Eval("draw_getpixel(64, 5)").RealPart(), 0);
}

} // namespace
} // namespace velto::test
