/*
 * Tests for game data: FindGameData locates the data in a file, ReadGameData fills a CGameData
 * while reporting progress and messages through a LoadObserver, and fixture::GameFile writes one
 * back so a read can be checked byte for byte. Further tests cover how action function names
 * resolve, the marker search, the body scrambling pair, and how room order entries are queried and
 * checked on load.
 */
#include "data/GameData.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace velto {
namespace {

using fixture::kFixtureDataPosition;

// Wraps the bytes in a CStream so a test can read a file in one call; the default observer has no
// callbacks set.
LoadResult Read(std::vector<std::uint8_t> bytes, CGameData& game, const LoadObserver& observer = {}) {
    CStream file(std::move(bytes));
    return ReadGameData(file, game, observer);
}

TEST(GameData, WriteReadWriteGivesTheSameBytes) {
    const std::vector<std::uint8_t> bytes = fixture::GameFile(fixture::FullGame());
    CStream file(bytes);
    // The fixture places the data at kFixtureDataPosition; FindGameData returns that offset, or -1
    // when no marker is found.
    EXPECT_EQ(FindGameData(file), static_cast<std::int64_t>(kFixtureDataPosition));

    CGameData game;
    std::vector<std::pair<int, std::string>> progress;
    std::vector<std::string> messages;
    LoadObserver observer;
    observer.progress = [&](int percent, std::string_view text) { progress.emplace_back(percent, text); };
    observer.context.showMessage = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_EQ(ReadGameData(file, game, observer).status, LoadStatus::Ok);
    // Writing the loaded game must give back the very bytes it was read from, so any field lost or
    // changed on read shows up here.
    EXPECT_EQ(fixture::GameFile(game), bytes);
    EXPECT_TRUE(messages.empty());

    // Extension packages report 0 right after "Reading data" at 1; every later step raises the
    // percent.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Reading data"},         {0, "Loading extension packages"},
        {5, "Loading triggers"},     {6, "Loading constants"},
        {7, "Loading sounds"},       {10, "Loading sprites"},
        {23, "Loading backgrounds"}, {30, "Loading paths"},
        {32, "Loading scripts"},     {34, "Loading fonts"},
        {36, "Loading time lines"},  {38, "Loading objects"},
        {40, "Loading rooms"},       {43, "Loading included files"},
        {45, "Loading help"},        {47, "Loading library init code"},
        {49, "Loading room order"}};
    EXPECT_EQ(progress, expected);

