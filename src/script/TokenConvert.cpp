// Phase 2: names become what they denote. A name followed by `(` is a function (scripts first,
// then extension functions, then built-in functions); any other name is a resource or constant
// if one has that name, else a variable. So a variable cannot be named like a resource or a
// constant: such a name always denotes the constant.

#include "script/Compiler.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

namespace velto {

bool ConvertTokens(ScriptEngine& engine, std::vector<Token>& tokens, Diagnostics& diag) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        switch (t.kind) {
        case tok::Identifier: {
            const bool call = i + 1 < tokens.size() && tokens[i + 1].kind == tok::OpenParen;
            if (call) {
                auto function = engine.FindFunction(t.text);
                if (!function) {
                    diag.Error(t.position, std::string(msg::kUnknownFunction) + t.text);
                    return false;
                }
                t.kind = tok::Function;
                t.index = *function;
            } else if (auto constant = engine.FindConstant(t.text)) {
                t.kind = tok::Constant;
                t.value = std::move(*constant);
            } else {
                t.kind = tok::Variable;
                t.index = engine.variables.Resolve(t.text);
            }
            break;
        }
        case tok::Number:
            t.kind = tok::Constant;
            t.value = Value(NumberValue(t.text));
            break;
        case tok::String:
            t.kind = tok::Constant;
            t.value = Value::String(t.text);
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace velto
