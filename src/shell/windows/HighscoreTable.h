#pragma once
// The top-ten highscore table: its entries, the rule that inserts a new score, how each rank
// is kept in the registry store, and the settings the table window is shown with.
//
// Each rank is the string value "Rank1" .. "Rank10" of the key "\Software\Velto\Scores\"
// followed by the game id. The value encodes a byte list: the score as a 32-bit two's
// complement number in bytes 1-4 (least significant first), bytes 5-16 zero, the name's
// bytes from byte 17 on. Every byte at 1-based position i is stored as
// (byte + i + game id) mod 256, written as two letters 'A' + high four bits, 'A' + low four
// bits. Since the registry can be edited by hand, a value that does not decode (odd length,
// a letter outside A..P, fewer than 16 bytes) reads as an absent rank.

#include "shell/RegistryStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

inline constexpr int kHighscoreRanks = 10;
// Names typed into the table are cut at this many bytes.
inline constexpr std::size_t kMaxHighscoreName = 255;

struct HighscoreEntry {
    std::string name;
    std::int32_t score = 0;
    bool operator==(const HighscoreEntry&) const = default;
};

// Rank 1 (best) at index 0.
using HighscoreRanks = std::array<HighscoreEntry, kHighscoreRanks>;

std::string EncodeHighscore(const HighscoreEntry& entry, std::int32_t gameId);
std::optional<HighscoreEntry> DecodeHighscore(std::string_view value, std::int32_t gameId);

// Places the entry before the first rank with a lower score (so after equal scores), moving
// the ranks below down and dropping rank 10. Returns the rank it took, 1..10, or 0 when it
// beats none.
int InsertHighscore(HighscoreRanks& ranks, const HighscoreEntry& entry);

std::string HighscoreKey(std::int32_t gameId);
// Absent and malformed ranks read as (nobody, 0).
HighscoreRanks LoadHighscores(const RegistryStore& store, std::int32_t gameId, std::string_view nobody);
bool SaveHighscores(RegistryStore& store, std::int32_t gameId, const HighscoreRanks& ranks);

// How the table is shown (highscore_set_* and highscore_show_ext).
struct HighscoreSettings {
    int background = -1; // background resource, -1 none
    bool border = true;
    std::int32_t backColor = 0xF0FBFF;
    std::int32_t newColor = 255;
    std::int32_t otherColor = 0;
    std::string font = "Times New Roman";
    int size = 12;
    int style = 0; // 0 normal, 1 bold, 2 italic, 3 bold italic
    std::string caption = "Top Ten Players";
    std::string nobody = "<nobody>";
    std::string escape = "press <Escape> to close";
};

} // namespace velto
