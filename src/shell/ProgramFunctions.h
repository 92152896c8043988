#pragma once
// Built-in functions: exporting and discarding included files, starting programs and opening
// documents, and the game's command-line parameters and environment.

#include "script/Functions.h"

#include <span>

namespace velto {

// export_include_file .. environment_get_variable, in registration order.
std::span<const FunctionRow> ProgramFunctionRows();

} // namespace velto
