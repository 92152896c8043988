/*
 * Tests CSprite: its stored record, the collision masks that CreateMasks builds from the pictures'
 * alpha, the bounding boxes taken from those masks, and how MaskFor maps subimage indices to
 * masks. It also tests the sprite file that WriteSpriteFile writes and ReadSpriteFile reads.
 * SampleSprite builds three 4 x 3 pictures and masks them: one holds a small shape, one holds two
 * corner pixels and one is empty, so most tests start from known boxes. The tests check that a
 * failed read leaves the sprite cleared but leaves a sprite file untouched.
 */
#include "SpriteTestImages.h"

#include "data/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace velto {
namespace {

using test::ImageFromRows;
using test::SolidImage;

// A sprite as the game data holds it: pictures plus finished masks.
CSprite SampleSprite(bool separate) {
    CSprite sp;
    sp.images = {ImageFromRows({"....", ".##.", "...."}), ImageFromRows({"#...", "....", "...2"}),
                 ImageFromRows({"....", "....", "...."})};
    sp.xOrigin = 2;
    sp.yOrigin = -1;
    sp.textures.assign(3, -1);
    // The arguments are shared or separate masks, an automatic box, alpha tolerance 0 and a
    // precise shape; with tolerance 0 every alpha above 0 counts.
    sp.CreateMasks(separate, kBoxAutomatic, 0, kShapePrecise, {});
    return sp;
}

void ExpectSameSprite(const CSprite& a, const CSprite& b) {
    EXPECT_EQ(a.images, b.images);
    EXPECT_EQ(a.xOrigin, b.xOrigin);
    EXPECT_EQ(a.yOrigin, b.yOrigin);
    EXPECT_EQ(a.bbox, b.bbox);
    EXPECT_EQ(a.separateMasks, b.separateMasks);
    EXPECT_EQ(a.masks, b.masks);
    EXPECT_EQ(a.textures, b.textures);
}

TEST(Sprite, RecordRoundTrip) {
    for (bool separate : {true, false}) {
        const CSprite original = SampleSprite(separate);
        CStream bytes;
        original.WriteSprite(bytes);
        bytes.WriteInt(42); // what follows the record
        bytes.Seek(0);
        CSprite read;
        ASSERT_TRUE(read.ReadSprite(bytes)) << separate;
        EXPECT_FALSE(bytes.err());
        EXPECT_EQ(bytes.ReadInt(), 42);
        ExpectSameSprite(read, original);

        // Reading and writing again gives the same bytes.
        CStream again;
        read.WriteSprite(again);
        again.WriteInt(42);
        EXPECT_EQ(again.Bytes(), bytes.Bytes());
    }
}

TEST(Sprite, SharedMaskIsStoredOnce) {
    const CSprite sp = SampleSprite(false);
    ASSERT_EQ(sp.masks.size(), 1u);
    CStream bytes;
    sp.WriteSprite(bytes);
    // version, origin, count, three 4 x 3 images, the flag, one mask of 4 x 3 bools.
    const std::size_t image = 4 * 3 + 4 + 4 * 3 * 4;
    const std::size_t mask = 7 * 4 + 4 * 3 * 4;
    EXPECT_EQ(bytes.Size(), 4 * 4 + 3 * image + 4 + mask);
    // Every subimage uses that mask.
    for (int i : {0, 1, 2, -1, 7}) EXPECT_EQ(sp.MaskFor(i), &sp.masks[0]) << i;

    const CSprite separate = SampleSprite(true);
    EXPECT_EQ(separate.MaskFor(1), &separate.masks[1]);
    // Indices wrap and are made non-negative.
    EXPECT_EQ(separate.MaskFor(-1), &separate.masks[2]);
    // With three masks, index 4 wraps to 1, as -1 wrapped to 2 above.
    EXPECT_EQ(separate.MaskFor(4), &separate.masks[1]);
}

TEST(Sprite, NoSubimages) {
    CStream bytes;
    // The values are version 800, origin (3, 4), count 0 and the separate-masks flag 1.
    for (int v : {800, 3, 4, 0, 1}) bytes.WriteInt(v); // separate masks true, yet no mask follows
    bytes.WriteInt(42);
    bytes.Seek(0);
    CSprite sp;
    ASSERT_TRUE(sp.ReadSprite(bytes));
    EXPECT_EQ(bytes.ReadInt(), 42);
    EXPECT_EQ(sp.Count(), 0);
    // With no pictures, Width and Height report 1, not 0.
    EXPECT_EQ(sp.Width(), 1);
    EXPECT_EQ(sp.Height(), 1);
    EXPECT_EQ(sp.bbox, TBox{});
    EXPECT_TRUE(sp.masks.empty());
    EXPECT_EQ(sp.MaskFor(0), nullptr);

    // Building masks with no pictures leaves the box and the mask list empty, whatever the
    // options.
    sp.CreateMasks(true, kBoxFullImage, 0, kShapeRectangle, {});
    EXPECT_EQ(sp.bbox, TBox{});
    EXPECT_TRUE(sp.masks.empty());
}

TEST(Sprite, BoxIsTheUnionOfTheMasks) {
    CSprite sp = SampleSprite(true);
    // Subimage 0 spans (1,1)..(2,1), subimage 1 holds (0,0) and (3,2), subimage 2 is empty.
    EXPECT_EQ(sp.bbox, (TBox{0, 0, 3, 2}));
    // An empty mask's box is inverted: left and top sit at the last column and row, right and
    // bottom at 0. The sprite box above still comes out as the union of the two non-empty masks.
    EXPECT_EQ(sp.masks[2].bbox, (TBox{3, 2, 0, 0}));

    // A shared mask: the box of that mask, merged over all subimages.
    sp.CreateMasks(false, kBoxAutomatic, 0, kShapePrecise, {});
    EXPECT_EQ(sp.bbox, (TBox{0, 0, 3, 2}));
    // A tolerance of 60 drops the pixel of alpha 50.
    sp.CreateMasks(false, kBoxAutomatic, 60, kShapePrecise, {});
    // With pixel (3, 2) dropped, the box is the union of (1, 1)..(2, 1) and (0, 0).
    EXPECT_EQ(sp.bbox, (TBox{0, 0, 2, 1}));

    // Fully transparent subimages with separate masks keep the inverted box.
    CSprite clear;
    clear.images = {SolidImage(5, 4, 0), SolidImage(5, 4, 0)};
    clear.CreateMasks(true, kBoxAutomatic, 0, kShapePrecise, {});
    // 5 x 4 pictures give the inverted box (4, 3, 0, 0).
    EXPECT_EQ(clear.bbox, (TBox{4, 3, 0, 0}));
    for (const TMask& m : clear.masks)
        EXPECT_EQ(std::count(m.bits.begin(), m.bits.end(), std::uint8_t{1}), 0);
}

TEST(Sprite, BoundingBoxOfASubimage) {
    const CSprite sp = SampleSprite(true);
    EXPECT_EQ(sp.BoundingBoxOf(0), (TBox{1, 1, 2, 1}));
    // Every alpha above 0 counts.
    EXPECT_EQ(sp.BoundingBoxOf(1), (TBox{0, 0, 3, 2}));
    EXPECT_EQ(sp.BoundingBoxOf(2), (TBox{3, 2, 0, 0}));
    // Indices outside 0..2 give an empty TBox instead of wrapping as MaskFor does.
    EXPECT_EQ(sp.BoundingBoxOf(3), TBox{});
    EXPECT_EQ(sp.BoundingBoxOf(-1), TBox{});
}

TEST(Sprite, ClearResetsEverything) {
    CSprite sp = SampleSprite(true);
    sp.Clear();
    ExpectSameSprite(sp, CSprite{});
}

// Writes a sprite record with one 2 x 1 subimage, letting a test damage one part.
struct SpriteBytes {
    int version = 800;
    int count = 1;
    int imageVersion = 800;
    int imageWidth = 2;
    // Two pixels of 4 bytes each.
    int pixelBytes = 8;
    int maskVersion = 800;
    int maskWidth = 2;
    // One bool for each of the mask's 2 x 1 pixels.
    int maskBits = 2;

