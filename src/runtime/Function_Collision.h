#pragma once
// Built-in functions: collision tests against points, rectangles, ellipses and lines (collision_point .. collision_line).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> CollisionFunctionRows();

} // namespace velto
