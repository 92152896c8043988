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
    return {};
}

std::string CodeProgram::Disassemble() const {
    std::string out;
    auto number = [&out](std::int32_t n) { out += " " + std::to_string(n); };
    auto constant = [&](std::int32_t k) { out += " " + constants[static_cast<std::size_t>(k)].DebugString(); };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Instruction& in = code[i];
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
        case Op::ModifyVar:
        case Op::ModifyVarK:
        case Op::ModifyLocal:
        case Op::ModifyLocalK:
        case Op::SetElement:
            number(in.a);
            number(in.b);
            number(in.c);
            break;
        case Op::JumpUnlessLtK:
        case Op::JumpUnlessLeK:
        case Op::JumpUnlessEqK:
        case Op::JumpUnlessNeK:
        case Op::JumpUnlessGeK:
        case Op::JumpUnlessGtK:
            number(in.a);
            constant(in.b);
            break;
        case Op::Operands:
            // The constant of a ModifyVarK, then the value's position.
            if (i > 0 && (code[i - 1].op == Op::ModifyVarK || code[i - 1].op == Op::ModifyLocalK)) constant(in.a);
            number(in.pos);
            break;
        case Op::JumpIfFalse:
            number(in.a);
            number(in.c);
            break;
        case Op::ResolveTarget:
        case Op::Error:
            number(in.c);
            break;
        case Op::GetBare:
        case Op::SetBare:
        case Op::Jump:
        case Op::JumpUnlessLt:
        case Op::JumpUnlessLe:
        case Op::JumpUnlessEq:
        case Op::JumpUnlessNe:
        case Op::JumpUnlessGe:
        case Op::JumpUnlessGt:
        case Op::RepeatStart:
        case Op::WithEnd:
        case Op::SwitchCase:
        case Op::DeclareGlobal:
            number(in.a);
            break;
        default:
            break;
        }
        out += "\n";
    }
    return out;
}

} // namespace velto
