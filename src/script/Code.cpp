/*
 * Gives CCode its compile pipeline and the execution wrappers that pass control to the engine.
 * Compiling runs the phases in turn (tokenize, convert, parse, check and fold, generate) and stops
 * at the first one that fails.
 */
#include "script/Code.h"

#include "script/Compiler.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"
#include "script/TextSubstitution.h"

namespace velto {

// Any single error marks the whole compile as failed.
void Diagnostics::Error(std::int32_t position, std::string_view message) {
    m_failed = true;
    m_reporter.Record(m_code, position, message);
}

// Only the substituted form is stored; Text() restores the original each time it is called.
CCode::CCode(std::string_view text, bool isExpression)
    : m_kind(isExpression ? kExpression : kProgram), m_stored(SubstituteText(text)) {}

std::string CCode::Text() const {
    return RestoreText(m_stored);
}

bool CCode::Compile(ScriptEngine& engine) {
    // Clearing first means the recorded errors afterwards belong to this call alone.
    engine.errors.ClearRecorded();
    if (m_compiled) {
        // Nothing is changed here: the compiled program and the kind stay as they were.
        engine.errors.Record(*this, 0, msg::kRecompiling);
        return false;
    }
    Diagnostics diag(engine.errors, *this);
    std::vector<Token> tokens;
    // A failing phase returns before m_compiled is set, so the code stays uncompiled.
    if (!Tokenize(Text(), tokens, diag)) return false;
    if (!ConvertTokens(engine, tokens, diag)) return false;
    Tree tree;
    if (!Parse(engine, tokens, IsExpression(), tree, diag)) return false;
    if (!CheckAndFold(tree, diag)) return false;
    // An expression that folds to a constant keeps no instructions; its value is read through
    // ConstantValue, and IsExpression stays true for the new kind.
    if (IsExpression() && tree[tree.root].kind == node::Constant) {
        m_kind = kConstantExpression;
        m_constant = tree[tree.root].value;
        m_program = CodeProgram{};
    } else {
        Generate(tree, IsExpression(), m_program);
    }
    m_compiled = true;
    return true;
}

bool CCode::Execute(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other, Value& result) const {
    return engine.Execute(*this, self, other, result);
}

bool CCode::ExecuteAndReport(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other,
                             Value& result) const {
    return engine.ExecuteAndReport(*this, self, other, result);
}

bool CCode::ExecuteOrMark(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other,
                          Value& result) const {
    return engine.ExecuteOrMark(*this, self, other, result);
}

} // namespace velto