    EXPECT_EQ(game.gameId, 4242);
    EXPECT_EQ(game.guid[15], 0xAF);
    // The byte \xE9 is kept as it was stored, not converted to another encoding.
    EXPECT_EQ(game.sprites.Name(0), "spr_h\xE9ro");
    EXPECT_EQ(game.triggers.Name(0), "at_edge");
    // A deleted trigger slot and a missing object slot read back under fixed names, while the
    // object's SlotName stays empty.
    EXPECT_EQ(game.triggers.Name(1), "<Deleted>");
    EXPECT_EQ(game.objects.Name(1), "<undefined>");
    EXPECT_EQ(game.objects.SlotName(1), "");
    EXPECT_EQ(game.lastInstanceId, 100002);
    EXPECT_EQ(game.lastTileId, 1000001);
    EXPECT_EQ(game.help.caption, "About the game");
    EXPECT_EQ(game.libraryInitCodes, std::vector<std::string>{"global.lib_ready = true;"});
    EXPECT_EQ(game.roomOrder, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(game.includedFiles.size(), 1u);
    EXPECT_EQ(game.includedFiles[0]->data, fixture::Bytes("read me"));
}

TEST(GameData, ActionFunctionsResolveToScriptsThenExtensionsThenBuiltIns) {
    CGameData source = fixture::FullGame();
    // A script with the extension function's name takes precedence over it.
    auto shadow = std::make_unique<CScript>();
    // scr_double is script 0, so this shadowing script becomes script 1.
    source.scripts.Append("ext_add", std::move(shadow));
    source.objects.Get(0)
        ->GetOrCreateEvent(ev_create, 0)
        ->actions.push_back(fixture::CallAction("builtin_fn", "0"));
    source.objects.Get(0)
        ->GetOrCreateEvent(ev_create, 0)
        ->actions.push_back(fixture::CallAction("nowhere", "0"));

    CGameData game;
    std::vector<std::string> messages, asked;
    LoadObserver observer;
    observer.context.showMessage = [&](const std::string& text) { messages.push_back(text); };
    observer.context.resolveFunction = [&](const std::string& name) -> std::optional<int> {
        asked.push_back(name);
        if (name == "builtin_fn") return 17;
        return std::nullopt;
    };
    ASSERT_EQ(Read(fixture::GameFile(source), game, observer).status, LoadStatus::Ok);
    const CEvent* create = game.objects.Get(0)->FindEvent(ev_create, 0);
    ASSERT_NE(create, nullptr);
    ASSERT_EQ(create->ActionCount(), 5);
    // Script matches map to kScriptFunctionBase plus the script index.
    EXPECT_EQ(create->actions[1]->functionIndex, kScriptFunctionBase + 0); // scr_double
    EXPECT_EQ(create->actions[2]->functionIndex, kScriptFunctionBase + 1); // the script ext_add
    EXPECT_EQ(create->actions[3]->functionIndex, 17);
    // A name that nothing resolves gets -1 and one "Failed to locate" message; the load still
    // returns Ok.
    EXPECT_EQ(create->actions[4]->functionIndex, -1);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to locate action function nowhere"});
    // A name found among the scripts is never passed to resolveFunction.
    for (const std::string& name : asked) EXPECT_NE(name, "scr_double");

    // Without the shadowing script the extension function is found: its id + 500000.
    CGameData plain;
    ASSERT_EQ(Read(fixture::GameFile(fixture::FullGame()), plain).status, LoadStatus::Ok);
    EXPECT_EQ(plain.objects.Get(0)->FindEvent(ev_create, 0)->actions[2]->functionIndex,
              kExtensionFunctionBase + 3);
}

TEST(GameData, ExtensionIdsBeyondFunctionReferencesStayUnresolved) {
    CGameData source = fixture::FullGame();
    // With an id of INT_MAX, adding it to kExtensionFunctionBase would overflow, so the call stays
    // at -1 and is reported as not found.
    source.packages[0].files[0].functions[0].id = std::numeric_limits<int>::max();
    CGameData game;
    std::vector<std::string> messages;
    LoadObserver observer;
    observer.context.showMessage = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_EQ(Read(fixture::GameFile(source), game, observer).status, LoadStatus::Ok);
    EXPECT_EQ(game.objects.Get(0)->FindEvent(ev_create, 0)->actions[2]->functionIndex, -1);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to locate action function ext_add"});
}

// Only fixed candidate offsets are checked, starting at kFirstMarkerPosition; p0 + 30000 is the
// fourth one, and a marker between candidates or before p0 is not found.
TEST(GameData, MarkerSearch) {
    const std::size_t p0 = kFirstMarkerPosition;
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t markerAt; // SIZE_MAX: no marker
        std::int64_t expected;
    };
    const Case cases[] = {
        {"first candidate", p0 + 4, p0, static_cast<std::int64_t>(p0)},
        {"fourth candidate", p0 + 30004, p0 + 30000, static_cast<std::int64_t>(p0 + 30000)},
        {"between candidates", p0 + 20000, p0 + 4, -1},
        {"before the first candidate", p0 + 4, 1000, -1},
        {"file shorter than the first candidate", 1000, SIZE_MAX, -1},
        {"candidate within three bytes of the end", p0 + 3, SIZE_MAX, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.size, 0);
        if (c.markerAt != SIZE_MAX) fixture::PutInt(bytes, c.markerAt, kGameMarker);
        // Three nonzero bytes go at p0 in a file only p0 + 3 long, so fewer than four bytes remain
        // there and no int can be read.
        if (c.size == p0 + 3)
            std::copy_n(std::vector<std::uint8_t>{0x91, 0xD5, 0x12}.begin(), 3, bytes.begin() + p0);
        EXPECT_EQ(FindGameData(CStream(bytes)), c.expected) << c.what;
    }
}

