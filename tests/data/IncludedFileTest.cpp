/*
 * Tests how CDataFile reads and writes an included-file record, using streams built by hand. Each
 * combination of the held and has-data flags is read, checked field by field and written back byte
 * for byte. A record of another version must be refused.
 */
#include "data/IncludedFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace velto {
namespace {

// An included-file record; the data block is laid out only when asked for.
CStream Stored(int version, bool held, bool hasData, bool withBlock) {
    CStream s;
    s.WriteInt(version);
    s.WriteString("levels\\one.txt");
    s.WriteString("C:\\work\\one.txt");
    s.WriteBool(held);
    s.WriteInt(3);
    s.WriteBool(hasData);
    // The block is laid out only when asked for; since every combination below is read to the last
    // byte, the reader expects the block exactly when both flags are set.
    if (withBlock) s.WriteRawBlock(std::vector<std::uint8_t>{'a', 'b', 'c'});
    s.WriteInt(3);
    s.WriteString("C:\\out");
    s.WriteBool(true);
    s.WriteBool(false);
    s.WriteBool(false);
    s.Seek(0);
    return s;
}

TEST(IncludedFile, DataBlockOnlyWhenHeldAndHasData) {
    struct Case {
        bool held, hasData;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        // Only held together with hasData stores the three data bytes; in the other three cases
        // data reads back empty.
        const bool block = c.held && c.hasData;
        CStream in = Stored(800, c.held, c.hasData, block);
        CDataFile f;
        ASSERT_TRUE(f.ReadDataFile(in));
        EXPECT_FALSE(in.err());
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(f.name, "levels\\one.txt");
        EXPECT_EQ(f.sourcePath, "C:\\work\\one.txt");
        EXPECT_EQ(f.held, c.held);
        EXPECT_EQ(f.size, 3);
        EXPECT_EQ(f.hasData, c.hasData);
        EXPECT_EQ(f.data, (block ? std::vector<std::uint8_t>{'a', 'b', 'c'} : std::vector<std::uint8_t>{}));
        EXPECT_EQ(f.exportKind, 3);
        EXPECT_EQ(f.folder, "C:\\out");
        EXPECT_TRUE(f.overwrite);
        EXPECT_FALSE(f.freeAfterExport);
        EXPECT_FALSE(f.removeAtEnd);
        CStream out;
        f.WriteDataFile(out);
        // The rewrite equals the input, so the writer also leaves the block out unless both flags
        // are set.
        EXPECT_EQ(out.Bytes(), in.Bytes());
    }
}

TEST(IncludedFile, WrongVersionIsRejected) {
    // Version 700 is refused, while the 800 used above is accepted.
    CStream in = Stored(700, true, true, true);
    CDataFile f;
    EXPECT_FALSE(f.ReadDataFile(in));
}

} // namespace
} // namespace velto
