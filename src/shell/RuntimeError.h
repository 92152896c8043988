#pragma once
// Where the shell reports run-time errors of the game (secure-mode refusals and the like).
// The game's error reporter installs itself here; until then messages go to standard error.

#include <functional>
#include <string_view>

namespace velto {

using RuntimeErrorHandler = std::function<void(std::string_view message, bool fatal)>;

// Replaces the handler; an empty one restores the default (a line on standard error).
void SetRuntimeErrorHandler(RuntimeErrorHandler handler);
void ReportRuntimeError(std::string_view message, bool fatal);

} // namespace velto
