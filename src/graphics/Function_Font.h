#pragma once
// Built-in functions: font resources (font_name .. font_delete).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> FontFunctionRows();

} // namespace velto
