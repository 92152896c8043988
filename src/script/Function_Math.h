#pragma once
// The math unit: type tests, random numbers, arithmetic, trigonometry, aggregates,
// conversions, strings and geometry. Every function reads the real part or the string part
// of its arguments without checking their kinds, so `sqrt("a")` is 0.

#include "script/Functions.h"

#include <span>

namespace velto {

// is_real .. lengthdir_y, in registration order.
std::span<const FunctionRow> MathFunctionRows();

} // namespace velto
