#pragma once
// Built-in functions: the game information and the highscore table (show_info .. draw_highscore).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> HighscoreFunctionRows();

} // namespace velto
