#pragma once
// Built-in functions: the splash screens (splash_set_caption .. show_text).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> SplashFunctionRows();

} // namespace velto
