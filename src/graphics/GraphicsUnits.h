#pragma once
// The graphics built-in functions, handed to RegisterBuiltinUnits.

#include "script/BuiltinUnits.h"

namespace velto {

// Fills the display, window and drawing place of the unit list.
void AddGraphicsUnits(HostUnits& units);

} // namespace velto
