// Phase 5: the checked tree becomes instructions.
//
// Control flow is all jumps. `break` and `continue` go to the innermost enclosing loop (or, for
// `break`, switch); with none around they end the execution as `exit` does, which is what their
// outcome does when it reaches the top. The initial and step statements of a `for` belong to
// the enclosing loop: their `break` or `continue` ends the `for` and passes on outward.

#include "script/Compiler.h"
#include "script/LanguageBuiltins.h"
#include "script/Rounding.h"
#include "script/ScriptLimits.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace velto {

namespace {

class Generator {
public:
    Generator(const Tree& tree, CodeProgram& program) : m_tree(tree), m_out(program) {}

    void Program(bool isExpression) {
        if (isExpression) {
            Expression(m_tree.root);
            Emit(Op::Return, 0, 0, 0, 0);
            Pop(1);
        } else {
            if (m_tree.root != kNoNode) Statement(m_tree.root);
            Emit(Op::Exit);
        }
    }

private:
    // A jump target that may not be known yet; jumps to it are patched when it is placed.
    struct Label {
        std::int32_t position = -1;
        std::vector<std::pair<std::size_t, bool>> fixups; // instruction, target is in b
    };

    struct LoopContext {
        Label* breakTarget;
        Label* continueTarget; // null for a switch, whose `continue` goes to the loop around it
    };

    const Node& N(std::int32_t n) const { return m_tree[n]; }

    std::size_t Emit(Op op, std::int32_t a = 0, std::int32_t b = 0, std::uint8_t c = 0,
                     std::int32_t pos = 0) {
        m_out.code.push_back(Instruction{op, c, a, b, pos});
        return m_out.code.size() - 1;
    }
    void Push(int n) {
        m_depth += n;
        m_out.maxStack = std::max(m_out.maxStack, m_depth);
    }
    void Pop(int n) { m_depth -= n; }

    // Emits op with its target (in a, or in b when inB) set to the label.
    void EmitJump(Op op, Label& target, bool inB = false, std::int32_t other = 0, std::uint8_t c = 0,
                  std::int32_t pos = 0) {
        const std::size_t at =
            inB ? Emit(op, other, target.position, c, pos) : Emit(op, target.position, other, c, pos);
        if (target.position < 0) target.fixups.emplace_back(at, inB);
    }
    void Place(Label& label) {
        label.position = static_cast<std::int32_t>(m_out.code.size());
        for (auto [at, inB] : label.fixups) {
            (inB ? m_out.code[at].b : m_out.code[at].a) = label.position;
        }
        label.fixups.clear();
    }

    std::int32_t Constant(const Value& v) {
        m_out.constants.push_back(v);
        return static_cast<std::int32_t>(m_out.constants.size() - 1);
    }

    // ---- expressions: each leaves one value on the stack -------------------------------------

