#pragma once
// The INI functions of games: one open INI file at a time, in the working directory.

#include "script/Functions.h"

#include <span>

namespace velto {

// ini_open .. ini_section_delete, in registration order.
std::span<const FunctionRow> IniFunctionRows();
// Forgets the open INI file, as at program start.
void CloseIniFile();

} // namespace velto
