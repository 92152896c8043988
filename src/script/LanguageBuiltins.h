#pragma once
// The built-in variables and constants that belong to the language itself rather than to the
// game runtime: the argument variables of script calls, the instance specifier names, truth
// values and the value kinds.

#include "script/VariableTable.h"

#include <span>

namespace velto {

// `argument_relative`, `argument` and `argument0` .. `argument15`, in registration order. The
// engine registers them before any other built-in variable, so argumentN has the index
// kArgument0Variable + N.
std::span<const BuiltinVariableRow> ArgumentVariableRows();
inline constexpr std::int32_t kArgument0Variable = 2;

// self, other, all, noone, global, local, true, false, pi, ty_real, ty_string.
void RegisterLanguageConstants(ConstantTable& table);

} // namespace velto
