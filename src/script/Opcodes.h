#pragma once
// The instruction set of compiled code.
//
// Every instruction has the same shape:
//
//   +------+------+------------+------------+------------+
//   |  op  |  c   |     a      |     b      |    pos     |
//   | 8 bit| 8 bit|  32 bit    |  32 bit    |  32 bit    |
//   +------+------+------------+------------+------------+
//
// a, b and c are operands whose meaning depends on op (below); pos is the 1-based text
// position that an error raised by the instruction points at.
//
// The machine keeps a stack of values per execution. "[x y] -> [z]" shows the top of the
// stack before and after (top on the right). Jump targets are instruction indexes. Loop slots
// hold the state of `repeat` and `with` loops (one per nesting level of a code).
//
// Notes:
// - A variable is named by its index (built-in or user). A constant instance specifier sits in
//   b; a computed one comes from the stack, followed by 0 to 2 array indexes (c of them), each
//   checked by CheckSpecifier or CheckIndex right after it is evaluated.
// - An assignment target with a computed specifier or indexes is resolved before the value is
//   evaluated (ResolveTarget turns specifier and indexes into [s k], k the combined index), so
//   its errors come first; the current value of a compound assignment is read after the value.
// - The assignment kind in c is the AssignOp of Bytecode.h (=, +=, -=, ...).
// - Binary operators raise their errors at the right operand (pos), unary ones at the operand.
// - Statements leave the stack empty, so jumps between statements never unwind it.
// - Messages selected by c are the ErrorText entries of Bytecode.h.
//
// One list generates the enum, the names and the dispatch table; nothing is kept in step by
// hand.

#include <cstdint>

namespace velto {

// clang-format off
#define VELTO_ENUMERATE_OPCODES(X)                                                                  \
    /* expressions */                                                                             \
    X(PushConst,      "a: constant             [] -> [k]")                                         \
    X(GetVar,         "a: var, b: specifier    [] -> [v]          read the plain variable")        \
    X(GetVarComputed, "a: var, c: index count  [s i j?] -> [v]    read with computed specifier")   \
    X(CheckSpecifier, "[x] -> [s]              x must be a real; s is it rounded to 32 bits")     \
    X(CheckIndex,     "[x] -> [i]              x must be a real rounding to 0 .. 31999")           \
    X(CallBuiltin,    "a: function, c: count   [args] -> [r]")                                     \
    X(CallScript,     "a: script, c: count     [args] -> [r]      fails when the script fails")    \
    X(CallExtension,  "a: function, c: count   [args] -> [r]      fails when the function fails")  \
    X(Not,            "[x] -> [!x]")                                                               \
    X(Neg,            "[x] -> [-x]")                                                               \
    X(Plus,           "[x] -> [x]              checks that x is a real")                           \
    X(BitNot,         "[x] -> [~x]")                                                               \
    X(Add,            "[x y] -> [x + y]        reals add, strings concatenate")                    \
    X(Sub,            "[x y] -> [x - y]")                                                          \
    X(Mul,            "[x y] -> [x * y]        a real times a string repeats it")                  \
    X(Div,            "[x y] -> [x / y]")                                                          \
    X(IntDiv,         "[x y] -> [x div y]")                                                        \
    X(Mod,            "[x y] -> [x mod y]")                                                        \
    X(And,            "[x y] -> [x && y]       both operands are always evaluated")                \
    X(Or,             "[x y] -> [x || y]")                                                         \
    X(Xor,            "[x y] -> [x ^^ y]")                                                         \
    X(BitOr,          "[x y] -> [x | y]")                                                          \
    X(BitAnd,         "[x y] -> [x & y]")                                                          \
    X(BitXor,         "[x y] -> [x ^ y]")                                                          \
    X(Shl,            "[x y] -> [x << y]")                                                         \
    X(Shr,            "[x y] -> [x >> y]")                                                         \
    X(Lt,             "[x y] -> [x < y]        reals with a tolerance of 1e-13")                   \
    X(Le,             "[x y] -> [x <= y]")                                                         \
    X(Eq,             "[x y] -> [x == y]")                                                         \
    X(Ne,             "[x y] -> [x != y]")                                                         \
    X(Ge,             "greater or equal: [x y] -> [x >= y]")                                      \
    X(Gt,             "[x y] -> [x > y]")                                                          \
    /* statements */                                                                              \
    X(Pop,            "[x] -> []")                                                                 \
    X(StoreResult,    "[x] -> []               x becomes the execution's result (call statement)") \
    X(Return,         "[x] -> []               x becomes the result; the execution ends")          \
    X(Exit,           "the execution ends")                                                        \
    X(Jump,           "a: target")                                                                 \
    X(JumpIfFalse,    "a: target, c: message   [x] -> []   jump unless x >= 0.5; a string fails")  \
    X(SetVar,         "a: var, b: specifier    [v] -> []   plain `=` to a plain variable")         \
    X(PushTarget,     "b: specifier            [] -> [s 0] a constant target for compound assignment") \
    X(ResolveTarget,  "c: index count          [s i j?] -> [s k]  check specifier and indexes")    \
    X(SetTarget,      "a: var, b: value pos, c: assignment  [s k v] -> []")                        \
    X(RepeatStart,    "a: slot                 [n] -> []   the count, rounded (ties to even)")     \
    X(RepeatNext,     "a: slot, b: target      jump to b when no round is left, else use one")     \
    X(WithStart,      "a: slot, b: target      [s] -> []   choose the instances; to b when none")  \
    X(WithNext,       "a: slot, b: target      next instance becomes self, jump to b; else on")    \
    X(WithEnd,        "a: slot                 restore self and other")                            \
    X(SwitchCase,     "a: target               [s c] -> [s], or [] and jump to a when c matches s") \
    X(DeclareGlobal,  "a: var                  `globalvar`")                                       \
    X(Error,          "c: message              the statement fails with the message")
// clang-format on

enum class Op : std::uint8_t {
#define VELTO_OPCODE_ENUM(name, doc) name,
    VELTO_ENUMERATE_OPCODES(VELTO_OPCODE_ENUM)
#undef VELTO_OPCODE_ENUM
};

inline constexpr const char* kOpNames[] = {
#define VELTO_OPCODE_NAME(name, doc) #name,
    VELTO_ENUMERATE_OPCODES(VELTO_OPCODE_NAME)
#undef VELTO_OPCODE_NAME
};

inline const char* OpName(Op op) {
    return kOpNames[static_cast<std::size_t>(op)];
}

} // namespace velto
