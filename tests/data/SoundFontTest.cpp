/*
 * Tests the record formats of CSound and CFont. Each round-trip test writes a record and appends a
 * 42. It then reads the record back and checks that the 42 follows, which proves the reader stops
 * exactly at the record's end, and finally writes the record again and compares bytes. Further
 * cases pin down the sound layout without data, the file-type filter, how a font read clamps its
 * character range and glyph cells to the sheet, and which font records are refused.
 */
#include "data/Font.h"
#include "data/Sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace velto {
namespace {

TEST(Sound, RecordRoundTrip) {
    CSound with;
    with.kind = kSound3D;
    with.fileType = ".ogg";
    with.fileName = "boom.ogg";
    with.hasData = true;
    with.data = {1, 2, 3, 0, 255};
    with.effects = 16 | 2;
    with.volume = 0.25;
    with.pan = -0.5;
    with.preload = false;
    CSound without;
    without.kind = kSoundBackground;
    without.fileName = "song.mid";
    for (const CSound* original : {&with, &without}) {
        CStream bytes;
        original->WriteSound(bytes);
        bytes.WriteInt(42);
        bytes.Seek(0);
        CSound read;
        read.sample = 3; // run-time fields go back to their defaults
        read.tempFile = "a1.wav";
        ASSERT_TRUE(read.ReadSound(bytes));
        EXPECT_EQ(bytes.ReadInt(), 42);
        EXPECT_EQ(read.kind, original->kind);
        EXPECT_EQ(read.fileType, original->fileType);
        EXPECT_EQ(read.fileName, original->fileName);
        EXPECT_EQ(read.hasData, original->hasData);
        EXPECT_EQ(read.data, original->data);
        EXPECT_EQ(read.effects, original->effects);
        EXPECT_EQ(read.volume, original->volume);
        EXPECT_EQ(read.pan, original->pan);
        EXPECT_EQ(read.preload, original->preload);
        EXPECT_EQ(read.sample, -1);
        EXPECT_EQ(read.tempFile, "");
        CStream again;
        read.WriteSound(again);
        again.WriteInt(42);
        // Rewriting a read record reproduces the original bytes, the trailing 42 included.
        EXPECT_EQ(again.Bytes(), bytes.Bytes());
    }
}

TEST(Sound, NoDataMeansEffectsFollowTheFlag) {
    // The expected layout is version 800, kind, file type, file name, the data flag, effects,
    // volume, pan and preload. The values 1.0, 0.0 and true are what a CSound writes when those
    // fields are left unset.
    CStream expected;
    expected.WriteInt(800);
    expected.WriteInt(0);
    expected.WriteString(".wav");
    expected.WriteString("x.wav");
    expected.WriteBool(false);
    expected.WriteInt(4); // effects right after the flag
    expected.WriteDouble(1.0);
    expected.WriteDouble(0.0);
    expected.WriteBool(true);
    CSound sound;
    sound.kind = 0;
    sound.fileType = ".wav";
    sound.fileName = "x.wav";
    sound.effects = 4;
    CStream written;
    sound.WriteSound(written);
    EXPECT_EQ(written.Bytes(), expected.Bytes());
    expected.Seek(0);
    CSound read;
    ASSERT_TRUE(read.ReadSound(expected));
    EXPECT_EQ(read.effects, 4);
    EXPECT_TRUE(read.data.empty());
}

TEST(Sound, WrongVersionIsRejected) {
    CStream s;
    // Only the version int is present, and 710 is refused.
    s.WriteInt(710);
    s.Seek(0);
    CSound sound;
    EXPECT_FALSE(sound.ReadSound(s));
}

TEST(Sound, SafeFileType) {
    struct Case {
        const char* stored;
        const char* safe;
    };
    // In these cases a type survives when it is a dot followed by one to eight letters or digits.
    // A longer type, a bare dot, a missing dot, path separators, a second dot, a space or a byte
    // above 127 each give an empty string.
    const Case cases[] = {
        {".wav", ".wav"}, {".MP3", ".MP3"}, {".abcdefgh", ".abcdefgh"},  {".abcdefghi", ""}, {"", ""},
        {".", ""},        {"wav", ""},      {".wav\\..\\..\\x.exe", ""}, {".w/v", ""},       {"..", ""},
        {".w v", ""},     {".w\xe9v", ""},
    };
    for (const Case& c : cases) {
        CSound sound;
        sound.fileType = c.stored;
        EXPECT_EQ(sound.SafeFileType(), c.safe) << c.stored;
    }
}

CFont SampleFont() {
    CFont f;
    f.fontName = "Liberation Sans";
    f.size = 14;
    f.bold = true;
    f.first = 40;
    f.last = 90;
    f.sheetWidth = 4;
    f.sheetHeight = 3;
    // Twelve bytes, exactly sheetWidth times sheetHeight.
    f.sheet = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255};
    // glyphs is indexed by character code, so 'A' is entry 65 and 255 is the last entry; each
    // glyph is six ints.
    f.glyphs['A'] = {1, 0, 3, 3, 4, -1};
    f.glyphs[255] = {0, 1, 2, 2, 2, 0};
    return f;
}

