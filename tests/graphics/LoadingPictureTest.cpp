// The loading window's picture: the plain face or the loading image, the empty bar 32 pixels
// above the bottom and the full bar as wide as the percentage, stretched or cut off.

#include "GraphicsFixture.h"

#include "PixelCompare.h"

#include "graphics/LoadingWindow.h"
#include "graphics/TextLayout.h"

namespace velto::test {
namespace {

// The red channel along the bar's middle row, as a string of 'b' (back), 'f' (front) and
// '.' (anything else).
std::string BarRow(const TBitmap32& picture) {
    std::string row;
    const int y = picture.height - 32 + 8;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t red = PixelAt(picture, x, y)[2];
        row += red == 10 ? 'b' : red == 200 ? 'f' : '.';
    }
    return row;
}

TEST(LoadingPicture, PlainFaceWithoutPictures) {
    const TBitmap32 picture = ComposeLoadingPicture({}, 50);
    ASSERT_EQ(picture.width, 332);
    ASSERT_EQ(picture.height, 92);
    // A bar without pictures draws nothing: the face is one colour.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
        ASSERT_EQ(picture.pixels[i + 2], 0xF0) << i / 4;
}

TEST(LoadingPicture, BarFollowsThePercentage) {
    struct Case {
        int percent;
        bool scale;
        int front; // the front picture's width
        int fullWidth;
    };
    // The empty bar of a 64-wide window spans x 24..39 (16 pixels).
    const Case cases[] = {
        {0, true, 4, 0}, {50, true, 4, 8}, {100, true, 4, 16}, {33, true, 4, 5},
        // Not scaled, the front picture is cut at the full width or ends before it.
        {100, false, 4, 4}, {25, false, 30, 4}, {150, true, 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + (c.scale ? " scaled" : " cut"));
        RLoadingPictures pictures;
        pictures.image = Solid(64, 48, 0, 0, 0);
        pictures.barBack = Solid(40, 16, 0, 0, 10);
        pictures.barFront = Solid(c.front, 16, 0, 0, 200);
        pictures.scaleBar = c.scale;
        const TBitmap32 picture = ComposeLoadingPicture(pictures, c.percent);
        ASSERT_EQ(picture.width, 64);
        EXPECT_EQ(BarRow(picture), std::string(24, '.') + std::string(static_cast<std::size_t>(c.fullWidth), 'f') +
                                       std::string(static_cast<std::size_t>(16 - c.fullWidth), 'b') +
                                       std::string(24, '.'));
    }
}

TEST(LoadingPicture, NoBarWhenTheSettingsHideIt) {
    RLoadingPictures pictures;
    pictures.image = Solid(64, 48, 0, 0, 0);
    pictures.barBack = Solid(40, 16, 0, 0, 10);
    pictures.showBar = false;
    EXPECT_EQ(BarRow(ComposeLoadingPicture(pictures, 50)), std::string(64, '.'));
}

// The rectangle of the pixels darker than half grey; empty (right < left) when there are none.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink FindInk(const TBitmap32& picture) {
    Ink ink;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (PixelAt(picture, x, y)[1] < 0x80) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(LoadingPicture, TextLineShowsWithTheBarInDebugMode) {
    RLoadingPictures pictures;
    pictures.font = LoadingTextFont();
    if (pictures.font.sheet.empty()) GTEST_SKIP() << "no system font on this desktop";
    // A light bar, so that the black text shows over it.
    pictures.barBack = Solid(300, 16, 200, 200, 200);
    pictures.barFront = Solid(4, 16, 120, 220, 120);
    pictures.showText = true;

    const TBitmap32 picture = ComposeLoadingPicture(pictures, 40, "Reading data");
    ExpectPicture(picture, "loading_text");
    // The line starts at x 32 with its top at the bar's top (60 in the plain face) and is as
    // wide as the text's pen movement.
    const Ink ink = FindInk(picture);
    const int width = static_cast<int>(TextWidth(pictures.font, "Reading data"));
    EXPECT_GE(ink.left, 32);
    EXPECT_LE(ink.left, 34);
    EXPECT_GE(ink.top, 60);
    EXPECT_LT(ink.bottom, 60 + 16);
    EXPECT_GT(ink.right, 32 + width - 4);
    EXPECT_LE(ink.right, 32 + width);

    // A new text replaces the old one: a shorter word ends further left.
    EXPECT_LT(FindInk(ComposeLoadingPicture(pictures, 40, "Loading")).right, ink.right - 10);

    // Without debug mode, or without the bar, there is no text line.
    pictures.showText = false;
    EXPECT_LT(FindInk(ComposeLoadingPicture(pictures, 40, "Reading data")).right, 0);
    pictures.showText = true;
    pictures.showBar = false;
    EXPECT_LT(FindInk(ComposeLoadingPicture(pictures, 40, "Reading data")).right, 0);
}

} // namespace
} // namespace velto::test
