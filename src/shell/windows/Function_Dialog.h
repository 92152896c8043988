#pragma once
// Built-in functions: the message box with three buttons, its settings, menus, input boxes and dialogs (show_message_ext .. get_directory_alt).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> DialogFunctionRows();

} // namespace velto
