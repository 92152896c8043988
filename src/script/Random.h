#pragma once
// The game's random generator: one 32-bit seed, advanced as seed * 134775813 + 1 (mod 2^32).
// The game's random functions and the runner's own random choices (shuffles, random moves,
// particles) all draw from the one process-wide instance, so a fixed seed replays a whole run.

#include <cstdint>

namespace velto {

class RandomGenerator {
public:
    std::uint32_t Seed() const { return m_seed; }
    void SetSeed(std::uint32_t seed) { m_seed = seed; }

    // Advances the seed and returns seed / 2^32, a real in [0, 1).
    double NextReal() {
        Advance();
        return m_seed / 4294967296.0;
    }

    // Advances the seed and returns an integer in 0 .. n - 1 for n >= 1: the high 32 bits of
    // n * seed for n up to 2^32, floor(n * u) above that (where the product would lose its
    // top bits). Non-finite n and n below 1 give 0, still after one draw.
    double NextBelow(double n);

private:
    void Advance() { m_seed = m_seed * 134775813u + 1u; }

    std::uint32_t m_seed = 0;
};

// The process-wide generator.
RandomGenerator& GameRandom();

} // namespace velto
