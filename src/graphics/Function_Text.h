#pragma once
// Built-in functions: the text state, measuring strings and drawing text (draw_set_font ..
// draw_text_ext_transformed_color).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> TextFunctionRows();

} // namespace velto
