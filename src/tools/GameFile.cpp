/*
 * Lays out the two built forms of a game. A game file is a shell stub padded with zeros up to the
 * first marker position, followed by the game data. A bundle is the runner padded with zeros up to
 * the next marker position at or after its end, followed by the same data. Before appending,
 * MakeBundle checks every earlier marker position in the padded runner, so the first marker found
 * is the one that opens the data.
 */
#include "tools/GameFile.h"

#include "data/GameData.h"

#include <cstring>
#include <string_view>

namespace velto {
namespace {

// Run as a program, the game file hands itself to velto-run.
constexpr std::string_view kStub = "#!/bin/sh\n"
                                   "# A Velto game file; its game data starts at byte 697344.\n"
                                   "exec velto-run \"$0\" \"$@\"\n";

// Reads four bytes at pos as a little-endian signed 32-bit number.
std::int32_t IntAt(std::span<const std::uint8_t> bytes, std::size_t pos) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[pos + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

} // namespace

std::vector<std::uint8_t> MakeGameFile(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> file(kFirstMarkerPosition, 0);
    std::memcpy(file.data(), kStub.data(), kStub.size());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

bool MakeBundle(std::span<const std::uint8_t> runner, std::span<const std::uint8_t> data,
                std::vector<std::uint8_t>& bundle, std::string& error) {
    std::size_t position = kFirstMarkerPosition;
    while (position < runner.size()) position += kMarkerStep;
    bundle.assign(runner.begin(), runner.end());
    bundle.resize(position, 0);
    for (std::size_t candidate = kFirstMarkerPosition; candidate < position; candidate += kMarkerStep) {
        if (IntAt(bundle, candidate) == kGameMarker) {
            error = "the runner holds the game marker at byte " + std::to_string(candidate) +
                    ", so data appended to it would never be found";
            // On failure the bundle is emptied, so a caller never writes a partial one.
            bundle.clear();
            return false;
        }
    }
    bundle.insert(bundle.end(), data.begin(), data.end());
    return true;
}

} // namespace velto
