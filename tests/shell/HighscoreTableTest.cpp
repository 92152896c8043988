// The highscore table: its stored encoding, malformed values, the insertion rule and the
// table window.

#include "RecordingPainter.h"
#include "support/TestFiles.h"

#include "shell/windows/HighscoreTable.h"
#include "shell/windows/HighscoreWindow.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Each case is encoded and decoded, and the extremes check that both directions round-trip across
// score and id limits.
TEST(HighscoreEncoding, StoredStringsRoundTrip) {
    struct Case {
        HighscoreEntry entry;
        std::int32_t gameId;
        std::string stored;
    };
    // Computed by hand: byte i (from 1) is stored as (byte + i + game id) mod 256, as the
    // letters 'A' + high nibble, 'A' + low nibble.
    const Case cases[] = {
        {{"A", 1}, 0, "ACACADAEAFAGAHAIAJAKALAMANAOAPBAFC"},
        {{"", -1}, 300, "CMCNCOCPDBDCDDDEDFDGDHDIDJDKDLDM"},
        {{"", 258}, 0, "ADADADAEAFAGAHAIAJAKALAMANAOAPBA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeHighscore(c.entry, c.gameId), c.stored) << c.entry.score;
        EXPECT_EQ(DecodeHighscore(c.stored, c.gameId), c.entry) << c.stored;
    }
    const HighscoreEntry extremes[] = {{"x", INT32_MIN}, {"\xff\x01name with spaces", INT32_MAX}};
    for (const HighscoreEntry& e : extremes)
        for (std::int32_t id : {0, 1, 255, -7, INT32_MAX})
            EXPECT_EQ(DecodeHighscore(EncodeHighscore(e, id), id), e);
}

TEST(HighscoreEncoding, MalformedValuesReadAsAbsent) {
    const std::string good = EncodeHighscore({"ok", 5}, 9);
    // "Q" (past 'A' + 15), "a" and "@" each put a letter outside the nibble range in the first
    // position.
    const std::string malformed[] = {
        "",
        good.substr(0, 30), // fewer than 16 bytes
        good + "A",         // odd length
        "Q" + good.substr(1),
        "a" + good.substr(1),
        "@" + good.substr(1),
    };
    for (const std::string& v : malformed) EXPECT_FALSE(DecodeHighscore(v, 9)) << v;
}

// Fills only the first ranks, with names "p1", "p2" and so on; the remaining entries keep their
// default value.
HighscoreRanks Scores(std::initializer_list<std::int32_t> scores) {
    HighscoreRanks r;
    std::size_t i = 0;
    for (std::int32_t s : scores) {
        r[i] = {"p" + std::to_string(i + 1), s};
        ++i;
    }
    return r;
}

TEST(HighscoreInsertion, PlacesBeforeTheFirstLowerScore) {
    struct Case {
        std::int32_t score;
        int rank;
    };
    // A score equal to existing ones goes after them, so 90 lands at rank 4 after both 90s. 1
    // lands at rank 5 after the 50, while 0 and -5 get rank 0, which means they are not placed.
    const Case cases[] = {{101, 1}, {90, 4}, {91, 2}, {1, 5}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        HighscoreRanks ranks = Scores({100, 90, 90, 50});
        EXPECT_EQ(InsertHighscore(ranks, {"new", c.score}), c.rank) << c.score;
        if (c.rank == 0) continue;
        EXPECT_EQ(ranks[static_cast<std::size_t>(c.rank - 1)], (HighscoreEntry{"new", c.score}));
    }
    // A full table drops its last rank.
    HighscoreRanks full = Scores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    // 5 goes after the existing 5 at index 5, so it takes rank 7. The old last entry, 1, falls
    // off, which leaves 2 at index 9.
    EXPECT_EQ(InsertHighscore(full, {"n", 5}), 7);
    EXPECT_EQ(full[6], (HighscoreEntry{"n", 5}));
    EXPECT_EQ(full[9].score, 2);
    // A score equal to the last entry of a full table does not enter it.
    EXPECT_EQ(InsertHighscore(full, {"n", 2}), 0);
}

TEST(HighscoreStore, RanksSurviveInTheStoreAndDamageReadsAsAbsent) {
    velto::testing::TempFolder dir;
    RegistryStore store(dir / "registry");
    // A store with nothing saved gives every rank the placeholder name and score 0.
    HighscoreRanks ranks = LoadHighscores(store, 77, "<nobody>");
    for (const HighscoreEntry& e : ranks) EXPECT_EQ(e, (HighscoreEntry{"<nobody>", 0}));
    ranks[0] = {"ann", 30};
    ranks[1] = {"bob", -2};
    ASSERT_TRUE(SaveHighscores(store, 77, ranks));
    EXPECT_EQ(LoadHighscores(store, 77, "-"), ranks);
    const auto stored = store.Read(RegistryRoot::CurrentUser, "\\Software\\Velto\\Scores\\77", "Rank1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, EncodeHighscore({"ann", 30}, 77));

    // An undecodable string and a Binary-typed value both read as absent, so those ranks fall back
    // to "-" and 0, while rank 3 is unaffected.
    store.Write(RegistryRoot::CurrentUser, HighscoreKey(77), "Rank1", {RegistryValue::Type::String, "ZZ"});
    store.Write(RegistryRoot::CurrentUser, HighscoreKey(77), "Rank2",
                {RegistryValue::Type::Binary, "12345678"});
    const HighscoreRanks damaged = LoadHighscores(store, 77, "-");
    EXPECT_EQ(damaged[0], (HighscoreEntry{"-", 0}));
    EXPECT_EQ(damaged[1], (HighscoreEntry{"-", 0}));
    EXPECT_EQ(damaged[2], ranks[2]);
}

TEST(HighscoreWindow, TypesTheNewNameAndShowsTheTable) {
    HighscoreSettings settings;
    HighscoreRanks ranks = Scores({50, 40});
    for (std::size_t i = 2; i < ranks.size(); ++i) ranks[i] = {settings.nobody, 0};
    // Rank 2 is 1-based: 45 goes between 50 and 40.
    const int rank = InsertHighscore(ranks, {"", 45});
    ASSERT_EQ(rank, 2);
    // The callback turns codes from 128 up into "?".
    HighscoreWindow window(settings, ranks, rank, nullptr, [](std::int32_t c) {
        return c < 128 ? std::string(1, static_cast<char>(c)) : "?";
    });
    const WindowRect r = window.Placement(640, 480);
    EXPECT_EQ(r.x, (640 - r.width) / 2);
    for (std::int32_t c : {std::int32_t{'J'}, std::int32_t{'o'}, std::int32_t{'x'}, 0x416, 7})
        window.Input({InputKind::Character, c});
    window.Input({InputKind::KeyDown, kVkBackspace});
    window.Input({InputKind::KeyDown, kVkBackspace});
    EXPECT_EQ(window.Name(), "Jo");
    EXPECT_FALSE(window.Finished());

    RecordingPainter painter;
    window.Paint(painter);
    // While the name is being typed it is drawn with a trailing "|" in newColor; the other rows
    // use otherColor.
    const RecordingPainter::Text* entry = painter.Find("Jo|");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->font.color, settings.newColor);
    EXPECT_EQ(entry->font.name, "Times New Roman");
    EXPECT_EQ(entry->font.size, 12);
    const RecordingPainter::Text* other = painter.Find("p1");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->font.color, settings.otherColor);
    EXPECT_LT(other->y, entry->y);
    // Scores end at the right margin.
    const RecordingPainter::Text* score = painter.Find("45");
    ASSERT_TRUE(score);
    // For a window of width w, the "45" text must start at w - 46.
    EXPECT_EQ(score->x + 20, r.width - 2 - 24);
    EXPECT_TRUE(painter.Find("<nobody>"));
    EXPECT_TRUE(painter.Find("press <Escape> to close"));
    EXPECT_TRUE(painter.Find("Top Ten Players"));

    window.Input({InputKind::KeyDown, kVkEnter});
    EXPECT_TRUE(window.Finished());
}

TEST(HighscoreWindow, ReadOnlyTableIgnoresTyping) {
    // A rank of 0 means no new entry, so typed characters are ignored and only a close request
    // ends the window.
    HighscoreWindow window(HighscoreSettings{}, Scores({1}), 0, nullptr,
                           [](std::int32_t c) { return std::string(1, static_cast<char>(c)); });
    window.Input({InputKind::Character, 'a'});
    EXPECT_EQ(window.Name(), "");
    window.CloseRequested();
    EXPECT_TRUE(window.Finished());
}

} // namespace
} // namespace velto::test
