#pragma once
// The runtime's built-in variables and functions, handed to RegisterBuiltinUnits.

#include "script/BuiltinUnits.h"

namespace velto {

// Fills the runtime's places of the unit list.
void AddRuntimeUnits(HostUnits& units);

} // namespace velto