    void Expression(std::int32_t n) {
        const Node& e = N(n);
        switch (e.kind) {
        case node::Constant:
            Emit(Op::PushConst, Constant(e.value), 0, 0, e.position);
            Push(1);
            break;
        case node::FixedVariable:
            if (IsLocal(e)) {
                Emit(Op::GetLocal, e.op, LocalSlot(e.op), 0, e.position);
            } else if (IsUserVariable(e.op) && e.instance == kNoSpecifier) {
                Emit(Op::GetBare, e.op, 0, 0, e.position);
            } else if (const std::int32_t slot = e.op - kArgument0Variable;
                       slot >= 0 && slot < kMaxCallArguments && (e.instance == kNoSpecifier || e.instance == kSelf)) {
                // Built-in variables are never declared global, so this is always the slot.
                Emit(Op::GetArgument, slot, 0, 0, e.position);
            } else {
                Emit(Op::GetVar, e.op, e.instance, 0, e.position);
            }
            Push(1);
            break;
        case node::Variable: {
            std::int32_t spec = 0;
            if (ConstantSpecifier(e, spec)) {
                if (const Node& last = N(e.children.back()); e.children.size() > 1 && IsLocal(last)) {
                    // The last index is a local, read by the instruction itself.
                    const auto indexes = static_cast<std::uint8_t>(Indexes(e, true, true) + 1);
                    Emit(Op::GetElementL, e.op, spec, indexes, e.position);
                    Emit(Op::Operands, last.op, LocalSlot(last.op), 0, last.position);
                    Pop(indexes - 1);
                    Push(1);
                    break;
                }
                const auto indexes = static_cast<std::uint8_t>(Indexes(e, false));
                Emit(Op::GetElement, e.op, spec, indexes, e.position);
                Pop(indexes);
                Push(1);
                break;
            }
            const auto indexes = static_cast<std::uint8_t>(Reference(n));
            Emit(Op::GetVarComputed, e.op, 0, indexes, e.position);
            Pop(indexes);
            break;
        }
        case node::Call: {
            for (std::int32_t arg : e.children) Expression(arg);
            const auto count = static_cast<std::uint8_t>(e.children.size());
            if (e.op >= kFirstExtensionFunction) {
                Emit(Op::CallExtension, e.op - kFirstExtensionFunction, 0, count, e.position);
            } else if (e.op >= kFirstScriptFunction) {
                Emit(Op::CallScript, e.op - kFirstScriptFunction, 0, count, e.position);
            } else {
                Emit(Op::CallBuiltin, e.op, 0, count, e.position);
            }
            Pop(count);
            Push(1);
            break;
        }
        case node::Unary: {
            const std::int32_t operand = e.children[0];
            Expression(operand);
            UnaryOp op = UnaryOp::Plus;
            MapUnaryOperator(e.op, op);
            static constexpr Op kOps[] = {Op::Not, Op::Neg, Op::Plus, Op::BitNot};
            Emit(kOps[static_cast<std::size_t>(op)], 0, 0, 0, N(operand).position);
            break;
        }
        case node::Binary: {
            // Walk the left spine in a loop (see Fold.cpp).
            std::vector<std::int32_t> spine;
            std::int32_t leftmost = n;
            for (; N(leftmost).kind == node::Binary; leftmost = N(leftmost).children[0])
                spine.push_back(leftmost);
            Expression(leftmost);
            for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
                const std::int32_t right = N(*it).children[1];
                BinaryOp op = BinaryOp::Add;
                MapBinaryOperator(N(*it).op, op);
                const Op withConstant = ConstantOperandOpcode(op);
                if (N(right).kind == node::Constant && withConstant != Op::Error) {
                    Emit(withConstant, Constant(N(right).value), 0, 0, N(right).position);
                    continue;
                }
                const Op withLocal = LocalOperandOpcode(op);
                if (IsLocal(N(right)) && withLocal != Op::Error) {
                    Emit(withLocal, N(right).op, LocalSlot(N(right).op), 0, N(right).position);
                    continue;
                }
                Expression(right);
                Emit(BinaryOpcode(op), 0, 0, 0, N(right).position);
                Pop(1);
            }
            break;
        }
        default:
            // The parser never puts a statement where a value is wanted.
            break;
        }
    }

    static Op BinaryOpcode(BinaryOp op) {
        static constexpr Op kOps[] = {Op::Add, Op::Sub, Op::Mul,   Op::Div,    Op::IntDiv, Op::Mod, Op::And,
                                      Op::Or,  Op::Xor, Op::BitOr, Op::BitAnd, Op::BitXor, Op::Shl, Op::Shr,
                                      Op::Lt,  Op::Le,  Op::Eq,    Op::Ne,     Op::Ge,     Op::Gt};
        return kOps[static_cast<std::size_t>(op)];
    }

    // The operator with a constant right operand, or Error for the operators without that form.
    static Op ConstantOperandOpcode(BinaryOp op) {
        switch (op) {
        case BinaryOp::Add:
            return Op::AddK;
        case BinaryOp::Sub:
            return Op::SubK;
        case BinaryOp::Mul:
            return Op::MulK;
        case BinaryOp::Div:
            return Op::DivK;
        case BinaryOp::IntDiv:
            return Op::IntDivK;
        case BinaryOp::Mod:
            return Op::ModK;
        case BinaryOp::Lt:
            return Op::LtK;
        case BinaryOp::Le:
            return Op::LeK;
        case BinaryOp::Eq:
            return Op::EqK;
        case BinaryOp::Ne:
            return Op::NeK;
        case BinaryOp::Ge:
            return Op::GeK;
        case BinaryOp::Gt:
            return Op::GtK;
        default:
            return Op::Error;
        }
    }

