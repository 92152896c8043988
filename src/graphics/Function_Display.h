#pragma once
// Built-in functions: the desktop, the game window, its region and mouse mapping, frames and
// screen saving (display_get_width .. draw_getpixel).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> DisplayFunctionRows();

} // namespace velto
