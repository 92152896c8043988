#pragma once
// Built-in functions: the game information and the highscore table (show_info .. draw_highscore).

#include "script/Functions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velto {

class CGameData;
class ScriptEngine;
class WindowSystem;

std::span<const FunctionRow> HighscoreFunctionRows();

// Shows the game information window (the F1 key): the help section's settings with its text,
// or the text load_info read.
void ShowGameInformation(WindowSystem& windows, const CGameData& game);

// The bytes of a text file the game names (load_info, splash_show_text); none when it does
// not exist, may not be read in secure mode, or is unreasonably large.
std::optional<std::string> ReadGameTextFile(ScriptEngine& e, std::string_view name);

} // namespace velto
