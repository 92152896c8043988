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
//   checked by CheckSpecifier or CheckIndex right after it is evaluated. The forms for user
//   variables under `local` or without a specifier (GetLocal, SetBare, ...) and those for
//   elements under a constant specifier (GetElement, SetElement) behave exactly like the
//   general ones; they only save the work of choosing the variable list.
// - An assignment target with indexes is resolved before the value is evaluated (CheckIndex
//   after each index; ResolveTarget turns a computed specifier and the indexes into [s k], k the
//   combined index), so its errors come first; the current value of a compound assignment is
//   read after the value.
// - Each user variable named with the specifier local (a `var`) has a slot per execution that
//   remembers where the variable lives once it exists, so GetLocal and its kin skip the search.
// - The assignment kind in c is the AssignOp of Bytecode.h (=, +=, -=, ...). Instructions with
//   more operands than fit are followed by an Operands instruction that holds the rest: the
//   position of the value, where an operator error points, and for ModifyVarK the constant.
// - Binary operators raise their errors at the right operand (pos), unary ones at the operand.
//   An operator with a constant right operand (AddK ...) is PushConst and the operator in one,
//   one with a local right operand (AddL ...) GetLocal and the operator;
//   JumpLt ... are a comparison and JumpIfFalse or JumpIfTrue in one (a comparison never gives
//   a string, so the condition's own error cannot occur).
// - Loops test their condition at the bottom (a jump to the test comes first), so one round
//   takes a single jump. A `for` whose step adds a real constant to a local or subtracts one
//   from it, and whose condition compares that local with a real constant, puts LoopLt (...)
//   before the step. Its b names two constants, the amount added (the step, negated for `-=`)
//   and the bound; pos is the local's slot (it raises no error). When the local is a real, it
//   does the step and the test itself, jumping to a or skipping both; otherwise they run as
//   usual.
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
    X(GetLocal,       "a: user var, b: slot    [] -> [v]          GetVar with specifier local")    \
    X(GetBare,        "a: user var             [] -> [v]          GetVar without specifier")       \
    X(GetArgument,    "a: slot                 [] -> [v]          argument0 .. argument15 of self") \
    X(GetVarComputed, "a: var, c: index count  [s i j?] -> [v]    read with computed specifier")   \
    X(GetElement,     "a: var, b: specifier, c: index count  [i j?] -> [v]  checks the last index")\
    X(GetElementL,    "a: var, b: specifier, c: index count  [i?] -> [v]  GetElement, the last index a local (Operands: local var, slot, pos)") \
    X(GetLocalIndex,  "a: user var, b: slot    [] -> [i]   GetLocal and CheckIndex (Operands: local pos)") \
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
    /* the same operators with a constant right operand */                                        \
    X(AddK,           "a: constant             [x] -> [x + k]")                                    \
    X(SubK,           "a: constant             [x] -> [x - k]")                                    \
    X(MulK,           "a: constant             [x] -> [x * k]")                                    \
    X(DivK,           "a: constant             [x] -> [x / k]")                                    \
    X(IntDivK,        "a: constant             [x] -> [x div k]")                                  \
    X(ModK,           "a: constant             [x] -> [x mod k]")                                  \
    X(LtK,            "a: constant             [x] -> [x < k]")                                    \
    X(LeK,            "a: constant             [x] -> [x <= k]")                                   \
    X(EqK,            "a: constant             [x] -> [x == k]")                                   \
    X(NeK,            "a: constant             [x] -> [x != k]")                                   \
    X(GeK,            "a: constant             [x] -> [x >= k]")                                   \
    X(GtK,            "a: constant             [x] -> [x > k]")                                    \
    /* ... and with a local right operand (error position: the local's) */                        \
    X(AddL,           "a: user var, b: slot    [x] -> [x + v]")                                    \
    X(SubL,           "a: user var, b: slot    [x] -> [x - v]")                                    \
    X(MulL,           "a: user var, b: slot    [x] -> [x * v]")                                    \
    X(DivL,           "a: user var, b: slot    [x] -> [x / v]")                                    \
    X(IntDivL,        "a: user var, b: slot    [x] -> [x div v]")                                  \
    X(ModL,           "a: user var, b: slot    [x] -> [x mod v]")                                  \
    /* statements */                                                                              \
    X(Pop,            "[x] -> []")                                                                 \
    X(StoreResult,    "[x] -> []               x becomes the execution's result (call statement)") \
    X(Return,         "[x] -> []               x becomes the result; the execution ends")          \
    X(Exit,           "the execution ends")                                                        \
    X(Jump,           "a: target")                                                                 \
    X(JumpIfFalse,    "a: target, c: message   [x] -> []   jump unless x >= 0.5; a string fails")  \
    X(JumpIfTrue,     "a: target, c: message   [x] -> []   jump if x >= 0.5; a string fails")      \
    X(JumpLt,         "a: target, c: when      [x y] -> [] c 1: jump if x < y; c 0: unless")       \
    X(JumpLe,         "a: target, c: when      [x y] -> [] on x <= y")                             \
    X(JumpEq,         "a: target, c: when      [x y] -> [] on x == y")                             \
    X(JumpNe,         "a: target, c: when      [x y] -> [] on x != y")                             \
    X(JumpGe,         "a: target, c: when      [x y] -> [] on x >= y")                             \
    X(JumpGt,         "a: target, c: when      [x y] -> [] on x > y")                              \
    X(JumpLtK,        "a: target, b: constant, c: when  [x] -> []  on x < k")                      \
    X(JumpLeK,        "a: target, b: constant, c: when  [x] -> []  on x <= k")                     \
    X(JumpEqK,        "a: target, b: constant, c: when  [x] -> []  on x == k")                     \
    X(JumpNeK,        "a: target, b: constant, c: when  [x] -> []  on x != k")                     \
    X(JumpGeK,        "a: target, b: constant, c: when  [x] -> []  on x >= k")                     \
    X(JumpGtK,        "a: target, b: constant, c: when  [x] -> []  on x > k")                      \
    X(JumpLtLK,       "a: target, b: constant, c: when  [] -> []  on v < k (Operands: local var, slot, pos)") \
    X(JumpLeLK,       "a: target, b: constant, c: when  [] -> []  on v <= k")                      \
    X(JumpEqLK,       "a: target, b: constant, c: when  [] -> []  on v == k")                      \
    X(JumpNeLK,       "a: target, b: constant, c: when  [] -> []  on v != k")                      \
    X(JumpGeLK,       "a: target, b: constant, c: when  [] -> []  on v >= k")                      \
    X(JumpGtLK,       "a: target, b: constant, c: when  [] -> []  on v > k")                       \
    X(LoopLt,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpLtLK that follow, at once") \
    X(LoopLe,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpLeLK that follow, at once") \
    X(LoopEq,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpEqLK that follow, at once") \
    X(LoopNe,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpNeLK that follow, at once") \
    X(LoopGe,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpGeLK that follow, at once") \
    X(LoopGt,         "a: target, b: constants, pos: slot  the ModifyLocalK and JumpGtLK that follow, at once") \
    X(SetVar,         "a: var, b: specifier    [v] -> []   plain `=` to a plain variable")         \
    X(SetLocal,       "a: user var, b: slot    [v] -> []   SetVar with specifier local")           \
    X(SetBare,        "a: user var             [v] -> []   SetVar without specifier")              \
    X(ModifyVar,      "a: var, b: specifier, c: assignment  [v] -> []   (Operands: value pos)")    \
    X(ModifyVarK,     "a: var, b: specifier, c: assignment  [] -> []    (Operands: constant in a, value pos)") \
    X(ModifyLocal,    "a: user var, b: slot, c: assignment  [v] -> []  ModifyVar with specifier local") \
    X(ModifyLocalK,   "a: user var, b: slot, c: assignment  [] -> []   ModifyVarK with specifier local") \
    X(SetElement,     "a: var, b: specifier, c: assignment + 8 * index count  [i j? v] -> []  (Operands: value pos)") \
    X(Operands,       "more operands of the instruction before it; never executed")                \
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
