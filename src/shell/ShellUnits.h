#pragma once
// The built-in function units that need the host system, for RegisterBuiltinUnits.

#include "script/BuiltinUnits.h"
#include "sound/Function_Sound.h"

namespace velto {

class FunctionRegistry;

// Registers the unit of files, registry and INI functions in its order.
void RegisterFileUnit(FunctionRegistry& functions);

inline HostUnits ShellHostUnits() {
    return HostUnits{RegisterFileUnit, RegisterSoundUnit};
}

} // namespace velto
