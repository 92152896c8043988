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
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Instruction& in = code[i];
        out += std::to_string(i) + " " + OpName(in.op);
        switch (in.op) {
        case Op::PushConst:
            out += " " + constants[static_cast<std::size_t>(in.a)].DebugString();
            break;
        case Op::GetVar:
        case Op::SetVar:
            out += " " + std::to_string(in.a) + " " + std::to_string(in.b);
            break;
        case Op::GetVarComputed:
        case Op::CallBuiltin:
        case Op::CallScript:
        case Op::CallExtension:
            out += " " + std::to_string(in.a) + " " + std::to_string(in.c);
            break;
        case Op::SetTarget:
            out += " " + std::to_string(in.a) + " " + std::to_string(in.c);
            break;
        case Op::PushTarget:
            out += " " + std::to_string(in.b);
            break;
        case Op::ResolveTarget:
        case Op::JumpIfFalse:
        case Op::Error:
            if (in.op == Op::JumpIfFalse) out += " " + std::to_string(in.a);
            out += " " + std::to_string(in.c);
            break;
        case Op::Jump:
        case Op::RepeatStart:
        case Op::WithEnd:
        case Op::SwitchCase:
        case Op::DeclareGlobal:
            out += " " + std::to_string(in.a);
            break;
        case Op::RepeatNext:
        case Op::WithStart:
        case Op::WithNext:
            out += " " + std::to_string(in.a) + " " + std::to_string(in.b);
            break;
        default:
            break;
        }
        out += "\n";
    }
    return out;
}

} // namespace velto
