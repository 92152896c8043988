#pragma once
// The language's operators on values. Constant folding and the interpreter share these, so a
// folded expression gives exactly what it would give at run time.

#include "script/Value.h"

#include <cstdint>
#include <string_view>

namespace velto {

enum class UnaryOp : std::uint8_t { Not, Neg, Plus, BitNot };

// clang-format off
enum class BinaryOp : std::uint8_t {
    Add, Sub, Mul, Div, IntDiv, Mod,
    And, Or, Xor,
    BitOr, BitAnd, BitXor, Shl, Shr,
    Lt, Le, Eq, Ne, Ge, Gt,
};
// clang-format on

// Reals closer than this compare equal.
inline constexpr double kCompareTolerance = 1e-13;

// Each operator stores its result in out (which may alias an operand) and returns an empty
// view, or leaves out untouched and returns the error message.
std::string_view ApplyUnary(UnaryOp op, const Value& a, Value& out);
std::string_view ApplyBinary(BinaryOp op, const Value& a, const Value& b, Value& out);

} // namespace velto
