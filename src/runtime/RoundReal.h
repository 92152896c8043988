#pragma once
// Rounding a real to a whole real, ties to even (2.5 becomes 2), for coordinates and angles
// that stay reals.

#include "script/Rounding.h"

namespace velto {

// A real beyond 64 bits is whole already and stays as it is; NaN stays NaN.
inline double RoundReal(double v) {
    std::int64_t n;
    return RoundToInt64(v, n) ? static_cast<double>(n) : v;
}

} // namespace velto
