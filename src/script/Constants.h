#pragma once
// The built-in constants: named numbers (colours, key codes, event numbers, blend modes...)
// that the compiler folds into constants. They go into the constant table before the game's
// own constants, so a game constant of the same name replaces a built-in one.

#include "script/VariableTable.h"

#include <span>
#include <string_view>

namespace velto {

struct ConstantRow {
    std::string_view name;
    double value;
};

// Every built-in constant, in registration order.
std::span<const ConstantRow> BuiltinConstantRows();

void RegisterBuiltinConstants(ConstantTable& table);

} // namespace velto
