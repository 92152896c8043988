#pragma once
// Built-in functions: the keyboard (checks, the key map, synthesised keys, Num Lock), the
// mouse buttons and wheel, the joysticks, and clearing and waiting for input.

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> InputFunctionRows();

} // namespace velto
