#pragma once
// Built-in functions: performing events from code (event_inherited, event_perform, event_user, event_perform_object).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> EventFunctionRows();

} // namespace velto