    // The arithmetic operators with a local right operand, or Error for the others.
    static Op LocalOperandOpcode(BinaryOp op) {
        switch (op) {
        case BinaryOp::Add:
            return Op::AddL;
        case BinaryOp::Sub:
            return Op::SubL;
        case BinaryOp::Mul:
            return Op::MulL;
        case BinaryOp::Div:
            return Op::DivL;
        case BinaryOp::IntDiv:
            return Op::IntDivL;
        case BinaryOp::Mod:
            return Op::ModL;
        default:
            return Op::Error;
        }
    }

    static bool IsUserVariable(std::int32_t var) { return var >= kFirstUserVariable; }
    // A plain user variable named with the specifier local (a `var`).
    static bool IsLocal(const Node& e) {
        return e.kind == node::FixedVariable && e.instance == kLocal && IsUserVariable(e.op);
    }

    // The slot of a user variable named with the specifier local, numbered in order of use.
    std::int32_t LocalSlot(std::int32_t var) {
        const auto [it, added] = m_localSlots.try_emplace(var, m_out.localSlots);
        if (added) ++m_out.localSlots;
        return it->second;
    }

    // True, with the specifier, when a variable reference's specifier is a written integer
    // (including the implied -6), which needs no check and need not be pushed.
    bool ConstantSpecifier(const Node& e, std::int32_t& spec) const {
        const Node& s = N(e.children[0]);
        if (s.kind != node::Constant || !s.value.IsReal()) return false;
        spec = RoundToInt32(s.value.RealPart());
        return s.value.RealPart() == static_cast<double>(spec);
    }

    // Pushes the indexes of a variable reference, each checked as soon as it is evaluated
    // (the last one by the instruction that follows, unless checkLast; none of it with
    // skipLast); returns the number pushed.
    int Indexes(const Node& e, bool checkLast = true, bool skipLast = false) {
        const std::size_t end = e.children.size() - (skipLast ? 1 : 0);
        for (std::size_t i = 1; i < end; ++i) {
            const Node& index = N(e.children[i]);
            if (!checkLast && i + 1 == e.children.size()) {
                Expression(e.children[i]);
            } else if (IsLocal(index)) {
                Emit(Op::GetLocalIndex, index.op, LocalSlot(index.op), 0, e.position);
                Emit(Op::Operands, 0, 0, 0, index.position);
                Push(1);
            } else {
                Expression(e.children[i]);
                Emit(Op::CheckIndex, 0, 0, 0, e.position);
            }
        }
        return static_cast<int>(end) - 1;
    }

    // Pushes the specifier and the indexes of a computed variable reference, each checked as
    // soon as it is evaluated; returns the number of indexes.
    int Reference(std::int32_t n) {
        const Node& e = N(n);
        std::int32_t spec = 0;
        const bool integral = ConstantSpecifier(e, spec);
        Expression(e.children[0]);
        if (!integral) Emit(Op::CheckSpecifier, 0, 0, 0, e.position);
        return Indexes(e);
    }

    // ---- statements: each leaves the stack as it found it ------------------------------------

