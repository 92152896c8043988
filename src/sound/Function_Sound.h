#pragma once
// The sound, music and CD functions.

#include "script/Functions.h"

#include <span>

namespace velto {

class ScriptEngine;

// sound_play .. MCI_command, in registration order.
std::span<const FunctionRow> SoundFunctionRows();

// Registers the unit (the hook the shell hands to RegisterBuiltinUnits).
void RegisterSoundUnit(ScriptEngine& engine);

} // namespace velto
