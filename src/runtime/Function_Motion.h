#pragma once
// Built-in functions: speed, direction, snapping, contact and bounce moves, distances and paths (move_random .. path_end).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> MotionFunctionRows();

} // namespace velto
