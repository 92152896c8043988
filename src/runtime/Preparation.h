#pragma once
// The preparation steps that turn the loaded game into code ready to run: the extension
// packages' constants and functions, the game's constants, the trigger conditions, the
// scripts, and the actions of time lines and objects. Each step gives false after reporting
// its first failure; the run sequence then stops with its own message.

#include <string_view>

namespace velto {

class GameRuntime;

// The game's scripts become the engine's, numbered by their indices (empty slots stay empty).
void AddGameScripts(GameRuntime& rt);

// Defines the packages' constants (a bad one is shown and skipped) and compiles the functions
// of their code files.
bool PrepareExtensionPackages(GameRuntime& rt);
// Defines one constant: the trimmed name must be an identifier and the value text an
// expression that evaluates (for a temporary instance). A failure is shown in a message box.
bool DefineConstant(GameRuntime& rt, std::string_view name, std::string_view valueText);
// The game's constants in order; the first failure stops the step.
bool DefineConstants(GameRuntime& rt);
// Compiles the condition of every trigger (a program whose returned value decides).
bool PrepareTriggers(GameRuntime& rt);
bool CompileScripts(GameRuntime& rt);
bool CompileTimeLineActions(GameRuntime& rt);
bool CompileObjectActions(GameRuntime& rt);

} // namespace velto
