#pragma once
// Built-in variables of the input state: mouse_x, mouse_y, mouse_button, mouse_lastbutton,
// keyboard_key, keyboard_lastkey, keyboard_lastchar, keyboard_string.

#include "script/VariableTable.h"

#include <span>

namespace velto {

std::span<const BuiltinVariableRow> InputVariableRows();

} // namespace velto
