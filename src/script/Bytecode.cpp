/*
 * Maps error-text codes to their messages and turns a compiled CodeProgram into readable text. The
 * disassembler prints one line per instruction: its index, its op name, then the operands its op
 * uses, with a constant-pool index shown as the constant's debug string. How an op's operands are
 * grouped mirrors how the code generator fills in a, b, c and pos for that op.
 */
#include "script/Bytecode.h"

#include "script/ScriptMessages.h"

namespace velto {

std::string_view ErrorTextMessage(ErrorText t) {
    switch (t) {
    case ErrorText::ExpressionExpected:
        return msg::kExpressionExpected;
    case ErrorText::BooleanExpected:
        return msg::kBooleanExpected;
    case ErrorText::CaseOutsideSwitch:
        return msg::kCaseOutsideSwitch;
    case ErrorText::DefaultOutsideSwitch:
        return msg::kDefaultOutsideSwitch;
    case ErrorText::StatementExpected:
        return msg::kStatementExpected;
    }
    // Reached only by a value outside the enumerators, as when c holds an unexpected number; the
    // result is then an empty message.
    return {};
}

std::string CodeProgram::Disassemble() const {
    std::string out;
    auto number = [&out](std::int32_t n) { out += " " + std::to_string(n); };
    // Takes k as an index into the constant pool and prints that constant, not the number k
    // itself.
    auto constant = [&](std::int32_t k) { out += " " + constants[static_cast<std::size_t>(k)].DebugString(); };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Instruction& in = code[i];
        // For example, an instruction at index 7 with a = 12 and b = -1 prints 7, its op name,
        // then 12 -1, when its op is one of the two-number kind below.
        out += std::to_string(i) + " " + OpName(in.op);
        switch (in.op) {
        case Op::PushConst:
        case Op::AddK:
        case Op::SubK:
        case Op::MulK:
        case Op::DivK:
        case Op::IntDivK:
        case Op::ModK:
        case Op::LtK:
        case Op::LeK:
        case Op::EqK:
        case Op::NeK:
        case Op::GeK:
        case Op::GtK:
            constant(in.a);
            break;
        case Op::GetVar:
        case Op::SetVar:
        case Op::GetLocal:
        case Op::SetLocal:
        case Op::GetLocalIndex:
        case Op::AddL:
        case Op::SubL:
        case Op::MulL:
        case Op::DivL:
        case Op::IntDivL:
        case Op::ModL:
        case Op::RepeatNext:
        case Op::WithStart:
        case Op::WithNext:
            number(in.a);
            number(in.b);
            break;
        case Op::GetVarComputed:
        case Op::CallBuiltin:
        case Op::CallScript:
        case Op::CallExtension:
        case Op::SetTarget:
            number(in.a);
            number(in.c);
            break;
        case Op::GetElement:
        case Op::GetElementL:
        case Op::ModifyVar:
        case Op::ModifyVarK:
        case Op::ModifyLocal:
        case Op::ModifyLocalK:
        case Op::SetElement:
            number(in.a);
            number(in.b);
            number(in.c);
            break;
        case Op::JumpLtK:
        case Op::JumpLeK:
        case Op::JumpEqK:
        case Op::JumpNeK:
        case Op::JumpGeK:
        case Op::JumpGtK:
        case Op::JumpLtLK:
        case Op::JumpLeLK:
        case Op::JumpEqLK:
        case Op::JumpNeLK:
        case Op::JumpGeLK:
        case Op::JumpGtLK:
            number(in.a);
            constant(in.b);
            number(in.c);
            break;
        // An Operands entry carries extra data for the instruction before it, so its meaning is
        // decided by looking at code[i - 1]; i > 0 keeps the first instruction from reading before
        // the vector.
        case Op::Operands:
            // The constant of a ModifyVarK, or the variable and slot of a local; then a position.
            if (i > 0 && (code[i - 1].op == Op::ModifyVarK || code[i - 1].op == Op::ModifyLocalK)) {
                constant(in.a);
            } else if (i > 0 && ((code[i - 1].op >= Op::JumpLtLK && code[i - 1].op <= Op::JumpGtLK) ||
                                 code[i - 1].op == Op::GetElementL)) {
                number(in.a);
                number(in.b);
            }
            // After ModifyVar, ModifyLocal, SetElement or GetLocalIndex, only this source position
            // is printed.
            number(in.pos);
            break;
        case Op::LoopLt:
        case Op::LoopLe:
        case Op::LoopEq:
        case Op::LoopNe:
        case Op::LoopGe:
        case Op::LoopGt:
            // The target, the step and the bound, and the local's slot.
            number(in.a);
            constant(in.b);
            // The step and the bound sit in two consecutive constants, so b + 1 is the bound; here
            // pos holds the local's slot, not a source position.
            constant(in.b + 1);
            number(in.pos);
            break;
        case Op::JumpIfFalse:
        case Op::JumpIfTrue:
        case Op::JumpLt:
        case Op::JumpLe:
        case Op::JumpEq:
        case Op::JumpNe:
        case Op::JumpGe:
        case Op::JumpGt:
            number(in.a);
            // For JumpIfFalse and JumpIfTrue, c is the ErrorText code; for the compare jumps, it
            // is 1 when the jump happens on true. Either way it is printed as a plain number.
            number(in.c);
            break;
        case Op::ResolveTarget:
        case Op::Error:
            number(in.c);
            break;
        case Op::GetBare:
        case Op::SetBare:
        case Op::Jump:
        case Op::RepeatStart:
        case Op::WithEnd:
        case Op::SwitchCase:
        case Op::DeclareGlobal:
            number(in.a);
            break;
        // Ops without operands print only their index and name.
        default:
            break;
        }
        out += "\n";
    }
    return out;
}

} // namespace velto
