// The texture table over a device that needs power-of-two sizes: sizes and fractions, the
// repeated edge, id reuse, and failures that leave nothing behind.

#include "graphics/TextureTable.h"
#include "graphics/ImageOps.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace velto::test {
namespace {

// Stands in for a device that only takes power-of-two textures of up to 1024 pixels. It keeps
// every upload by handle, lists freed handles, hands out handles 1, 2, 3 and so on, and can be
// told to refuse creation. Every drawing call does nothing.
class PowerOfTwoDevice final : public RenderDevice {
public:
    struct Upload {
        int w, h;
        std::vector<std::uint8_t> pixels;
    };
    // UploadTexture appends to the stored pixels, so a second upload to the same handle would
    // lengthen them rather than replace them.
    std::map<TextureHandle, Upload> uploads;
    std::vector<TextureHandle> freed;
    TextureHandle next = 1;
    bool failCreate = false;

    bool NeedsPowerOfTwo() const override { return true; }
    int MaxTextureSize() const override { return 1024; }
    RTextureInfo CreateTexture(int w, int h, bool) override {
        // A default RTextureInfo is the refusal that the failure tests rely on.
        if (failCreate) return {};
        return {next++, w, h};
    }
    bool UploadTexture(TextureHandle t, int, int, int w, int h, const std::uint8_t* bgra,
                       int stride) override {
        Upload& u = uploads[t];
        u.w = w, u.h = h;
        // Only w * 4 bytes of each row are kept and the stride padding is dropped. The stored
        // pixels are therefore packed as w * h * 4 bytes, the layout the at lambda indexes.
        for (int y = 0; y < h; ++y)
            u.pixels.insert(u.pixels.end(), bgra + y * stride, bgra + y * stride + w * 4);
        return true;
    }
    void FreeTexture(TextureHandle t) override { freed.push_back(t); }
    bool ResizeBackBuffer(int, int) override { return true; }
    bool SetTarget(TextureHandle) override { return true; }
    void SetViewport(int, int, int, int) override {}
    void SetTransform(const float*) override {}
    void Clear(std::uint32_t, bool) override {}
    void ClearDepth() override {}
    void Draw(const RenderState&, PrimitiveKind, std::span<const RVertex>) override {}
    bool ReadPixels(int, int, int, int, std::uint8_t*) override { return false; }
    bool CopyPixels(TextureHandle, int, int, TextureHandle, int, int, int, int) override { return false; }
    void Present(int, int, int, int, int, int, int, int, std::uint32_t) override {}
    void SetVsync(bool) override {}
    void WaitVsync() override {}
    void Finish() override {}
};

// Byte 0 holds x and byte 1 holds y, so each uploaded pixel shows where it came from. Sizes of 256
// or more wrap these bytes.
TBitmap32 Numbered(int w, int h) {
    TBitmap32 image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = PixelAt(image, x, y);
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[3] = 255;
        }
    return image;
}

TEST(TextureTable, SizesAreRoundedAndTheFractionsComeFromTheAllocatedSize) {
    PowerOfTwoDevice device;
    TextureTable table;
    table.Reset(&device);
    // 100 by 50 is allocated as the next powers of two, 128 by 64. Both fractions are then 100 /
    // 128 = 50 / 64 = 0.78125.
    const int a = table.FromImage(Numbered(100, 50));
    const int b = table.FromImage(Numbered(64, 64));
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    EXPECT_EQ(table.Get(a)->textureWidth, 128);
    EXPECT_EQ(table.Get(a)->textureHeight, 64);
    EXPECT_DOUBLE_EQ(table.WidthFraction(a), 0.78125);
    EXPECT_DOUBLE_EQ(table.HeightFraction(a), 0.78125);
    EXPECT_DOUBLE_EQ(table.WidthFraction(b), 1.0);
    // Unknown ids, high or negative, give a fraction of 1.
    EXPECT_DOUBLE_EQ(table.WidthFraction(77), 1.0);
    EXPECT_DOUBLE_EQ(table.HeightFraction(-1), 1.0);

    // The upload repeats column 99 in column 100 and row 49 in row 50.
    const PowerOfTwoDevice::Upload& up = device.uploads.at(table.Get(a)->texture);
    // One extra column and one extra row beyond the 100 by 50 image, holding the repeated edge.
    ASSERT_EQ(up.w, 101);
    ASSERT_EQ(up.h, 51);
    // Pixel (x, y) starts at byte (y * 101 + x) * 4 of the packed upload.
    auto at = [&](int x, int y) { return &up.pixels[(static_cast<std::size_t>(y) * 101 + x) * 4]; };
    EXPECT_EQ(at(100, 10)[0], 99);
    EXPECT_EQ(at(100, 10)[1], 10);
    EXPECT_EQ(at(7, 50)[1], 49);
    EXPECT_EQ(at(100, 50)[0], 99);
    // 64 is already a power of two, so no edge column is added.
    EXPECT_EQ(device.uploads.at(table.Get(b)->texture).w, 64);
}

TEST(TextureTable, FreedIdsAreReusedAndFailuresLeaveNoEntry) {
    PowerOfTwoDevice device;
    TextureTable table;
    table.Reset(&device);
    for (int i = 0; i < 5; ++i) table.FromImage(Numbered(2, 2));
    // Ids 0 to 4 were given out in order; freeing 3 leaves a gap that the next image fills.
    table.Free(3);
    EXPECT_FALSE(table.Exists(3));
    EXPECT_EQ(table.FromImage(Numbered(2, 2)), 3);

    const struct {
        const char* name;
        TBitmap32 image;
    } refused[] = {{"empty", TBitmap32{}}, {"wider than the device allows", Numbered(1025, 1)}};
    for (const auto& r : refused) {
        EXPECT_EQ(table.FromImage(r.image), -1) << r.name;
        // Five entries, ids 0 to 4, with 3 reused; no refused image adds one.
        EXPECT_EQ(table.Count(), 5) << r.name;
    }
    device.failCreate = true;
    EXPECT_EQ(table.FromImage(Numbered(2, 2)), -1);
    EXPECT_EQ(table.Create(-5, 1 << 30, false), -1);
    EXPECT_EQ(table.Count(), 5);

    TextureTable none;
    // A table with no device can make no texture at all.
    none.Reset(nullptr);
    EXPECT_EQ(none.FromImage(Numbered(2, 2)), -1);
}

TEST(TextureTable, AlphaTexturesAreWhiteWithTheGivenAlpha) {
    PowerOfTwoDevice device;
    TextureTable table;
    table.Reset(&device);
    const std::uint8_t alpha[] = {0, 100, 200, 255};
    const int id = table.FromAlpha(2, 2, alpha);
    ASSERT_GE(id, 0);
    const auto& px = device.uploads.at(table.Get(id)->texture).pixels;
    // Bytes 4 to 7 are the second pixel. Its alpha comes from alpha[1] = 100 and its colour bytes
    // are 255.
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin() + 4, px.begin() + 8),
              (std::vector<std::uint8_t>{255, 255, 255, 100}));
    // Three bytes are fewer than the 2 * 2 that the size needs.
    EXPECT_EQ(table.FromAlpha(2, 2, std::span<const std::uint8_t>(alpha, 3)), -1);
}

} // namespace
} // namespace velto::test
