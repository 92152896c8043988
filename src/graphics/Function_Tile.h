#pragma once
// Built-in functions: the tiles of the current room (tile_get_x .. tile_layer_depth).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> TileFunctionRows();

} // namespace velto
