/*
 * Draws integers below n from the linear congruential seed and holds the single process-wide
 * generator that GameRandom hands out.
 */
#include "script/Random.h"

#include <cmath>

namespace velto {

double RandomGenerator::NextBelow(double n) {
    Advance();
    constexpr double kTwoTo32 = 4294967296.0;
    // NaN fails n >= 1.0, so it also returns 0.
    if (!(n >= 1.0) || !std::isfinite(n)) return 0.0;
    if (n <= kTwoTo32) {
        // n * seed < 2^64 here, so the product is exact.
        const auto whole = static_cast<std::uint64_t>(n);
        return static_cast<double>((whole * m_seed) >> 32);
    }
    return std::floor(n * (m_seed / kTwoTo32));
}

RandomGenerator& GameRandom() {
    static RandomGenerator generator;
    return generator;
}

} // namespace velto
