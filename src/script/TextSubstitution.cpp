#include "script/TextSubstitution.h"

#include <array>
#include <cstdint>

namespace velto {

namespace {

struct Permutation {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

// S starts as the identity and is shuffled by a fixed number of pairwise swaps chosen by the
// language's random generator (seed * 134775813 + 1) from a fixed seed. Built at compile time.
constexpr Permutation MakePermutation() {
    Permutation p;
    for (int i = 0; i < 256; ++i) p.forward[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t seed = 20100815u;
    for (int n = 0; n < 1024; ++n) {
        seed = seed * 134775813u + 1u;
        const std::size_t i = (seed >> 8) & 0xFF;
        seed = seed * 134775813u + 1u;
        const std::size_t j = (seed >> 8) & 0xFF;
        const std::uint8_t t = p.forward[i];
        p.forward[i] = p.forward[j];
        p.forward[j] = t;
    }
    for (std::size_t i = 0; i < 256; ++i) p.inverse[p.forward[i]] = static_cast<std::uint8_t>(i);
    return p;
}

constexpr Permutation kPermutation = MakePermutation();

std::string Map(std::string_view in, const std::array<std::uint8_t, 256>& table) {
    std::string out(in.size(), '\0');
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = static_cast<char>(table[static_cast<std::uint8_t>(in[i])]);
    }
    return out;
}

} // namespace

std::string SubstituteText(std::string_view text) {
    return Map(text, kPermutation.forward);
}
std::string RestoreText(std::string_view stored) {
    return Map(stored, kPermutation.inverse);
}

} // namespace velto
