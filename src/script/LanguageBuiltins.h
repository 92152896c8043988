#pragma once
// The built-in variables and constants that belong to the language itself rather than to the
// game runtime: the argument variables of script calls, the instance specifier names, truth
// values and the value kinds.

#include "script/VariableTable.h"

#include <span>

namespace velto {

// `argument_relative`, `argument` and `argument0` .. `argument15`, in registration order.
std::span<const BuiltinVariableRow> ArgumentVariableRows();

// self, other, all, noone, global, local, true, false, pi, ty_real, ty_string.
void RegisterLanguageConstants(ConstantTable& table);

} // namespace velto
