// Damaged game files given to velto-run: each shows its exact messages and ends with status 1.

#include "common/Messages.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace velto {
namespace {

using fixture::GetInt;
using fixture::PutInt;

// Offsets in the decoded body of the minimal game: 28 bytes of filler count, reserved flag,
// game id and GUID, then the sections; every list before the rooms is empty (8 bytes).
constexpr std::size_t kPackagesAt = 28;
// Each empty list takes 8 bytes, so sounds start three lists after the packages and rooms eleven
// lists after them. The ASSERTs in the test confirm these offsets on the minimal game.
constexpr std::size_t kSoundsAt = kPackagesAt + 8 * 3;
constexpr std::size_t kRoomsAt = kPackagesAt + 8 * 11;

// Keeps the header and the decoded body apart, so a case can edit one of them and rebuild the file
// with FromParts.
struct Parts {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> body;
};

Parts MinimalParts() {
    const CGameData game = fixture::MinimalGame();
    return {fixture::HeaderBytes(game), fixture::BodyBytes(game)};
}

std::vector<std::uint8_t> FromParts(const Parts& p) {
    return fixture::GameFileFromParts(p.header, p.body);
}

// The file as far as the first field after the scrambled body's filler counts (c1).
std::vector<std::uint8_t> WithScrambleCounts(std::int32_t c1, std::int32_t c2, std::int32_t n) {
    const Parts p = MinimalParts();
    std::vector<std::uint8_t> bytes = FromParts(p);
    // at is the end of the header, counted from the fixture data position: 4 bytes, then the
    // header bytes. Everything after it is cut and written again.
    const std::size_t at = fixture::kFixtureDataPosition + 4 + p.header.size();
    // The writer's fillers come first; rebuild the scrambled part with the given counts.
    bytes.resize(at);
    CStream s(std::move(bytes));
    s.Seek(at);
    // The rewritten tail is c1, c2, the 256 bytes 0..255, the body length n and the unchanged
    // body, so a case damages only these counts.
    s.WriteInt(c1);
    s.WriteInt(c2);
    for (int i = 0; i < 256; ++i) s.WriteByte(static_cast<std::uint8_t>(i));
    s.WriteInt(n);
    s.WriteBytes(p.body.data(), p.body.size());
    return s.TakeBytes();
}

struct BrokenCase {
    const char* what;
    std::function<std::vector<std::uint8_t>()> make;
    std::vector<std::string_view> messages;
};

TEST(BrokenGameFiles, ShowTheirMessageAndEndWithStatusOne) {
    // Each case writes a file and runs velto-run headless for one step on it. The case expects
    // stderr to be exactly its messages, each prefixed with the file's base name, and status 1.
    // When no message is listed, it expects empty stderr and status 0.
    const std::vector<BrokenCase> cases = {
        {"no marker", [] { return std::vector<std::uint8_t>(800000, 0); }, {msg::kNotValidGameFile}},
        {"marker cut by the end of the file",
         [] {
             auto bytes = FromParts(MinimalParts());
             // Cutting 3 bytes after the data position leaves the marker incomplete, which is
             // reported like having no marker.
             bytes.resize(fixture::kFixtureDataPosition + 3);
             return bytes;
         },
         {msg::kNotValidGameFile}},
        {"header version",
         [] {
             Parts p = MinimalParts();
             PutInt(p.header, 0, 810);
             return FromParts(p);
         },
         {msg::kWrongVersion}},
        {"settings version",
         [] {
             Parts p = MinimalParts();
             PutInt(p.header, 8, 799);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"negative filler count", [] { return WithScrambleCounts(-1, 0, 0); }, {msg::kCorrupted}},
        {"filler count beyond the file", [] { return WithScrambleCounts(1 << 28, 0, 0); }, {msg::kCorrupted}},
        {"negative body length", [] { return WithScrambleCounts(0, 0, -8); }, {msg::kCorrupted}},
        {"body length beyond the file", [] { return WithScrambleCounts(0, 0, 1 << 29); }, {msg::kCorrupted}},
        {"negative body filler count",
         [] {
             Parts p = MinimalParts();
             PutInt(p.body, 0, -3);
             return FromParts(p);
         },
         {msg::kCorrupted}},
        {"section version",
         [] {
             Parts p = MinimalParts();
             PutInt(p.body, kSoundsAt, 799);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"negative list count",
         [] {
             Parts p = MinimalParts();
             // The count follows the sounds section's leading field. Both -1 and 2^24 are refused
             // as resource-data errors.
             PutInt(p.body, kSoundsAt + 4, -1);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"list count beyond the data",
         [] {
             Parts p = MinimalParts();
             PutInt(p.body, kSoundsAt + 4, 1 << 24);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"room order count 0",
         [] {
             Parts p = MinimalParts();
             // The body ends with the room order's count and its single entry. Dropping the entry
             // and setting the count to 0 leaves an empty order.
             p.body.resize(p.body.size() - 4);
             PutInt(p.body, p.body.size() - 4, 0);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"first room of the order is no room",
         [] {
             Parts p = MinimalParts();
             // The minimal game has one room, so an order entry of 1 names no room.
             PutInt(p.body, p.body.size() - 4, 1);
             return FromParts(p);
         },
         {msg::kResourceData}},
        {"extension package version",
         [] {
             Parts p = MinimalParts();
             PutInt(p.body, kPackagesAt, 699);
             return FromParts(p);
         },
         {msg::kExtensionLoad, msg::kResourceData}},
        {"truncated compressed block",
         [] {
             CGameData game = fixture::MinimalGame();
             // 5000 varying bytes enlarge the header, so cutting 100 bytes before its end lands
             // inside the compressed block.
             game.d3dxLibrary.assign(5000, 0);
             for (std::size_t i = 0; i < game.d3dxLibrary.size(); ++i)
                 game.d3dxLibrary[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
             auto bytes = fixture::GameFile(game);
             bytes.resize(fixture::kFixtureDataPosition + fixture::HeaderBytes(game).size() - 100);
             return bytes;
         },
         {msg::kCorrupted}},
        {"damaged compressed block",
         [] {
             Parts p = MinimalParts();
             p.body.at(kRoomsAt + 12) = 0; // the zlib header of the room's block
             return FromParts(p);
         },
         {msg::kCorrupted}},
        {"D3DX name with a folder",
         [] {
             // The D3DX name must be the bare expected file name. A folder part or another name
             // fails initialisation, while a change of letter case alone loads with no message.
             CGameData game = fixture::MinimalGame();
             game.d3dxName = "..\\D3DX8.dll";
             return fixture::GameFile(game);
         },
         {msg::kD3dxInit}},
        {"D3DX under another name",
         [] {
             CGameData game = fixture::MinimalGame();
             game.d3dxName = "helper.dll";
             return fixture::GameFile(game);
         },
         {msg::kD3dxInit}},
        {"D3DX name in other letter case loads",
         [] {
             CGameData game = fixture::MinimalGame();
             game.d3dxName = "d3dx8.DLL";
             return fixture::GameFile(game);
         },
         {}},
    };

    // The minimal game's layout is what the offsets above assume.
    const Parts p = MinimalParts();
    ASSERT_EQ(GetInt(p.body, kPackagesAt), 700);
    ASSERT_EQ(GetInt(p.body, kSoundsAt), 800);
    ASSERT_EQ(GetInt(p.body, kRoomsAt), 800);
    ASSERT_EQ(GetInt(p.body, kRoomsAt + 4), 1);
    // Header offset 8 is the field the settings-version case overwrites.
    ASSERT_EQ(GetInt(p.header, 8), 800);

    testing::TempFolder folder;
    for (const BrokenCase& c : cases) {
        // Every case reuses this one path, which is why every message prefix is "broken". The
        // folder also serves as the run's TMPDIR.
        const std::string game = folder / "broken.exe";
        testing::WriteFile(game, c.make());
        const auto r = testing::RunProgram(VELTO_RUN_PATH, {"--headless", "--fast", "--steps", "1", game}, {},
                                           {{"TMPDIR", folder.Path()}});
        std::string expected;
        for (const std::string_view m : c.messages) expected += "broken: " + std::string(m) + "\n";
        EXPECT_EQ(r.err, expected) << c.what;
        EXPECT_EQ(r.status, c.messages.empty() ? 0 : 1) << c.what;
    }
}

// The missing file is reported with its base name on stderr, and --info writes nothing to stdout.
TEST(BrokenGameFiles, MissingFileCannotBeRead) {
    testing::TempFolder folder;
    const auto r = testing::RunProgram(VELTO_RUN_PATH, {"--info", folder / "absent.exe"});
    EXPECT_EQ(r.err, "absent: " + std::string(msg::kCannotReadGameFile) + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

} // namespace
} // namespace velto
