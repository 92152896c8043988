#pragma once
// Built-in functions: textures of sprites and backgrounds and the texture states
// (sprite_get_texture .. texture_set_priority).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> TextureFunctionRows();

} // namespace velto
