#pragma once
// Built-in functions: drawing colour, alpha and blend mode, colour arithmetic, clearing,
// shapes and primitives (draw_set_color .. draw_vertex_texture_color).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> DrawFunctionRows();

} // namespace velto
