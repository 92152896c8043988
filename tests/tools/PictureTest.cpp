#include "tools/Picture.h"

#include "data/Stream.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TBitmap32 Gradient(int w, int h) {
    TBitmap32 image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 40);      // blue
            p[1] = static_cast<std::uint8_t>(y * 60);      // green
            p[2] = static_cast<std::uint8_t>(200 - x * 7); // red
            p[3] = static_cast<std::uint8_t>(x == 0 ? 0 : 255 - y * 30);
        }
    }
    return image;
}

TEST(Picture, PngRoundTripKeepsStraightAlphaAndByteOrder) {
    const TBitmap32 image = Gradient(5, 3);
    TBitmap32 decoded;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(image), decoded, error)) << error;
    // A fully transparent pixel keeps its colour: nothing is premultiplied.
    EXPECT_EQ(decoded, image);
}

TEST(Picture, DamagedPngIsRefused) {
    std::vector<std::uint8_t> bytes = EncodePng(Gradient(4, 4));
    TBitmap32 decoded;
    std::string error;
    EXPECT_FALSE(DecodePng(std::vector<std::uint8_t>{'n', 'o', 't'}, decoded, error));
    EXPECT_FALSE(error.empty());
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(DecodePng(bytes, decoded, error));
    EXPECT_TRUE(decoded.Empty());
}

TEST(Picture, BmpHasBottomUpRowsPaddedToFourBytes) {
    const TBitmap32 image = Gradient(5, 3); // 15 bytes a row, padded to 16
    TBitmapFile file;
    file.bytes = EncodeBmp(image);
    ASSERT_TRUE(file.Parse());
    EXPECT_EQ(file.width, 5);
    EXPECT_EQ(file.height, 3);
    ASSERT_EQ(file.bytes.size(), 54u + 16u * 3u);
    // The first stored row is the picture's bottom row; pixel (2, 2) is at column 2 of it.
    const std::uint8_t* stored = &file.bytes[54 + 2 * 3];
    const std::uint8_t* source = &image.pixels[(2 * 5 + 2) * 4];
    EXPECT_EQ(stored[0], source[0]);
    EXPECT_EQ(stored[1], source[1]);
    EXPECT_EQ(stored[2], source[2]);
    // The top row is stored last.
    EXPECT_EQ(file.bytes[54 + 2 * 16 + 4 * 3 + 2], image.pixels[4 * 4 + 2]);
}

} // namespace
} // namespace velto
