#pragma once
// Turning reals into integers, the one rule the whole language uses: round to nearest, ties to
// even (2.5 becomes 2, 3.5 becomes 4), to a 64-bit integer.
//
// A real that is not finite or whose rounded value lies outside the 64-bit range has no
// integer: callers treat it as invalid (an instance specifier matches nothing, an array index
// fails its bounds check, a bitwise operator gives 0). Narrowing a valid 64-bit value to 32
// bits saturates.

#include <cmath>
#include <cstdint>
#include <limits>

namespace velto {

// The rounded value of x; false (out untouched) when x has no 64-bit integer.
inline bool RoundToInt64(double x, std::int64_t& out) {
    // Integral values in the 32-bit range (indexes, ids, counts) need no rounding; the cast
    // is exact there. NaN fails both comparisons and takes the long way.
    if (x >= -2147483648.0 && x <= 2147483647.0) {
        const auto i = static_cast<std::int32_t>(x);
        if (static_cast<double>(i) == x) {
            out = i;
            return true;
        }
    }
    if (!std::isfinite(x)) return false;
    // For |x| >= 2^52 x is already integral; below that x - floor(x) is exact.
    const double f = std::floor(x);
    const double diff = x - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    // 2^63 itself does not fit; -2^63 does.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

inline std::int32_t SaturateToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The smallest 32-bit integer stands for "no integer": it names no instance, object,
// resource or index.
inline constexpr std::int32_t kInvalidInt32 = std::numeric_limits<std::int32_t>::min();

// Rounds and narrows to 32 bits (saturating); kInvalidInt32 when x has no integer.
inline std::int32_t RoundToInt32(double x) {
    std::int64_t v;
    if (!RoundToInt64(x, v)) return kInvalidInt32;
    return SaturateToInt32(v);
}

} // namespace velto
