#pragma once
// Built-in variables that describe the game as a whole and need no room or instance: score,
// lives and health, the game's identity and directories, the clock, and the error state.
// Each group is a table of rows in registration order; the top-level list (BuiltinUnits)
// registers the groups between those of the runtime so that every variable gets its index.

#include "script/VariableTable.h"

#include <cstdint>
#include <span>

namespace velto {

// The game-wide values behind `score`, `lives` and `health`.
struct GameValues {
    std::int32_t score = 0;
    std::int32_t lives = -1;
    double health = 100;
};

// score, lives, health, game_id, working_directory, temp_directory, program_directory.
std::span<const BuiltinVariableRow> GameValueVariableRows();
// current_time, current_year, current_month, current_day, current_weekday, current_hour,
// current_minute, current_second.
std::span<const BuiltinVariableRow> ClockVariableRows();
// secure_mode, debug_mode, error_occurred, error_last, velto_version.
std::span<const BuiltinVariableRow> RunnerStateVariableRows();

} // namespace velto
