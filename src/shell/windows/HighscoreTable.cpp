/*
 * Converts highscore entries to and from the registry text form, keeps the table ordered when a
 * score is inserted, and reads or writes all ten ranks under one key per game. Loading decodes
 * each rank on its own, so one bad value falls back to the nobody entry without touching the
 * others.
 */
#include "shell/windows/HighscoreTable.h"

#include <vector>

namespace velto {
namespace {

constexpr std::size_t kHeaderBytes = 16;

// The stored form of the byte at 1-based position i, and back.
std::uint8_t Scramble(std::uint8_t b, std::size_t i, std::int32_t gameId) {
    // The sum is taken in 64 bits so a game id near the int32 limits cannot overflow, and masking
    // with 0xFF yields mod 256 even for a negative sum. E.g. byte 5 at position 2 with game id
    // 300: 307 & 0xFF = 51.
    return static_cast<std::uint8_t>((static_cast<std::int64_t>(b) + static_cast<std::int64_t>(i) + gameId) &
                                     0xFF);
}
std::uint8_t Unscramble(std::uint8_t b, std::size_t i, std::int32_t gameId) {
    return static_cast<std::uint8_t>((static_cast<std::int64_t>(b) - static_cast<std::int64_t>(i) - gameId) &
                                     0xFF);
}

std::string ValueName(int rank) {
    return "Rank" + std::to_string(rank);
}

} // namespace

std::string EncodeHighscore(const HighscoreEntry& entry, std::int32_t gameId) {
    std::vector<std::uint8_t> bytes(kHeaderBytes, 0);
    // The cast keeps a negative score's two's complement bytes.
    const auto score = static_cast<std::uint32_t>(entry.score);
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(score >> (8 * k));
    bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = Scramble(bytes[i], i + 1, gameId);
        out += static_cast<char>('A' + (b >> 4));
        out += static_cast<char>('A' + (b & 15));
    }
    return out;
}

std::optional<HighscoreEntry> DecodeHighscore(std::string_view value, std::int32_t gameId) {
    // The length check guarantees the 16 header bytes, so reading the score and skipping the
    // header below stay in range.
    if (value.size() % 2 != 0 || value.size() < kHeaderBytes * 2) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(value.size() / 2);
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const int hi = value[i] - 'A', lo = value[i + 1] - 'A';
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return std::nullopt;
        // bytes.size() + 1 is the 1-based position of the byte being added, matching the i + 1
        // used when encoding.
        bytes.push_back(Unscramble(static_cast<std::uint8_t>(hi * 16 + lo), bytes.size() + 1, gameId));
    }
    std::uint32_t score = 0;
    for (int k = 0; k < 4; ++k)
        score |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(k)]) << (8 * k);
    HighscoreEntry entry;
    entry.score = static_cast<std::int32_t>(score);
    entry.name.assign(bytes.begin() + kHeaderBytes, bytes.end());
    return entry;
}

int InsertHighscore(HighscoreRanks& ranks, const HighscoreEntry& entry) {
    // E.g. scores 50, 40, 40, 30: a new 40 passes the equal scores and takes rank 4. The shift
    // runs from the bottom up so no entry is overwritten before it moves.
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        if (ranks[r].score >= entry.score) continue;
        for (std::size_t k = ranks.size() - 1; k > r; --k) ranks[k] = std::move(ranks[k - 1]);
        ranks[r] = entry;
        return static_cast<int>(r) + 1;
    }
    return 0;
}

std::string HighscoreKey(std::int32_t gameId) {
    return "\\Software\\Velto\\Scores\\" + std::to_string(gameId);
}

HighscoreRanks LoadHighscores(const RegistryStore& store, std::int32_t gameId, std::string_view nobody) {
    HighscoreRanks ranks;
    const std::string key = HighscoreKey(gameId);
    for (int r = 1; r <= kHighscoreRanks; ++r) {
        HighscoreEntry& e = ranks[static_cast<std::size_t>(r - 1)];
        const auto value = store.Read(RegistryRoot::CurrentUser, key, ValueName(r));
        std::optional<HighscoreEntry> decoded;
        if (value && value->type == RegistryValue::Type::String)
            decoded = DecodeHighscore(value->data, gameId);
        e = decoded ? *decoded : HighscoreEntry{std::string(nobody), 0};
    }
    return ranks;
}

bool SaveHighscores(RegistryStore& store, std::int32_t gameId, const HighscoreRanks& ranks) {
    const std::string key = HighscoreKey(gameId);
    bool ok = true;
    for (int r = 1; r <= kHighscoreRanks; ++r) {
        const RegistryValue value{RegistryValue::Type::String,
                                  EncodeHighscore(ranks[static_cast<std::size_t>(r - 1)], gameId)};
        // Writing goes on after a failure so the remaining ranks are still saved; the result is
        // false if any write failed.
        ok = store.Write(RegistryRoot::CurrentUser, key, ValueName(r), value) && ok;
    }
    return ok;
}

} // namespace velto