// A font record with the given range, sheet size and sheet block length; every glyph cell
// is (gx, 0, gw, 1).
CStream FontRecord(int version, int first, int last, int w, int h, int blockBytes, int gx = 0, int gw = 1) {
    CStream s;
    s.WriteInt(version);
    s.WriteString("Arial");
    s.WriteInt(12);
    s.WriteBool(false);
    s.WriteBool(true);
    s.WriteInt(first);
    s.WriteInt(last);
    // Every one of the 256 glyph slots gets the same six ints, whatever first and last say.
    for (int i = 0; i < 256; ++i)
        for (int v : {gx, 0, gw, 1, gw, 0}) s.WriteInt(v);
    s.WriteInt(w);
    s.WriteInt(h);
    // The sheet block holds blockBytes bytes of 9, which may be fewer or more than w times h.
    s.WriteRawBlock(std::vector<std::uint8_t>(static_cast<std::size_t>(blockBytes), 9));
    s.Seek(0);
    return s;
}

TEST(Font, RecordRoundTrip) {
    const CFont original = SampleFont();
    CStream bytes;
    original.WriteFont(bytes);
    bytes.WriteInt(42);
    bytes.Seek(0);
    CFont read;
    read.texture = 4;
    ASSERT_TRUE(read.ReadFont(bytes));
    EXPECT_EQ(bytes.ReadInt(), 42);
    EXPECT_EQ(read.fontName, original.fontName);
    EXPECT_EQ(read.size, original.size);
    EXPECT_EQ(read.bold, original.bold);
    EXPECT_EQ(read.italic, original.italic);
    EXPECT_EQ(read.first, original.first);
    EXPECT_EQ(read.last, original.last);
    EXPECT_EQ(read.glyphs, original.glyphs);
    EXPECT_EQ(read.sheetWidth, original.sheetWidth);
    EXPECT_EQ(read.sheetHeight, original.sheetHeight);
    EXPECT_EQ(read.sheet, original.sheet);
    // texture was 4 before the read, and ReadFont resets it to -1.
    EXPECT_EQ(read.texture, -1);
    CStream again;
    read.WriteFont(again);
    again.WriteInt(42);
    EXPECT_EQ(again.Bytes(), bytes.Bytes());
}

TEST(Font, ReadBringsRangeAndCellsIntoBounds) {
    struct Range {
        int first, last, wantFirst, wantLast;
    };
    // First and last are clamped into 0..255, and last is raised to first when it is smaller:
    // 200..100 becomes 200..200, and 300..400 becomes 255..255.
    for (const Range& r : {Range{-5, 300, 0, 255}, Range{32, 128, 32, 128}, Range{200, 100, 200, 200},
                           Range{300, 400, 255, 255}}) {
        CStream s = FontRecord(800, r.first, r.last, 2, 2, 4);
        CFont f;
        ASSERT_TRUE(f.ReadFont(s)) << r.first << ".." << r.last;
        EXPECT_EQ(f.first, r.wantFirst) << r.first << ".." << r.last;
        EXPECT_EQ(f.last, r.wantLast) << r.first << ".." << r.last;
    }

    struct Cell {
        int x, w;
        RGlyph want; // in a 4 x 2 sheet, cells stored as (x, 0, w, 1)
    };
    // The x value is clamped into 0..4, and the width is cut to what remains of the sheet, never
    // below 0. So x 3 with width 5 keeps width 1, x 9 becomes 4 with width 0, and x -2 becomes 0
    // and keeps width 3. The fifth value stays as stored, even -3.
    for (const Cell& c :
         {Cell{1, 2, {1, 0, 2, 1, 2, 0}}, Cell{3, 5, {3, 0, 1, 1, 5, 0}}, Cell{-2, 3, {0, 0, 3, 1, 3, 0}},
          Cell{9, 1, {4, 0, 0, 1, 1, 0}}, Cell{0, -3, {0, 0, 0, 1, -3, 0}}}) {
        CStream s = FontRecord(800, 32, 128, 4, 2, 8, c.x, c.w);
        CFont f;
        ASSERT_TRUE(f.ReadFont(s));
        EXPECT_EQ(f.glyphs[65], c.want) << c.x << "," << c.w;
    }

    // A longer block is fine: the sheet is its first width x height bytes.
    CStream longer = FontRecord(800, 32, 128, 2, 1, 5);
    CFont f;
    ASSERT_TRUE(f.ReadFont(longer));
    EXPECT_EQ(f.sheet, (std::vector<std::uint8_t>{9, 9}));
    // The whole 5-byte block is consumed, even though only 2 of its bytes form the sheet.
    EXPECT_EQ(longer.Remaining(), 0u);
}

TEST(Font, RejectedRecords) {
    struct Case {
        const char* what;
        CStream bytes;
    };
    // A 3 x 2 sheet needs 6 bytes but gets 5, and 16384 x 16384 would need far more than the 4
    // bytes given.
    Case cases[] = {
        {"wrong version", FontRecord(710, 32, 128, 2, 2, 4)},
        {"negative sheet width", FontRecord(800, 32, 128, -2, 2, 4)},
        {"negative sheet height", FontRecord(800, 32, 128, 2, -2, 4)},
        {"sheet wider than the limit", FontRecord(800, 32, 128, 16385, 0, 0)},
        {"short sheet block", FontRecord(800, 32, 128, 3, 2, 5)},
        {"huge sheet, small block", FontRecord(800, 32, 128, 16384, 16384, 4)},
    };
    for (Case& c : cases) {
        CFont f;
        EXPECT_FALSE(f.ReadFont(c.bytes)) << c.what;
    }
}

} // namespace
} // namespace velto