    void Statement(std::int32_t n) {
        const Node& s = N(n);
        switch (s.kind) {
        case node::EmptyProgram:
        case node::Var:
            break;
        case node::Empty:
            Emit(Op::Error, 0, 0, static_cast<std::uint8_t>(ErrorText::StatementExpected), s.position);
            break;
        case node::Case:
            Emit(Op::Error, 0, 0, static_cast<std::uint8_t>(ErrorText::CaseOutsideSwitch), s.position);
            break;
        case node::Default:
            Emit(Op::Error, 0, 0, static_cast<std::uint8_t>(ErrorText::DefaultOutsideSwitch), s.position);
            break;
        case node::Call:
            Expression(n);
            Emit(Op::StoreResult);
            Pop(1);
            break;
        case node::Block:
            for (std::int32_t child : s.children) Statement(child);
            break;
        case node::Assign:
            Assignment(s);
            break;
        case node::If: {
            Label otherwise, end;
            Condition(s.children[0], otherwise, ErrorText::ExpressionExpected);
            Statement(s.children[1]);
            if (s.children.size() > 2) {
                EmitJump(Op::Jump, end);
                Place(otherwise);
                Statement(s.children[2]);
            } else {
                Place(otherwise);
            }
            Place(end);
            break;
        }
        case node::While: {
            Label top, test, end;
            EmitJump(Op::Jump, test);
            Place(top);
            Body(s.children[1], end, &test);
            Place(test);
            Condition(s.children[0], top, ErrorText::BooleanExpected, true);
            Place(end);
            break;
        }
        case node::Do: {
            // The body runs until the condition is true; `continue` goes to the condition.
            Label top, test, end;
            Place(top);
            Body(s.children[0], end, &test);
            Place(test);
            Condition(s.children[1], top, ErrorText::BooleanExpected);
            Place(end);
            break;
        }
        case node::For: {
            Label top, step, test, end;
            Statement(s.children[0]);
            EmitJump(Op::Jump, test);
            Place(top);
            Body(s.children[3], end, &step);
            Place(step);
            Loop(s.children[2], s.children[1], top);
            Statement(s.children[2]);
            Place(test);
            Condition(s.children[1], top, ErrorText::ExpressionExpected, true);
            Place(end);
            break;
        }
        case node::Repeat: {
            Label next, end;
            const std::int32_t count = s.children[0];
            Expression(count);
            const std::int32_t slot = EnterLoopSlot();
            Emit(Op::RepeatStart, slot, 0, 0, N(count).position);
            Pop(1);
            Place(next);
            EmitJump(Op::RepeatNext, end, true, slot);
            Body(s.children[1], end, &next);
            EmitJump(Op::Jump, next);
            Place(end);
            LeaveLoopSlot();
            break;
        }
        case node::With: {
            // WithStart picks the first instance (or jumps to WithEnd when there is none);
            // WithNext moves on and jumps back, or falls through to WithEnd, which restores
            // self and other. `break` goes to WithEnd, `continue` to WithNext.
            Label body, next, end;
            const std::int32_t target = s.children[0];
            Expression(target);
            const std::int32_t slot = EnterLoopSlot();
            EmitJump(Op::WithStart, end, true, slot, 0, N(target).position);
            Pop(1);
            Place(body);
            Body(s.children[1], end, &next);
            Place(next);
            EmitJump(Op::WithNext, body, true, slot);
            Place(end);
            Emit(Op::WithEnd, slot);
            LeaveLoopSlot();
            break;
        }
        case node::Switch:
            Switch(s);
            break;
        case node::Exit:
            Emit(Op::Exit);
            break;
        case node::Return:
            Expression(s.children[0]);
            Emit(Op::Return);
            Pop(1);
            break;
        case node::Break:
            if (m_loops.empty()) {
                Emit(Op::Exit);
            } else {
                EmitJump(Op::Jump, *m_loops.back().breakTarget);
            }
            break;
        case node::Continue: {
            Label* target = nullptr;
            for (auto it = m_loops.rbegin(); it != m_loops.rend() && !target; ++it)
                target = it->continueTarget;
            if (target) {
                EmitJump(Op::Jump, *target);
            } else {
                Emit(Op::Exit);
            }
            break;
        }
        case node::GlobalVar:
            for (std::int32_t name : s.children) Emit(Op::DeclareGlobal, N(name).op, 0, 0, N(name).position);
            break;
        default:
            break;
        }
    }