TEST(GameData, ScrambleAndDescrambleAreInverse) {
    // Sizes on both sides of 256 and an empty body, each with seeds 0, 1 and 12345.
    for (const std::size_t n : {0u, 1u, 2u, 255u, 256u, 257u, 5000u}) {
        std::vector<std::uint8_t> body(n);
        for (std::size_t i = 0; i < n; ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
        for (const std::uint32_t seed : {0u, 1u, 12345u}) {
            CStream s;
            ScrambleBody(s, body, seed);
            // Reading 77 after the body shows that DescrambleBody consumes exactly the scrambled
            // bytes.
            s.WriteInt(77); // what follows the body stays readable
            s.Seek(0);
            CStream decoded = DescrambleBody(s);
            EXPECT_FALSE(s.err());
            EXPECT_EQ(decoded.Bytes(), body) << n << " " << seed;
            EXPECT_EQ(decoded.Position(), 0u);
            EXPECT_EQ(s.ReadInt(), 77);
        }
    }
}

// Each case breaks one count: c1 or c2 negative or 1 << 28, or n negative, larger than the four
// body bytes, or 1 << 30.
TEST(GameData, DescrambleRejectsCountsThatDoNotFit) {
    // c1, c2 and n as stored; the rest is a valid table and four bytes of body.
    struct Case {
        std::int32_t c1, c2, n;
    };
    const Case cases[] = {{-1, 0, 4}, {1 << 28, 0, 4}, {0, -2, 4},     {0, 1 << 28, 4},
                          {0, 0, -1}, {0, 0, 5},       {0, 0, 1 << 30}};
    for (const Case& c : cases) {
        CStream s;
        s.WriteInt(c.c1);
        s.WriteInt(c.c2);
        // An identity table (byte i holds i), so only the counts make the input bad.
        for (int i = 0; i < 256; ++i) s.WriteByte(static_cast<std::uint8_t>(i));
        s.WriteInt(c.n);
        s.WriteInt(0);
        s.Seek(0);
        const CStream decoded = DescrambleBody(s);
        EXPECT_TRUE(s.err()) << c.c1 << " " << c.c2 << " " << c.n;
        // On failure the error flag is set on the source stream and an empty stream is returned.
        EXPECT_EQ(decoded.Size(), 0u);
    }
}

// With order {2, 0, 1}, room 2 has no previous room and room 1 no next one; room 7, which is not
// in the order, gives -1 both ways.
TEST(GameData, RoomOrderQueries) {
    CGameData game;
    game.roomOrder = {2, 0, 1};
    EXPECT_EQ(game.FirstRoom(), 2);
    EXPECT_EQ(game.LastRoom(), 1);
    EXPECT_EQ(game.PreviousRoom(2), -1);
    EXPECT_EQ(game.PreviousRoom(0), 2);
    EXPECT_EQ(game.NextRoom(0), 1);
    EXPECT_EQ(game.NextRoom(1), -1);
    EXPECT_EQ(game.NextRoom(7), -1);
    EXPECT_EQ(game.PreviousRoom(7), -1);
}

TEST(GameData, RoomOrderDropsEntriesThatNameNoRoom) {
    CGameData source = fixture::MinimalGame();
    // Slot 1 is empty and room2 sits at index 2, next to room 0 from the minimal game.
    source.rooms.Append("", nullptr);
    source.rooms.Append("room2", std::make_unique<CRoom>());
    source.roomOrder = {2, 1, 9, -1, 0, 2};
    CGameData game;
    ASSERT_EQ(Read(fixture::GameFile(source), game).status, LoadStatus::Ok);
    // From {2, 1, 9, -1, 0, 2}, the empty slot 1, the out-of-range 9 and the -1 are dropped, and
    // the repeated 2 is kept.
    EXPECT_EQ(game.roomOrder, (std::vector<std::int32_t>{2, 0, 2}));

    source.roomOrder = {1, 0}; // an empty slot cannot start the game
    // A bad entry is dropped when it comes later in the order, but one in first place fails the
    // load with ResourceData.
    EXPECT_EQ(Read(fixture::GameFile(source), game).status, LoadStatus::ResourceData);
}

TEST(GameData, EmptyListsAndEmptyBodyCounts) {
    CGameData game;
    ASSERT_EQ(Read(fixture::GameFile(fixture::MinimalGame()), game).status, LoadStatus::Ok);
    EXPECT_EQ(game.sprites.Count(), 0);
    // The minimal game still has one room, so lists that are empty and lists that are not both
    // read back correctly.
    EXPECT_EQ(game.rooms.Count(), 1);
    EXPECT_TRUE(game.includedFiles.empty());
}

} // namespace
} // namespace velto
