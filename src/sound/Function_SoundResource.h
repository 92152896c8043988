#pragma once
// The sound resource functions: asking about the game's sounds, freeing and restoring their
// samples, and adding, replacing and deleting sounds while the game runs.

#include "script/Functions.h"

#include <span>

namespace velto {

class ScriptEngine;

// sound_name .. sound_delete, in registration order.
std::span<const FunctionRow> SoundResourceFunctionRows();

// Registers them (the hook the shell hands to RegisterBuiltinUnits).
void RegisterSoundResourceUnit(ScriptEngine& engine);

} // namespace velto