    // LoopLt (...) for a `for` whose step adds a real constant to a local or subtracts one from
    // it (`i += 1`, `i -= 2`) and whose condition compares the same local with a real constant.
    // It holds all it needs: the top of the body, the step as an amount to add and the bound
    // (two constants side by side), and the local's slot; x - s is exactly x + (-s) unless s is
    // NaN, whose sign would show, so a NaN step takes the general way.
    void Loop(std::int32_t step, std::int32_t cond, const Label& top) {
        const Node& s = N(step);
        const Node& c = N(cond);
        BinaryOp op = BinaryOp::Add;
        if (s.kind != node::Assign || !IsLocal(N(s.children[0])) || N(s.children[1]).kind != node::Constant ||
            c.kind != node::Binary || !MapBinaryOperator(c.op, op) || op < BinaryOp::Lt ||
            !IsLocal(N(c.children[0])) || N(c.children[0]).op != N(s.children[0]).op ||
            N(c.children[1]).kind != node::Constant) {
            return;
        }
        const AssignOp kind = AssignKind(s.op);
        const Value& amount = N(s.children[1]).value;
        const Value& bound = N(c.children[1]).value;
        if ((kind != AssignOp::Add && kind != AssignOp::Sub) || !amount.IsReal() || std::isnan(amount.RealPart()) ||
            !bound.IsReal()) {
            return;
        }
        const std::int32_t constants =
            Constant(kind == AssignOp::Add ? amount.RealPart() : -amount.RealPart());
        Constant(bound);
        static constexpr Op kLoops[] = {Op::LoopLt, Op::LoopLe, Op::LoopEq, Op::LoopNe, Op::LoopGe, Op::LoopGt};
        Emit(kLoops[static_cast<std::size_t>(op) - static_cast<std::size_t>(BinaryOp::Lt)], top.position, constants, 0,
             LocalSlot(N(s.children[0]).op));
    }

    // Evaluates a condition and jumps to target when it is false (or, with whenTrue, when it is
    // true). A comparison jumps by itself.
    void Condition(std::int32_t cond, Label& target, ErrorText message, bool whenTrue = false) {
        const Node& c = N(cond);
        const auto when = static_cast<std::uint8_t>(whenTrue ? 1 : 0);
        BinaryOp op = BinaryOp::Add;
        if (c.kind == node::Binary && MapBinaryOperator(c.op, op) && op >= BinaryOp::Lt) {
            static constexpr Op kJumps[] = {Op::JumpLt, Op::JumpLe, Op::JumpEq,
                                            Op::JumpNe, Op::JumpGe, Op::JumpGt};
            static constexpr Op kJumpsWithConstant[] = {Op::JumpLtK, Op::JumpLeK, Op::JumpEqK,
                                                        Op::JumpNeK, Op::JumpGeK, Op::JumpGtK};
            static constexpr Op kLocalWithConstant[] = {Op::JumpLtLK, Op::JumpLeLK, Op::JumpEqLK,
                                                        Op::JumpNeLK, Op::JumpGeLK, Op::JumpGtLK};
            const auto which = static_cast<std::size_t>(op) - static_cast<std::size_t>(BinaryOp::Lt);
            const Node& left = N(c.children[0]);
            const std::int32_t right = c.children[1];
            if (IsLocal(left) && N(right).kind == node::Constant) {
                EmitJump(kLocalWithConstant[which], target, false, Constant(N(right).value), when,
                         N(right).position);
                Emit(Op::Operands, left.op, LocalSlot(left.op), 0, left.position);
                return;
            }
            Expression(c.children[0]);
            if (N(right).kind == node::Constant) {
                EmitJump(kJumpsWithConstant[which], target, false, Constant(N(right).value), when,
                         N(right).position);
            } else {
                Expression(right);
                EmitJump(kJumps[which], target, false, 0, when, N(right).position);
                Pop(1);
            }
            Pop(1);
            return;
        }
        Expression(cond);
        EmitJump(whenTrue ? Op::JumpIfTrue : Op::JumpIfFalse, target, false, 0, static_cast<std::uint8_t>(message),
                 N(cond).position);
        Pop(1);
    }

    // A loop body, with `break` and `continue` going to the given labels.
    void Body(std::int32_t body, Label& breakTarget, Label* continueTarget) {
        m_loops.push_back(LoopContext{&breakTarget, continueTarget});
        Statement(body);
        m_loops.pop_back();
    }

    std::int32_t EnterLoopSlot() {
        const std::int32_t slot = m_loopDepth++;
        m_out.loopSlots = std::max(m_out.loopSlots, m_loopDepth);
        return slot;
    }
    void LeaveLoopSlot() { --m_loopDepth; }

