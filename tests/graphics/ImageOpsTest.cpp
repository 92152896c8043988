// Frame preparations, resizing and copying of pictures.

#include "GraphicsFixture.h"

#include "graphics/ImageOps.h"

namespace velto::test {
namespace {

// Rows of a picture as text: '.' alpha 0, '#' alpha 255, digits alpha / 32 otherwise.
std::string AlphaMap(const TBitmap32& image) {
    std::string s;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int a = PixelAt(image, x, y)[3];
            s += a == 0 ? '.' : a == 255 ? '#' : static_cast<char>('0' + a / 32);
        }
        s += '\n';
    }
    return s;
}

TEST(ImageOps, TheBottomLeftColourBecomesTransparentEverywhere) {
    TBitmap32 image = Solid(3, 3, 9, 9, 9);
    FillImage(image, 0, 0, 0, 255);
    std::uint8_t* middle = PixelAt(image, 1, 1);
    middle[2] = 200; // one red pixel; black elsewhere, also in the middle of the picture
    MakeBottomLeftTransparent(image);
    EXPECT_EQ(AlphaMap(image), "...\n.#.\n...\n");
    EXPECT_EQ(PixelAt(image, 0, 0)[2], 0); // colour kept
    TBitmap32 empty;
    MakeBottomLeftTransparent(empty); // nothing to read, nothing happens
    EXPECT_TRUE(empty.Empty());
}

TEST(ImageOps, SmoothEdgesTakeAlphaFromNeighboursOfTransparentPixels) {
    // Two transparent pixels in the top row of an opaque 3 x 3 picture: their neighbours
    // lose 32 (255 -> 223), those touched by both lose 64 (191).
    TBitmap32 image = Solid(3, 3, 1, 2, 3);
    PixelAt(image, 0, 0)[3] = 0;
    PixelAt(image, 2, 0)[3] = 0;
    SmoothEdges(image);
    EXPECT_EQ(AlphaMap(image), ".5.\n656\n###\n");
    // Alpha below 32 is left alone; a pixel that drops to 0 then counts as transparent.
    TBitmap32 faint = Solid(3, 1, 1, 2, 3, 32);
    PixelAt(faint, 0, 0)[3] = 0;
    PixelAt(faint, 2, 0)[3] = 20;
    SmoothEdges(faint);
    EXPECT_EQ(AlphaMap(faint), "..0\n");
}

TEST(ImageOps, TransparentPixelsTakeTheColourOfAnOpaqueNeighbour) {
    // Left is preferred, then right, above, below; a pixel with no opaque neighbour keeps its
    // colour; alpha stays 0.
    TBitmap32 image = Solid(3, 3, 0, 0, 0, 0);
    auto set = [&](int x, int y, std::uint8_t r) {
        std::uint8_t* p = PixelAt(image, x, y);
        p[2] = r, p[3] = 255;
    };
    set(0, 0, 10); // left of (1, 0)
    set(2, 1, 20); // right of (1, 1)
    set(0, 2, 30); // below (0, 1), left of (1, 2)
    FixColorBleed(image);
    EXPECT_EQ(PixelAt(image, 1, 0)[2], 10);
    EXPECT_EQ(PixelAt(image, 1, 1)[2], 20);
    EXPECT_EQ(PixelAt(image, 0, 1)[2], 10); // above wins over below
    EXPECT_EQ(PixelAt(image, 1, 2)[2], 30);
    EXPECT_EQ(PixelAt(image, 2, 0)[2], 20);
    EXPECT_EQ(AlphaMap(image), "#..\n..#\n#..\n");
}

TEST(ImageOps, ResizeSamplesAndAnEmptySourceGivesATransparentPicture) {
    TBitmap32 image = Solid(2, 1, 0, 0, 0);
    PixelAt(image, 1, 0)[2] = 200;
    const TBitmap32 wide = ResizeImage(image, 4, 2, 1);
    EXPECT_EQ(PixelAt(wide, 1, 1)[2], 0);
    EXPECT_EQ(PixelAt(wide, 2, 0)[2], 200);
    // Two samples per direction over a half-transparent source: only opaque samples count,
    // each sum divided by four.
    PixelAt(image, 0, 0)[3] = 0;
    const TBitmap32 half = ResizeImage(image, 1, 1, 2);
    EXPECT_EQ(PixelAt(half, 0, 0)[2], 100);
    EXPECT_EQ(PixelAt(half, 0, 0)[3], 128);

    const TBitmap32 fromEmpty = ResizeImage(TBitmap32{}, 3, 2, 1);
    EXPECT_EQ(fromEmpty.width, 3);
    EXPECT_EQ(fromEmpty.height, 2);
    EXPECT_EQ(AlphaMap(fromEmpty), "...\n...\n");
}

TEST(ImageOps, CopyRectClipsOnBothSides) {
    TBitmap32 dest = Solid(3, 3, 0, 0, 0, 0);
    const TBitmap32 source = Solid(2, 2, 0, 0, 0, 255);
    CopyRect(dest, -1, 2, source, 0, 0, 5, 5);
    EXPECT_EQ(AlphaMap(dest), "...\n...\n#..\n");
    CopyRect(dest, 1, 0, source, -1, 1, 5, 5);
    EXPECT_EQ(AlphaMap(dest), "..#\n...\n#..\n");
}

} // namespace
} // namespace velto::test
