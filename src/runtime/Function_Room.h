#pragma once
// Built-in functions: room changes, game end and restart, and sleep (room_goto .. game_restart, sleep).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> RoomFunctionRows();

} // namespace velto
