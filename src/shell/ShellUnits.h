#pragma once
// The built-in function units that need the host system, for RegisterBuiltinUnits.

#include "script/BuiltinUnits.h"

namespace velto {

class ScriptEngine;

// Registers the unit of files, registry and INI functions in its order.
void RegisterFileUnit(ScriptEngine& engine);

// Every unit outside the language that the runner offers.
HostUnits ShellHostUnits();

} // namespace velto
