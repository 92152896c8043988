/*
 * Tests how CStream encodes ints, doubles, bools stored as ints, length-prefixed strings, raw and
 * zlib-compressed blocks and versioned images, and its hex text form. A short or bad read sets a
 * sticky error flag and yields zero or an empty value. ReadImage also refuses impossible sizes or
 * too few pixel bytes.
 */
#include "data/Stream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velto {
namespace {

TEST(Stream, PrimitivesRoundTrip) {
    CStream s;
    s.WriteInt(-7);
    s.WriteDouble(2.5);
    s.WriteBool(true);
    s.WriteString("");
    // This is read back as just "a": the embedded NUL ends the text.
    s.WriteString("a\0b");
    s.WriteRawBlock(std::vector<std::uint8_t>{});
    s.WriteCompressedBlock(std::vector<std::uint8_t>(1000, 7));
    s.Seek(0);
    EXPECT_EQ(s.ReadInt(), -7);
    EXPECT_EQ(s.ReadDouble(), 2.5);
    EXPECT_TRUE(s.ReadBool());
    EXPECT_EQ(s.ReadString(), "");
    EXPECT_EQ(s.ReadString(), std::string("a"));
    EXPECT_EQ(s.ReadRawBlock().Size(), 0u);
    CStream block = s.ReadCompressedBlock();
    EXPECT_EQ(block.Bytes(), std::vector<std::uint8_t>(1000, 7));
    EXPECT_FALSE(s.err());
    EXPECT_EQ(s.Remaining(), 0u);
}

TEST(Stream, BoolEncoding) {
    // By these cases any positive int reads as true, while zero and negatives read as false.
    for (auto [stored, expected] : {std::pair{1, true}, {2, true}, {0, false}, {-1, false}}) {
        CStream s;
        s.WriteInt(stored);
        s.Seek(0);
        EXPECT_EQ(s.ReadBool(), expected) << stored;
    }
}

TEST(Stream, EmptyStringIsFourZeroBytes) {
    CStream s;
    s.WriteString("");
    // A string is its length as four bytes followed by its characters, with no terminator, so an
    // empty string leaves only the zero length.
    EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(Stream, ShortReadsSetStickyErrorAndYieldZero) {
    CStream s(std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(s.ReadInt(), 0);
    EXPECT_TRUE(s.err());
    // Once the error is set, later reads yield 0 even though the stream held bytes.
    EXPECT_EQ(s.ReadByte(), 0);

    CStream str;
    str.WriteInt(100); // string length beyond the end
    str.Seek(0);
    EXPECT_EQ(str.ReadString(), "");
    EXPECT_TRUE(str.err());

    CStream neg;
    neg.WriteInt(-5); // negative block length
    neg.Seek(0);
    EXPECT_EQ(neg.ReadRawBlock().Size(), 0u);
    EXPECT_TRUE(neg.err());
}

TEST(Stream, DamagedCompressedBlockIsAnError) {
    CStream s;
    std::vector<std::uint8_t> z = DeflateZlib(std::vector<std::uint8_t>(100, 1));
    z.resize(z.size() - 6); // cut the end
    s.WriteRawBlock(z);
    s.WriteRawBlock(std::vector<std::uint8_t>{1, 2, 3, 4, 5}); // not zlib at all
    s.Seek(0);
    // Only the first, cut-short block is read, and its truncated zlib data alone sets the error.
    s.ReadCompressedBlock();
    EXPECT_TRUE(s.err());
    CStream t;
    t.WriteRawBlock(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
    t.Seek(0);
    t.ReadCompressedBlock();
    EXPECT_TRUE(t.err());
}

TEST(Stream, ImageForms) {
    TBitmap32 img;
    img.Resize(2, 3);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>(i);
    TBitmap32 empty;
    empty.width = 5; // 5 x 0: no pixel block
    CStream s;
    s.WriteImage(img);
    s.WriteImage(empty);
    s.WriteInt(42);
    s.Seek(0);
    TBitmap32 a, b;
    EXPECT_TRUE(s.ReadImage(a));
    EXPECT_EQ(a, img);
    EXPECT_TRUE(s.ReadImage(b));
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 0);
    // The 42 follows directly, so a zero-height image carries no pixel block at all.
    EXPECT_EQ(s.ReadInt(), 42);
}

TEST(Stream, ImageRejectsBadSizesAndShortPixels) {
    struct Case {
        int w, h, blockBytes;
    };
    // -2 x -3 has negative sizes, 2 x 2 needs 16 pixel bytes but gets 15, and 20000 x 1 comes with
    // no pixels at all.
    for (const Case c : {Case{-2, -3, 24}, Case{2, 2, 15}, Case{20000, 1, 0}}) {
        CStream s;
        s.WriteInt(800);
        s.WriteInt(c.w);
        s.WriteInt(c.h);
        s.WriteRawBlock(std::vector<std::uint8_t>(static_cast<std::size_t>(c.blockBytes)));
        s.Seek(0);
        TBitmap32 img;
        EXPECT_FALSE(s.ReadImage(img)) << c.w << "x" << c.h;
    }
    CStream wrongVersion;
    wrongVersion.WriteInt(700);
    wrongVersion.Seek(0);
    TBitmap32 keep;
    keep.Resize(1, 1);
    EXPECT_FALSE(wrongVersion.ReadImage(keep));
    EXPECT_EQ(keep.width, 1);
    // Only the version int was consumed, and the target image kept its size.
    EXPECT_EQ(wrongVersion.Position(), 4u);
}

TEST(Stream, HexForm) {
    CStream s(std::vector<std::uint8_t>{0x0A, 0xFF});
    // Output uses upper-case digits, two per byte.
    EXPECT_EQ(StreamToHex(s), "0AFF");
    EXPECT_EQ(StreamToHex(CStream{}), "");
    CStream t;
    // Input digits may be in either case, and a trailing lone digit is dropped.
    EXPECT_TRUE(HexToStream(t, "0aFF1"));
    EXPECT_EQ(t.Bytes(), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    // An invalid digit fails the whole parse, and t keeps its bytes.
    EXPECT_FALSE(HexToStream(t, "0G"));
    EXPECT_EQ(t.Bytes(), (std::vector<std::uint8_t>{0x0A, 0xFF})); // unchanged
}

} // namespace
} // namespace velto
