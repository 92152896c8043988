// Reading and writing picture files: every format, the alpha rules, GIF animations, and
// damaged or oversized files, which must fail without touching the output.

#include "ImageFixtures.h"

#include "graphics/ImageFile.h"
#include "graphics/ImageOps.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

namespace velto::test {
namespace {

// A 5 x 3 picture with a distinct colour in every pixel; alpha a everywhere.
TBitmap32 Pattern(std::uint8_t a = 255) {
    TBitmap32 image;
    image.Resize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            std::uint8_t* p = PixelAt(image, x, y);
            p[0] = static_cast<std::uint8_t>(40 * x), p[1] = static_cast<std::uint8_t>(80 * y), p[2] = 200,
            p[3] = a;
        }
    return image;
}

std::string PixelString(const TBitmap32& image, int x, int y) {
    const std::uint8_t* p = PixelAt(image, x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

Bytes GreyBmp8() {
    // 3 x 2, bottom-up: the first stored row is the bottom one.
    return EncodeBmpBits(3, 2, 8, false, {10, 20, 30, 40, 50, 60});
}

Bytes TwoFrameGif() {
    GifFrame first{0, 0, 2, 2, {1, 1, 1, 0}, 0, 1};
    GifFrame second{1, 1, 1, 1, {3}, -1, 0};
    return EncodeGif(2, 2, {first, second});
}

struct FormatCase {
    const char* name;
    Bytes bytes;
    int width, height;
    int x, y;
    const char* pixel; // blue, green, red, alpha at (x, y)
};

std::vector<FormatCase> Formats() {
    Bytes png;
    EXPECT_TRUE(EncodePng(Pattern(), png));
    Bytes bmp32;
    EXPECT_TRUE(EncodeBmp(Pattern(), bmp32));
    return {
        {"png", png, 5, 3, 4, 2, "160,160,200,255"},
        {"png without alpha", EncodePngRgb(Pattern()), 5, 3, 1, 1, "40,80,200,255"},
        {"bmp 32 bits", bmp32, 5, 3, 3, 0, "120,0,200,255"},
        {"bmp 24 bits top-down", EncodeBmpBits(2, 1, 24, true, {1, 2, 3, 4, 5, 6}), 2, 1, 1, 0, "4,5,6,255"},
        {"bmp 8 bits with palette", GreyBmp8(), 3, 2, 0, 0, "40,40,40,255"},
        // A transparent GIF pixel shows the near-white canvas, and the picture is opaque.
        {"gif", TwoFrameGif(), 2, 2, 1, 1, "255,255,254,255"},
        {"jpeg", EncodeJpeg(Pattern(), 100), 5, 3, 0, 0, ""},
    };
}

TEST(ImageFile, EveryFormatDecodes) {
    for (const FormatCase& c : Formats()) {
        TBitmap32 image;
        ASSERT_TRUE(DecodeImage(c.bytes, image)) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        if (*c.pixel) {
            EXPECT_EQ(PixelString(image, c.x, c.y), c.pixel) << c.name;
        }
    }
    // JPEG is lossy: colours come back close.
    TBitmap32 jpeg;
    ASSERT_TRUE(DecodeImage(EncodeJpeg(Pattern(), 100), jpeg));
    const std::uint8_t* p = PixelAt(jpeg, 2, 1);
    EXPECT_NEAR(p[0], 80, 12);
    EXPECT_NEAR(p[1], 80, 12);
    EXPECT_NEAR(p[2], 200, 12);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageFile, AlphaIsKeptOnlyWhenTheFileUsesIt) {
    const struct {
        const char* name;
        std::uint8_t alpha;
        std::uint8_t expected;
    } cases[] = {
        {"partly transparent", 100, 100},
        {"alpha 0 everywhere counts as no alpha", 0, 255},
    };
    for (const auto& c : cases) {
        Bytes png;
        ASSERT_TRUE(EncodePng(Pattern(c.alpha), png));
        TBitmap32 image;
        ASSERT_TRUE(DecodeImage(png, image)) << c.name;
        EXPECT_EQ(PixelAt(image, 2, 2)[3], c.expected) << c.name;
    }
}

TEST(ImageFile, GifAnimationRefillsTheCanvasUnlessAFrameIsLeftInPlace) {
    // Frame 1 (left in place) paints red with one transparent pixel; frame 2 (disposal
    // "restore") paints one blue pixel; frame 3 paints one green pixel on a fresh canvas.
    const Bytes gif = EncodeGif(
        2, 2, {{0, 0, 2, 2, {1, 1, 1, 0}, 0, 1}, {1, 0, 1, 1, {3}, -1, 2}, {0, 1, 1, 1, {2}, -1, 0}});
    std::vector<TBitmap32> frames;
    ASSERT_TRUE(DecodeGifAnimation(gif, frames));
    ASSERT_EQ(frames.size(), 3u);
    const std::string canvas = "0,128,64,255", red = "0,0,255,255", blue = "255,0,0,255",
                      green = "0,255,0,255";
    EXPECT_EQ(PixelString(frames[0], 1, 1), canvas);
    EXPECT_EQ(PixelString(frames[0], 0, 0), red);
    EXPECT_EQ(PixelString(frames[1], 0, 0), red);
    EXPECT_EQ(PixelString(frames[1], 1, 0), blue);
    EXPECT_EQ(PixelString(frames[2], 0, 0), canvas);
    EXPECT_EQ(PixelString(frames[2], 0, 1), green);
    EXPECT_FALSE(DecodeGifAnimation(GreyBmp8(), frames));
}

TEST(ImageFile, DamagedFilesFailAndLeaveThePictureAsItWas) {
    const TBitmap32 sentinel = Pattern(7);
    for (const FormatCase& c : Formats()) {
        // Every shortened file fails.
        for (std::size_t length = 0; length < c.bytes.size(); ++length) {
            TBitmap32 image = sentinel;
            const std::span<const std::uint8_t> cut(c.bytes.data(), length);
            EXPECT_FALSE(DecodeImage(cut, image)) << c.name << " cut to " << length;
            EXPECT_EQ(image, sentinel) << c.name << " cut to " << length;
            std::vector<TBitmap32> frames;
            DecodeGifAnimation(cut, frames);
        }
        // Changed bytes may or may not make a picture, but never more than the limits allow
        // and never a crash (the sanitizer builds check the reads).
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
                Bytes changed = c.bytes;
                changed[i] = value;
                TBitmap32 image;
                if (DecodeImage(changed, image)) {
                    EXPECT_TRUE(ImageSizeAllowed(image.width, image.height)) << c.name;
                }
            }
    }
}

TEST(ImageFile, SizesBeyondTheLimitsAreRefused) {
    // A PNG of 20000 x 1, a BMP of negative width, a BMP whose pixels would be 2^30, and a GIF
    // screen of 65535 x 65535.
    // A header claiming w x h, with a valid checksum.
    auto pngClaiming = [](std::uint32_t w, std::uint32_t h) {
        Bytes png;
        EXPECT_TRUE(EncodePng(Pattern(), png));
        for (int i = 0; i < 4; ++i) {
            png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        const auto crc = static_cast<std::uint32_t>(crc32(0, &png[12], 17));
        for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return png;
    };
    const Bytes png = pngClaiming(20000, 1);
    // Within the limits, but far more pixels than a file of 100 bytes can hold.
    const Bytes implausible = pngClaiming(4000, 4000);
    Bytes negative = EncodeBmpBits(2, 1, 24, false, {1, 2, 3, 4, 5, 6});
    negative[18] = negative[19] = negative[20] = negative[21] = 0xFF;
    Bytes huge = EncodeBmpBits(2, 1, 24, false, {1, 2, 3, 4, 5, 6});
    huge[20] = 0x80, huge[24] = 0x80; // 32768 x 32769
    Bytes gif = TwoFrameGif();
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    for (const Bytes* bytes :
         std::initializer_list<const Bytes*>{&png, &implausible, &negative, &huge, &gif}) {
        TBitmap32 image;
        EXPECT_FALSE(DecodeImage(*bytes, image));
        EXPECT_TRUE(image.Empty());
    }
    EXPECT_FALSE(ImageSizeAllowed(0, 5));
    EXPECT_FALSE(ImageSizeAllowed(-1, -1));
    EXPECT_FALSE(ImageSizeAllowed(16385, 1));
    EXPECT_FALSE(ImageSizeAllowed(16384, 16384));
    EXPECT_TRUE(ImageSizeAllowed(16384, 4096));
}

// The chunk types of a PNG file in order.
std::vector<std::string> Chunks(const Bytes& png) {
    std::vector<std::string> types;
    for (std::size_t pos = 8; pos + 8 <= png.size();) {
        const std::size_t n =
            (std::size_t{png[pos]} << 24) | (png[pos + 1] << 16) | (png[pos + 2] << 8) | png[pos + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        pos += 12 + n;
    }
    return types;
}

TEST(ImageFile, PngWriterWritesOneDataChunkAndNothingForAnEmptyPicture) {
    TBitmap32 big;
    big.Resize(300, 200);
    for (std::size_t i = 0; i < big.pixels.size(); ++i)
        big.pixels[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    Bytes png;
    ASSERT_TRUE(EncodePng(big, png));
    EXPECT_EQ(Chunks(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 6); // RGBA
    TBitmap32 back;
    ASSERT_TRUE(DecodeImage(png, back));
    EXPECT_EQ(back, big);

    Bytes untouched{1, 2, 3};
    EXPECT_FALSE(EncodePng(TBitmap32{}, untouched));
    EXPECT_EQ(untouched, (Bytes{1, 2, 3}));
    EXPECT_FALSE(EncodeBmp(TBitmap32{}, untouched));
}

} // namespace
} // namespace velto::test
