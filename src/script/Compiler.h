#pragma once
// The compiler's phases and the forms they hand each other. Internal to the script library.
//
//   Lexer.cpp         text -> tokens
//   TokenConvert.cpp  names -> functions, constants or variable indexes; numbers and strings
//                     -> constant values
//   Parser.cpp        tokens -> tree
//   Fold.cpp          tree checks, `var` locals, constant folding
//   CodeGen.cpp       tree -> instructions (Bytecode.h)
//
// Each phase stops at its first error, which goes to the error reporter through Diagnostics.

#include "script/Bytecode.h"
#include "script/Operators.h"
#include "script/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class CCode;
class ErrorReporter;
class ScriptEngine;

// Token kinds. Several written forms share one kind (`{` and `begin`, `=` and `:=`, ...).
// clang-format off
namespace tok {
enum : std::int32_t {
    EndOfText = -2, Bad = -1,
    Identifier = 0, Number = 1, String = 2,
    // After name conversion:
    Constant = 5, Function = 6, Variable = 7,
    Begin = 11, End = 12, If = 13, Then = 14, Else = 15, While = 16, Do = 17, For = 18, Until = 19,
    Repeat = 20, Exit = 21, Break = 22, Continue = 23, With = 24, Return = 25, Switch = 26, Case = 27,
    Default = 28, Var = 29, GlobalVar = 30,
    Assign = 101, AddAssign = 102, SubAssign = 103, MulAssign = 104, DivAssign = 105,
    OpenParen = 106, CloseParen = 107, Semicolon = 108, Comma = 109, OpenBracket = 110,
    CloseBracket = 111, Dot = 112, Colon = 113, OrAssign = 114, AndAssign = 115, XorAssign = 116,
    And = 201, Or = 202, Not = 203, Less = 204, LessEqual = 205, Equal = 206, NotEqual = 207,
    GreaterEqual = 208, Greater = 209, Plus = 210, Minus = 211, Times = 212, Slash = 213, Div = 214,
    Mod = 215, Xor = 216, BitOr = 217, BitAnd = 218, BitXor = 219, BitNot = 220, Shl = 221, Shr = 222,
};
} // namespace tok
// clang-format on

struct Token {
    std::int32_t kind = tok::EndOfText;
    std::int32_t position = 0; // 1-based
    std::string text;          // identifiers, numbers; string contents without the quotes
    std::int32_t index = 0;    // function or variable index after conversion
    Value value;               // constant value after conversion
};

// Node kinds of the tree.
// clang-format off
namespace node {
enum : std::int32_t {
    EmptyProgram = -2, Empty = -1,
    Constant = 5, Call = 6, Variable = 7, FixedVariable = 8,
    If = 13, While = 16, Do = 17, For = 18, Repeat = 20, Exit = 21, Break = 22, Continue = 23,
    With = 24, Return = 25, Switch = 26, Case = 27, Default = 28, Var = 29, GlobalVar = 30,
    Assign = 101, Block = 1000, Unary = 1010, Binary = 1011,
};
} // namespace node
// clang-format on

inline constexpr std::int32_t kNoNode = -1;

struct Node {
    std::int32_t kind = node::Empty;
    // Operator token kind, function index or variable index, by kind.
    std::int32_t op = 0;
    // The instance specifier of a FixedVariable.
    std::int32_t instance = 0;
    Value value; // of a Constant
    std::int32_t position = 0;
    std::vector<std::int32_t> children;
};

// Nodes live in one array and refer to each other by position, so a deep tree is freed
// without recursion.
struct Tree {
    std::vector<Node> nodes;
    std::int32_t root = kNoNode;

    Node& operator[](std::int32_t i) { return nodes[static_cast<std::size_t>(i)]; }
    const Node& operator[](std::int32_t i) const { return nodes[static_cast<std::size_t>(i)]; }
    std::int32_t Add(std::int32_t kind, std::int32_t op, std::int32_t position) {
        Node n;
        n.kind = kind;
        n.op = op;
        n.position = position;
        nodes.push_back(std::move(n));
        return static_cast<std::int32_t>(nodes.size() - 1);
    }
};

// Where compile errors go: the first one is recorded against the code being compiled.
class Diagnostics {
public:
    Diagnostics(ErrorReporter& reporter, const CCode& code) : m_reporter(reporter), m_code(code) {}
    void Error(std::int32_t position, std::string_view message);
    bool Failed() const { return m_failed; }

private:
    ErrorReporter& m_reporter;
    const CCode& m_code;
    bool m_failed = false;
};

// The operator of a unary or binary node's token kind; false for any other kind.
bool MapUnaryOperator(std::int32_t token, UnaryOp& op);
bool MapBinaryOperator(std::int32_t token, BinaryOp& op);

// Phase 1. The list always ends with an EndOfText or Bad token.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, Diagnostics& diag);
// The value of a number token's text, computed digit by digit.
double NumberValue(std::string_view text);
// Phase 2.
bool ConvertTokens(ScriptEngine& engine, std::vector<Token>& tokens, Diagnostics& diag);
// Phase 3.
bool Parse(ScriptEngine& engine, const std::vector<Token>& tokens, bool isExpression, Tree& tree,
           Diagnostics& diag);
// Phase 4.
bool CheckAndFold(Tree& tree, Diagnostics& diag);
// Phase 5 (cannot fail).
void Generate(const Tree& tree, bool isExpression, CodeProgram& program);

} // namespace velto
