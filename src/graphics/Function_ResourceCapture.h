#pragma once
// Built-in functions: sprites and backgrounds made from the screen or a surface
// (sprite_create_from_screen .. background_create_from_surface).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> ResourceCaptureFunctionRows();

} // namespace velto
