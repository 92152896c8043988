#pragma once
// Built-in functions: the message boxes (show_message, show_question, show_error).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> MessageFunctionRows();

} // namespace velto
