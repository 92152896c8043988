#include "data/Extension.h"

#include <utility>

namespace velto {

// The table is a shuffle of the identity driven by a 32-bit linear congruential generator,
// so that the builder and the runner derive the same table from the same seed:
//
//   t[k] = k for k = 0..255; state = seed
//   for i = 255 down to 1:
//       state = state * 134775813 + 1            (mod 2^32)
//       j = (state * (i + 1)) >> 32              (an unsigned 64-bit product; 0 <= j <= i)
//       exchange t[i] and t[j]
//
// Each step exchanges two entries, so the result is always a permutation of 0..255.
std::array<std::uint8_t, 256> ExtensionSubstitutionTable(std::uint32_t seed) {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<std::uint8_t>(k);
    std::uint32_t state = seed;
    for (std::uint32_t i = 255; i >= 1; --i) {
        state = state * 134775813u + 1u;
        const auto j = static_cast<std::size_t>((std::uint64_t{state} * (i + 1)) >> 32);
        std::swap(t[i], t[j]);
    }
    return t;
}

// The first byte after the seed is stored as it is; every later byte goes through the table.
void EncodeExtensionFileData(std::span<std::uint8_t> bytes, std::uint32_t seed) {
    const std::array<std::uint8_t, 256> t = ExtensionSubstitutionTable(seed);
    for (std::size_t i = 1; i < bytes.size(); ++i) bytes[i] = t[bytes[i]];
}

void DecodeExtensionFileData(std::span<std::uint8_t> bytes, std::uint32_t seed) {
    const std::array<std::uint8_t, 256> t = ExtensionSubstitutionTable(seed);
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t k = 0; k < t.size(); ++k) inverse[t[k]] = static_cast<std::uint8_t>(k);
    for (std::size_t i = 1; i < bytes.size(); ++i) bytes[i] = inverse[bytes[i]];
}

} // namespace velto
