#pragma once
// The two forms of a built game: a plain game file that velto-run plays, and a bundle that
// is a copy of velto-run with the game data appended, which plays itself.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velto {

// A short shell stub, zeros up to the first marker position (697344), then the data (which
// begins with the marker).
std::vector<std::uint8_t> MakeGameFile(std::span<const std::uint8_t> data);

// The runner, zeros up to the first marker position 697344 + k * 10000 at or after its end,
// then the data. The runner finds its data by looking at those positions in turn, so none
// before the data may hold the marker; false, with a message in error, when one does.
bool MakeBundle(std::span<const std::uint8_t> runner, std::span<const std::uint8_t> data,
                std::vector<std::uint8_t>& bundle, std::string& error);

} // namespace velto
