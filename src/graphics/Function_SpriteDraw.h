#pragma once
// Built-in functions: drawing sprites and backgrounds (draw_sprite .. draw_background_tiled_ext).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> SpriteDrawFunctionRows();

} // namespace velto
