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

bool MapUnaryOperator(std::int32_t token, UnaryOp& op) {
    switch (token) {
    case tok::Not: op = UnaryOp::Not; return true;
    case tok::Minus: op = UnaryOp::Neg; return true;
    case tok::Plus: op = UnaryOp::Plus; return true;
    case tok::BitNot: op = UnaryOp::BitNot; return true;
    default: return false;
    }
}

bool MapBinaryOperator(std::int32_t token, BinaryOp& op) {
    switch (token) {
    case tok::Plus: op = BinaryOp::Add; return true;
    case tok::Minus: op = BinaryOp::Sub; return true;
    case tok::Times: op = BinaryOp::Mul; return true;
    case tok::Slash: op = BinaryOp::Div; return true;
    case tok::Div: op = BinaryOp::IntDiv; return true;
    case tok::Mod: op = BinaryOp::Mod; return true;
    case tok::And: op = BinaryOp::And; return true;
    case tok::Or: op = BinaryOp::Or; return true;
    case tok::Xor: op = BinaryOp::Xor; return true;
    case tok::BitOr: op = BinaryOp::BitOr; return true;
    case tok::BitAnd: op = BinaryOp::BitAnd; return true;
    case tok::BitXor: op = BinaryOp::BitXor; return true;
    case tok::Shl: op = BinaryOp::Shl; return true;
    case tok::Shr: op = BinaryOp::Shr; return true;
    case tok::Less: op = BinaryOp::Lt; return true;
    case tok::LessEqual: op = BinaryOp::Le; return true;
    case tok::Equal: op = BinaryOp::Eq; return true;
    case tok::NotEqual: op = BinaryOp::Ne; return true;
    case tok::GreaterEqual: op = BinaryOp::Ge; return true;
    case tok::Greater: op = BinaryOp::Gt; return true;
    default: return false;
    }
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
        for (; m_tree[leftmost].kind == node::Binary; leftmost = m_tree[leftmost].children[0]) spine.push_back(leftmost);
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