    CStream Build() const {
        CStream s;
        s.WriteInt(version);
        // The x and y origin.
        s.WriteInt(0);
        s.WriteInt(0);
        s.WriteInt(count);
        s.WriteInt(imageVersion);
        s.WriteInt(imageWidth);
        s.WriteInt(1);
        s.WriteRawBlock(std::vector<std::uint8_t>(static_cast<std::size_t>(pixelBytes), 255));
        s.WriteBool(true);
        // The mask header is version, width, height 1, then four more ints.
        for (int v : {maskVersion, maskWidth, 1, 0, 1, 0, 0}) s.WriteInt(v);
        for (int i = 0; i < maskBits; ++i) s.WriteBool(true);
        s.Seek(0);
        return s;
    }
};

TEST(Sprite, RejectedRecords) {
    struct Case {
        const char* what;
        std::function<void(SpriteBytes&)> damage;
    };
    // The undamaged fixture reads.
    CStream intact = SpriteBytes{}.Build();
    CSprite ok;
    ASSERT_TRUE(ok.ReadSprite(intact));
    EXPECT_EQ(ok.bbox, (TBox{0, 0, 1, 0}));

    const Case cases[] = {
        {"wrong version", [](SpriteBytes& b) { b.version = 710; }},
        {"negative count", [](SpriteBytes& b) { b.count = -1; }},
        {"count beyond the data", [](SpriteBytes& b) { b.count = 1000000; }},
        {"subimage of another version", [](SpriteBytes& b) { b.imageVersion = 710; }},
        {"negative subimage width", [](SpriteBytes& b) { b.imageWidth = -2; }},
        {"short pixel block", [](SpriteBytes& b) { b.pixelBytes = 7; }},
        {"mask of another version", [](SpriteBytes& b) { b.maskVersion = 1; }},
        {"negative mask width", [](SpriteBytes& b) { b.maskWidth = -2; }},
        {"short mask bits", [](SpriteBytes& b) { b.maskBits = 1; }},
    };
    for (const Case& c : cases) {
        SpriteBytes b;
        c.damage(b);
        CStream s = b.Build();
        // Starting from a full sample sprite shows that a failed read clears everything, not just
        // the parts it reached.
        CSprite sp = SampleSprite(true);
        EXPECT_FALSE(sp.ReadSprite(s)) << c.what;
        ExpectSameSprite(sp, CSprite{});
    }
}

TEST(SpriteFile, RoundTripAndManualBoxOrder) {
    RSpriteFile f;
    f.xOrigin = 3;
    f.yOrigin = 4;
    f.images = {ImageFromRows({"#.", ".#"}), SolidImage(2, 2, 9)};
    f.shape = kShapeDiamond;
    f.tolerance = 20;
    f.separateMasks = true;
    f.boxKind = kBoxManual;
    f.manual = {1, 2, 3, 4}; // left, top, right, bottom
    CStream bytes;
    WriteSpriteFile(bytes, f);
    bytes.Seek(0);
    EXPECT_EQ(bytes.ReadInt(), 1234321);
    CStream content = bytes.ReadCompressedBlock();
    // The file ends with the manual box as left, right, bottom, top.
    content.Seek(content.Size() - 16);
    EXPECT_EQ(content.ReadInt(), 1);
    EXPECT_EQ(content.ReadInt(), 3);
    EXPECT_EQ(content.ReadInt(), 4);
    EXPECT_EQ(content.ReadInt(), 2);

    bytes.Seek(0);
    RSpriteFile read;
    ASSERT_TRUE(ReadSpriteFile(bytes, read));
    // The whole file, manual box included, reads back equal to what was written.
    EXPECT_EQ(read, f);
}

TEST(SpriteFile, RejectedFiles) {
    RSpriteFile f;
    f.images = {SolidImage(1, 1, 255)};
    const auto file = [](std::int32_t marker, const CStream& content) {
        CStream s;
        s.WriteInt(marker);
        s.WriteCompressedBlock(content);
        s.Seek(0);
        return s;
    };
    const auto content = [](int version, int count) {
        CStream c;
        for (int v : {version, 0, 0, count}) c.WriteInt(v);
        return c;
    };
    const CStream good = file(1234321, content(800, 0));
    // Its content holds only version, origin and count 0, so the mask parameters that follow the
    // images are absent.
    CStream noBox = good; // the mask parameters are missing
    struct Case {
        const char* what;
        CStream bytes;
    };
    Case cases[] = {
        {"wrong marker", file(1234320, content(800, 0))},
        {"wrong version", file(1234321, content(710, 0))},
        {"negative count", file(1234321, content(800, -1))},
        {"content cut short", std::move(noBox)},
        {"damaged compressed block",
         CStream(std::vector<std::uint8_t>{0x91, 0xD5, 0x12, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5})},
        {"empty file", CStream()},
    };
    for (Case& c : cases) {
        RSpriteFile out = f;
        EXPECT_FALSE(ReadSpriteFile(c.bytes, out)) << c.what;
        EXPECT_EQ(out, f) << c.what; // left as it was
    }
}

} // namespace
} // namespace velto
