#pragma once
// Conversions between numbers and text, and the string functions of the math unit. Strings
// are bytes: positions count bytes from 1, comparisons are byte-wise and case-sensitive, and
// only the ASCII letters have a case.

#include "script/Functions.h"

#include <optional>
#include <string>
#include <string_view>

namespace velto {

// The text of a real as `string` writes it: a whole number as an integer ("3", "-12"); any
// other real in fixed notation with two decimals after rounding to at most 10 significant
// digits ("-0.50"); beyond ten integer digits in scientific notation; "ERROR" for a real that
// is not finite.
std::string RealToText(double x);

// x in fixed notation with `decimals` decimals, after rounding to `significant` significant
// digits; rounding to the decimals goes half away from zero on those digits, and a result
// that rounds to zero has no sign. Scientific notation when the integer part has more than
// `significant` digits. Nothing for a real that is not finite.
std::optional<std::string> FormatFixed(double x, int significant, int decimals);

// The number a text denotes, as `real` reads it: surrounding white space (bytes up to 32)
// ignored, empty text 0, else an optional sign, digits with an optional point, an optional
// exponent. Nothing when the text is no number or its value overflows.
std::optional<double> ParseReal(std::string_view text);

// Handlers of the string functions; the math unit's table registers them.
void math_real(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_format(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_chr(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_ord(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_length(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_pos(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_copy(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_char_at(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_delete(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_insert(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_lower(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_upper(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_repeat(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_letters(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_digits(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_lettersdigits(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_replace(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_replace_all(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);
void math_string_count(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&);

} // namespace velto
