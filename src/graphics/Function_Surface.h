#pragma once
// Built-in functions: surfaces (surface_create .. surface_copy_part) and the transitions games
// define (transition_define, transition_exists).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> SurfaceFunctionRows();
std::span<const FunctionRow> TransitionFunctionRows();

} // namespace velto
