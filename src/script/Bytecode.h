#pragma once
// Compiled code: instructions (Opcodes.h), their constants and the sizes an execution needs.

#include "script/Opcodes.h"
#include "script/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct Instruction {
    Op op;
    std::uint8_t c = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t pos = 0;
};
static_assert(sizeof(Instruction) == 16);

// The assignment kinds, in the c operand of SetTarget.
enum class AssignOp : std::uint8_t { Set, Add, Sub, Mul, Div, BitOr, BitAnd, BitXor };

// The messages an instruction's c operand selects.
enum class ErrorText : std::uint8_t {
    ExpressionExpected,
    BooleanExpected,
    CaseOutsideSwitch,
    DefaultOutsideSwitch,
    StatementExpected,
};
std::string_view ErrorTextMessage(ErrorText t);

struct CodeProgram {
    std::vector<Instruction> code;
    std::vector<Value> constants;
    std::int32_t maxStack = 0;  // deepest value stack an execution needs
    std::int32_t loopSlots = 0; // deepest nesting of `repeat` and `with`
    std::int32_t localSlots = 0; // user variables named with the specifier local

    // One line per instruction: "index Name a b c" with the operands that matter, constants
    // shown by value. For tests and the debug window.
    std::string Disassemble() const;
};

} // namespace velto
