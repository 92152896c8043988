// Phase 4: one post-order walk over the tree (children left to right, then the node) that
// resolves `var` locals, fixes constant instance specifiers and folds constant operators.
//
// Rules, applied to a node after its children:
// 1. `var`: its names join the code's local names (one list per code, not scoped by blocks).
// 2. A variable without a specifier whose name is a local gets the specifier `local` (-7). Only
//    references after the `var` in walk order are affected.
// 3. A variable whose specifier is a constant and that has no indexes becomes a fixed
//    variable carrying the rounded specifier; a string specifier is an error.
// 4. A unary operator on a constant, and 5. a binary operator on two constants, are evaluated
//    now; an operator error fails the compilation (at the operand, or the right operand).

#include "script/Compiler.h"
#include "script/Operators.h"
#include "script/Rounding.h"
#include "script/ScriptLimits.h"
#include "script/ScriptMessages.h"

#include <unordered_set>

namespace velto {

namespace {

template <class Op> struct OperatorToken {
    std::int32_t token;
    Op op;
};

constexpr OperatorToken<UnaryOp> kUnaryOperators[] = {{tok::Not, UnaryOp::Not},
                                                      {tok::Minus, UnaryOp::Neg},
                                                      {tok::Plus, UnaryOp::Plus},
                                                      {tok::BitNot, UnaryOp::BitNot}};

constexpr OperatorToken<BinaryOp> kBinaryOperators[] = {
    {tok::Plus, BinaryOp::Add},        {tok::Minus, BinaryOp::Sub},     {tok::Times, BinaryOp::Mul},
    {tok::Slash, BinaryOp::Div},       {tok::Div, BinaryOp::IntDiv},    {tok::Mod, BinaryOp::Mod},
    {tok::And, BinaryOp::And},         {tok::Or, BinaryOp::Or},         {tok::Xor, BinaryOp::Xor},
    {tok::BitOr, BinaryOp::BitOr},     {tok::BitAnd, BinaryOp::BitAnd}, {tok::BitXor, BinaryOp::BitXor},
    {tok::Shl, BinaryOp::Shl},         {tok::Shr, BinaryOp::Shr},       {tok::Less, BinaryOp::Lt},
    {tok::LessEqual, BinaryOp::Le},    {tok::Equal, BinaryOp::Eq},      {tok::NotEqual, BinaryOp::Ne},
    {tok::GreaterEqual, BinaryOp::Ge}, {tok::Greater, BinaryOp::Gt},
};

template <class Kind, std::size_t N>
bool MapOperator(const OperatorToken<Kind> (&table)[N], std::int32_t token, Kind& op) {
    for (const auto& entry : table) {
        if (entry.token == token) {
            op = entry.op;
            return true;
        }
    }
    return false;
}

} // namespace

bool MapUnaryOperator(std::int32_t token, UnaryOp& op) {
    return MapOperator(kUnaryOperators, token, op);
}
bool MapBinaryOperator(std::int32_t token, BinaryOp& op) {
    return MapOperator(kBinaryOperators, token, op);
}

namespace {

class Folder {
public:
    Folder(Tree& tree, Diagnostics& diag) : m_tree(tree), m_diag(diag) {}

    void Visit(std::int32_t n) {
        if (m_tree[n].kind == node::Binary) {
            VisitBinaryChain(n);
            return;
        }
        // Children are visited by index: visiting may turn a child into a constant in place,
        // but never adds nodes, so references stay valid.
        const std::size_t count = m_tree[n].children.size();
        for (std::size_t i = 0; i < count && !m_diag.Failed(); ++i) Visit(m_tree[n].children[i]);
        if (!m_diag.Failed()) Apply(n);
    }

private:
    // Operator chains lean left (`a + b + c + ...`), so the left spine is walked in a loop:
    // the leftmost operand first, then each right operand and its operator from the bottom up.
    void VisitBinaryChain(std::int32_t top) {
        std::vector<std::int32_t> spine;
        std::int32_t leftmost = top;
        for (; m_tree[leftmost].kind == node::Binary; leftmost = m_tree[leftmost].children[0])
            spine.push_back(leftmost);
        Visit(leftmost);
        for (auto it = spine.rbegin(); it != spine.rend() && !m_diag.Failed(); ++it) {
            Visit(m_tree[*it].children[1]);
            if (!m_diag.Failed()) Apply(*it);
        }
    }

    bool IsConstant(std::int32_t n) const { return m_tree[n].kind == node::Constant; }

    void MakeConstant(std::int32_t n, Value value) {
        Node& x = m_tree[n];
        x.kind = node::Constant;
        x.value = std::move(value);
        x.children.clear();
    }

    void Apply(std::int32_t n) {
        Node& x = m_tree[n];
        switch (x.kind) {
        case node::Var:
            for (std::int32_t name : x.children) m_locals.insert(m_tree[name].op);
            break;
        case node::Variable: {
            Node& spec = m_tree[x.children[0]];
            if (spec.kind == node::Constant && spec.value.IsReal() && spec.value.RealPart() == kNoSpecifier &&
                m_locals.count(x.op) != 0) {
                spec.value = Value(static_cast<double>(kLocal));
            }
            if (spec.kind == node::Constant && x.children.size() == 1) {
                if (spec.value.IsString()) {
                    m_diag.Error(spec.position, msg::kLeftHandSideReal);
                    return;
                }
                x.kind = node::FixedVariable;
                x.instance = RoundToInt32(spec.value.RealPart());
                x.children.clear();
            }
            break;
        }
        case node::Unary: {
            const std::int32_t operand = x.children[0];
            UnaryOp op;
            if (!IsConstant(operand) || !MapUnaryOperator(x.op, op)) break;
            Value result;
            const std::string_view error = ApplyUnary(op, m_tree[operand].value, result);
            if (!error.empty()) {
                m_diag.Error(m_tree[operand].position, error);
                return;
            }
            MakeConstant(n, std::move(result));
            break;
        }
        case node::Binary: {
            const std::int32_t left = x.children[0], right = x.children[1];
            BinaryOp op;
            if (!IsConstant(left) || !IsConstant(right) || !MapBinaryOperator(x.op, op)) break;
            Value result;
            const std::string_view error = ApplyBinary(op, m_tree[left].value, m_tree[right].value, result);
            if (!error.empty()) {
                m_diag.Error(m_tree[right].position, error);
                return;
            }
            MakeConstant(n, std::move(result));
            break;
        }
        default:
            break;
        }
    }

    Tree& m_tree;
    Diagnostics& m_diag;
    // The local names of this code; grows as needed.
    std::unordered_set<std::int32_t> m_locals;
};

} // namespace

bool CheckAndFold(Tree& tree, Diagnostics& diag) {
    if (tree.root == kNoNode) return !diag.Failed();
    Folder folder(tree, diag);
    folder.Visit(tree.root);
    return !diag.Failed();
}

} // namespace velto
