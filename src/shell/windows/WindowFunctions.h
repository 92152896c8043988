#pragma once
// The unit of splash screen, message, game information and highscore functions.

namespace velto {

class ScriptEngine;

// Registers the unit's functions in their order: splash screens, the plain message boxes,
// game information and highscores, then the three-button box with its settings and dialogs.
void RegisterWindowFunctions(ScriptEngine& engine);

} // namespace velto