    void Assignment(const Node& s) {
        const Node& target = N(s.children[0]);
        const std::int32_t value = s.children[1];
        const Node& v = N(value);
        const auto kind = static_cast<std::uint8_t>(AssignKind(s.op));
        if (target.kind == node::FixedVariable) {
            // A plain variable has nothing to resolve before the value.
            const bool local = IsLocal(target);
            const bool bare = IsUserVariable(target.op) && target.instance == kNoSpecifier;
            // The specifier, or for a local its slot.
            const std::int32_t where = local ? LocalSlot(target.op) : target.instance;
            if (kind == static_cast<std::uint8_t>(AssignOp::Set)) {
                Expression(value);
                const Op op = local ? Op::SetLocal : bare ? Op::SetBare : Op::SetVar;
                Emit(op, target.op, bare ? 0 : where, 0, target.position);
                Pop(1);
            } else if (v.kind == node::Constant) {
                Emit(local ? Op::ModifyLocalK : Op::ModifyVarK, target.op, where, kind, target.position);
                Emit(Op::Operands, Constant(v.value), 0, 0, v.position);
            } else {
                Expression(value);
                Emit(local ? Op::ModifyLocal : Op::ModifyVar, target.op, where, kind, target.position);
                Emit(Op::Operands, 0, 0, 0, v.position);
                Pop(1);
            }
            return;
        }
        // The target is resolved (its errors reported) before the value is evaluated.
        std::int32_t spec = 0;
        if (ConstantSpecifier(target, spec)) {
            const int indexes = Indexes(target);
            Expression(value);
            Emit(Op::SetElement, target.op, spec, static_cast<std::uint8_t>(kind + 8 * indexes), target.position);
            Emit(Op::Operands, 0, 0, 0, v.position);
            Pop(indexes + 1);
            return;
        }
        const auto indexes = static_cast<std::uint8_t>(Reference(s.children[0]));
        Emit(Op::ResolveTarget, 0, 0, indexes, target.position);
        Pop(indexes);
        Push(1);
        Expression(value);
        Emit(Op::SetTarget, target.op, v.position, kind, target.position);
        Pop(3);
    }

    static AssignOp AssignKind(std::int32_t token) {
        switch (token) {
        case tok::AddAssign:
            return AssignOp::Add;
        case tok::SubAssign:
            return AssignOp::Sub;
        case tok::MulAssign:
            return AssignOp::Mul;
        case tok::DivAssign:
            return AssignOp::Div;
        case tok::OrAssign:
            return AssignOp::BitOr;
        case tok::AndAssign:
            return AssignOp::BitAnd;
        case tok::XorAssign:
            return AssignOp::BitXor;
        default:
            return AssignOp::Set;
        }
    }

    // The value stays on the stack while the cases are tested in order. A matching case, or
    // the first `default`, stops the scan and jumps into the statements after it, which then
    // run to the end of the switch (fall-through) unless `break` leaves it. Cases after a
    // `default` are never tested.
    void Switch(const Node& s) {
        Label end;
        std::vector<Label> entries(s.children.size());
        Expression(s.children[0]);
        bool stopped = false;
        for (std::size_t i = 1; i < s.children.size() && !stopped; ++i) {
            const Node& c = N(s.children[i]);
            if (c.kind == node::Case) {
                Expression(c.children[0]);
                EmitJump(Op::SwitchCase, entries[i], false, 0, 0, c.position);
                Pop(1);
            } else if (c.kind == node::Default) {
                Emit(Op::Pop);
                EmitJump(Op::Jump, entries[i]);
                stopped = true;
            }
        }
        if (!stopped) {
            Emit(Op::Pop);
            EmitJump(Op::Jump, end);
        }
        Pop(1);
        m_loops.push_back(LoopContext{&end, nullptr});
        for (std::size_t i = 1; i < s.children.size(); ++i) {
            const std::int32_t kind = N(s.children[i]).kind;
            if (kind == node::Case || kind == node::Default) {
                Place(entries[i]);
            } else {
                Statement(s.children[i]);
            }
        }
        m_loops.pop_back();
        Place(end);
    }

    const Tree& m_tree;
    CodeProgram& m_out;
    std::vector<LoopContext> m_loops;
    std::unordered_map<std::int32_t, std::int32_t> m_localSlots;
    std::int32_t m_depth = 0;
    std::int32_t m_loopDepth = 0;
};

} // namespace

void Generate(const Tree& tree, bool isExpression, CodeProgram& program) {
    program = CodeProgram{};
    Generator(tree, program).Program(isExpression);
}

} // namespace velto
