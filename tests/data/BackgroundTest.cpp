/*
 * Tests the background record and background file readers and writers against byte streams built
 * in place. Records are written, read back and written again to check that the reader stops
 * exactly at the record's end and that the layout is reproduced. Malformed records and files must
 * be refused. A failed record read empties the image, while a failed file read leaves the caller's
 * image as it was.
 */
#include "SpriteTestImages.h"

#include "data/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace velto {
namespace {

TEST(Background, RecordRoundTrip) {
    // Runs once with a small picture and once with an empty bitmap, so an empty image must survive
    // the round trip as well.
    for (const TBitmap32& image : {test::ImageFromRows({"#.2", ".#."}), TBitmap32{}}) {
        CBackground bg;
        bg.image = image;
        bg.texture = 5;
        CStream bytes;
        bg.WriteBackground(bytes);
        // A marker written after the record shows that the reader stops at the record's own end
        // rather than at the end of the stream.
        bytes.WriteInt(42);
        bytes.Seek(0);
        CBackground read;
        ASSERT_TRUE(read.ReadBackground(bytes));
        EXPECT_EQ(bytes.ReadInt(), 42);
        EXPECT_EQ(read.image, image);
        // The texture is not stored, so a record that has been read always has -1, whatever was
        // written.
        EXPECT_EQ(read.texture, -1);
        CStream again;
        read.WriteBackground(again);
        again.WriteInt(42);
        // Comparing the rewrite with the original, marker included, shows that the bytes are
        // reproduced exactly.
        EXPECT_EQ(again.Bytes(), bytes.Bytes());
    }
}

TEST(Background, RejectedRecords) {
    // Builds a record from the record version, image version, width, height 1, then a pixel block
    // of pixelBytes bytes; record(710, 800, 1, 4) is the accepted layout, one pixel of four bytes.
    const auto record = [](int version, int imageVersion, int width, int pixelBytes) {
        CStream s;
        s.WriteInt(version);
        s.WriteInt(imageVersion);
        s.WriteInt(width);
        s.WriteInt(1);
        s.WriteRawBlock(std::vector<std::uint8_t>(static_cast<std::size_t>(pixelBytes), 1));
        s.Seek(0);
        return s;
    };
    struct Case {
        const char* what;
        CStream bytes;
    };
    Case cases[] = {
        {"wrong version", record(800, 800, 1, 4)},
        {"image of another version", record(710, 710, 1, 4)},
        {"negative width", record(710, 800, -1, 4)},
        {"short pixel block", record(710, 800, 2, 7)},
    };
    // Reading the unchanged record first shows that each rejected case fails only because of the
    // one field it alters.
    CStream good = record(710, 800, 1, 4);
    CBackground ok;
    ASSERT_TRUE(ok.ReadBackground(good));
    for (Case& c : cases) {
        CBackground bg;
        // The image is filled beforehand so the check below can see that a failed read clears it.
        bg.image = test::SolidImage(2, 2, 1);
        EXPECT_FALSE(bg.ReadBackground(c.bytes)) << c.what;
        EXPECT_TRUE(bg.image.Empty()) << c.what;
    }
}

TEST(BackgroundFile, TileFieldsAreSkipped) {
    const TBitmap32 image = test::ImageFromRows({"#..", ".5."});
    CStream content;
    content.WriteInt(710);
    content.WriteBool(true);
    // These six ints follow the flag and are skipped by the reader; the writer stores 16, 16 and
    // four zeros in their place.
    for (int v : {32, 24, 1, 2, 3, 4}) content.WriteInt(v);
    content.WriteImage(image);
    CStream file;
    // A file is the marker 1234321 followed by a compressed block holding the content.
    file.WriteInt(1234321);
    file.WriteCompressedBlock(content);
    file.Seek(0);
    TBitmap32 read;
    ASSERT_TRUE(ReadBackgroundFile(file, read));
    EXPECT_EQ(read, image);

    // The writer stores the defaults and the same image.
    CStream written;
    WriteBackgroundFile(written, image);
    written.Seek(0);
    EXPECT_EQ(written.ReadInt(), 1234321);
    CStream inner = written.ReadCompressedBlock();
    // Version 710, the flag stored as 0, then the six skipped fields with the writer's values 16,
    // 16, 0, 0, 0, 0.
    for (int expected : {710, 0, 16, 16, 0, 0, 0, 0}) EXPECT_EQ(inner.ReadInt(), expected);
    written.Seek(0);
    TBitmap32 back;
    ASSERT_TRUE(ReadBackgroundFile(written, back));
    EXPECT_EQ(back, image);
}

TEST(BackgroundFile, RejectedFiles) {
    // Builds a file with the chosen marker and version; when withImage is false, the content ends
    // before the image that the reader needs.
    const auto file = [](int marker, int version, bool withImage) {
        CStream content;
        content.WriteInt(version);
        content.WriteBool(false);
        for (int i = 0; i < 6; ++i) content.WriteInt(0);
        if (withImage) content.WriteImage(test::SolidImage(1, 1, 255));
        CStream s;
        s.WriteInt(marker);
        s.WriteCompressedBlock(content);
        s.Seek(0);
        return s;
    };
    struct Case {
        const char* what;
        CStream bytes;
    };
    Case cases[] = {
        {"wrong marker", file(4, 710, true)},
        {"wrong version", file(1234321, 800, true)},
        {"no image", file(1234321, 710, false)},
        {"empty file", CStream()},
    };
    for (Case& c : cases) {
        // A non-empty picture, so any change made by a failed read would show in the comparison.
        TBitmap32 image = test::SolidImage(3, 3, 7);
        const TBitmap32 before = image;
        EXPECT_FALSE(ReadBackgroundFile(c.bytes, image)) << c.what;
        EXPECT_EQ(image, before) << c.what; // left as it was
    }
}

} // namespace
} // namespace velto
