// The loading window's picture: the plain face or the loading image, the empty bar 32 pixels
// above the bottom and the full bar as wide as the percentage, stretched or cut off.

#include "GraphicsFixture.h"

#include "graphics/LoadingWindow.h"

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

} // namespace
} // namespace velto::test
