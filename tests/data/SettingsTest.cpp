/*
 * Tests how GameSettings reads and writes the stored settings record, which is a version int
 * followed by one compressed block of fields. Block builds that block with every field set away
 * from its default. Stored puts a version in front of it and rewinds, so each test reads a record
 * laid out as a saved file holds it. Two tests read the record with and without the progress-bar
 * pictures, check every field, write it back and compare the block byte for byte. The third
 * round-trips the defaults and checks that a wrong version is refused.
 */
#include "data/Settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace velto {
namespace {

// A w x 1 BMP file, 24 bits per pixel; w tells the pictures apart.
TBitmapFile Bmp(int w) {
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes: w = 1 gives 3 bytes, rounded up
    // to 4, and w = 2 gives 6, rounded up to 8.
    const int row = (w * 3 + 3) / 4 * 4;
    // 54 bytes of file and info headers come before the single pixel row.
    std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(row), 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // This is the standard BMP header: signature, file size at 2, pixel data offset 54 at 10, a
    // 40-byte info header at 14, width at 18, height 1 at 22, one plane at 26 and 24 bits per
    // pixel at 28.
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, 1);
    b[26] = 1;
    b[28] = 24;
    TBitmapFile f;
    f.bytes = b;
    // Parse must accept the bytes before the picture is written into a settings block.
    EXPECT_TRUE(f.Parse());
    return f;
}

// The settings block with every field different from its default.
CStream Block(bool showProgressBar) {
    CStream b;
    for (int v : {1, 1, 1, 0}) b.WriteInt(v);                // 1..4
    b.WriteInt(150);                                         // 5 scaling
    for (int v : {1, 1}) b.WriteInt(v);                      // 6, 7
    b.WriteInt(0x123456);                                    // 8
    b.WriteInt(1);                                           // 9
    for (int v : {2, 4, 3}) b.WriteInt(v);                   // 10..12
    for (int v : {1, 1, 0, 0, 0, 0, 0, 0, 0}) b.WriteInt(v); // 13..21
    b.WriteInt(2);                                           // 22 priority
    b.WriteInt(1);                                           // 23
    b.WriteBool(showProgressBar);                            // 24
    // The two progress-bar pictures are present only when field 24 is true, and they sit between
    // it and the loading image. Their widths of 1 and 2 let the tests see which picture landed
    // where.
    if (showProgressBar) {
        b.WriteBitmap(Bmp(1));
        b.WriteBitmap(Bmp(2));
    }
    b.WriteBitmap(Bmp(3));                       // 25
    b.WriteInt(1);                               // 26
    b.WriteInt(128);                             // 27
    for (int v : {0, 0, 1, 1, 1}) b.WriteInt(v); // 28..32
    return b;
}

CStream Stored(int version, bool showProgressBar) {
    CStream s;
    s.WriteInt(version);
    s.WriteCompressedBlock(Block(showProgressBar));
    // Rewound so that ReadSettings starts at the version int.
    s.Seek(0);
    return s;
}

TEST(Settings, ReadsEveryFieldInStoredOrder) {
    CStream in = Stored(800, true);
    GameSettings g;
    ASSERT_TRUE(g.ReadSettings(in));
    EXPECT_FALSE(in.err());
    // The reader consumes the whole record, compressed block included.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(g.fullScreen && g.interpolate && g.noBorder);
    EXPECT_FALSE(g.showCursor);
    EXPECT_EQ(g.scaling, 150);
    EXPECT_TRUE(g.allowResize && g.alwaysOnTop);
    EXPECT_EQ(g.colorOutsideRoom, 0x123456);
    EXPECT_TRUE(g.setResolution);
    EXPECT_EQ(g.colorDepth, 2);
    EXPECT_EQ(g.resolution, 4);
    EXPECT_EQ(g.frequency, 3);
    EXPECT_TRUE(g.noButtons && g.vsync);
    EXPECT_FALSE(g.disableScreensaver || g.letF4SwitchFullscreen || g.letF1ShowInfo || g.letEscEndGame ||
                 g.letF5SaveF6Load || g.letF9Screenshot || g.closeAsEscape);
    EXPECT_EQ(g.priority, 2);
    EXPECT_TRUE(g.freezeOnLoseFocus);
    EXPECT_TRUE(g.showProgressBar);
    ASSERT_TRUE(g.progressBarBack && g.progressBarFront && g.loadingImage);
    EXPECT_EQ(g.progressBarBack->width, 1);
    EXPECT_EQ(g.progressBarFront->width, 2);
    EXPECT_EQ(g.loadingImage->width, 3);
    EXPECT_TRUE(g.loadingImageTransparent);
    EXPECT_EQ(g.loadingImageAlpha, 128);
    EXPECT_FALSE(g.scaleProgressBar || g.displayErrors);
    EXPECT_TRUE(g.writeErrorLog && g.abortOnError && g.treatUninitializedAsZero);

    CStream out;
    g.WriteSettings(out);
    out.Seek(0);
    EXPECT_EQ(out.ReadInt(), 800);
    CStream outBlock = out.ReadCompressedBlock();
    // Writing back what was read gives the same block bytes, so the write order mirrors the read
    // order field for field.
    EXPECT_EQ(outBlock.Bytes(), Block(true).Bytes());
}

TEST(Settings, WithoutProgressBarTheLoadingImageFollowsDirectly) {
    CStream in = Stored(800, false);
    GameSettings g;
    ASSERT_TRUE(g.ReadSettings(in));
    EXPECT_FALSE(in.err());
    EXPECT_FALSE(g.showProgressBar);
    // With field 24 false no progress-bar pictures are read, yet the loading image still comes out
    // with width 3.
    EXPECT_FALSE(g.progressBarBack || g.progressBarFront);
    ASSERT_TRUE(g.loadingImage);
    EXPECT_EQ(g.loadingImage->width, 3);
    EXPECT_EQ(g.loadingImageAlpha, 128);
    EXPECT_TRUE(g.treatUninitializedAsZero);

    CStream out;
    g.WriteSettings(out);
    out.Seek(0);
    EXPECT_EQ(out.ReadInt(), 800);
    CStream outBlock = out.ReadCompressedBlock();
    EXPECT_EQ(outBlock.Bytes(), Block(false).Bytes());
}

TEST(Settings, DefaultsRoundTripAndWrongVersionResets) {
    const GameSettings defaults;
    CStream out;
    defaults.WriteSettings(out);
    out.Seek(0);
    GameSettings g;
    // Set away from its default of 100, so the check below proves the read overwrote it.
    g.scaling = 7;
    ASSERT_TRUE(g.ReadSettings(out));
    EXPECT_EQ(g.scaling, 100);
    EXPECT_TRUE(g.showProgressBar && g.letEscEndGame && g.displayErrors && g.scaleProgressBar);
    EXPECT_EQ(g.loadingImageAlpha, 255);
    EXPECT_FALSE(g.loadingImage);

    // A version of 700 is refused, and the failed read puts fullScreen back to false.
    CStream wrong = Stored(700, true);
    g.fullScreen = true;
    EXPECT_FALSE(g.ReadSettings(wrong));
    EXPECT_FALSE(g.fullScreen);
}

} // namespace
} // namespace velto
