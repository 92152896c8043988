#pragma once
// The one list that registers every unit's built-in variables, constants and functions, in
// the order that gives each its index.

namespace velto {

class ScriptEngine;

// Registers every built-in unit with the engine; call once, right after constructing it.
void RegisterBuiltinUnits(ScriptEngine& engine);

} // namespace velto
