#pragma once
// CCode: one piece of code of a game (a script, a code action, an argument expression, a
// creation code, a trigger condition, a constant's value, a text given to execute_string), in
// one of two flavours: a program (statements) or an expression whose value is wanted.
//
// A code is created from its text, compiled exactly once and then executed any number of
// times. Its text is stored substituted (TextSubstitution.h) and restored when needed.

#include "script/Bytecode.h"
#include "script/Value.h"

#include <string>
#include <string_view>

namespace velto {

class ScriptEngine;
struct ScriptInstance;

class CCode {
public:
    enum Kind { kProgram = 1, kExpression = 2, kConstantExpression = 3 };

    CCode(std::string_view text, bool isExpression);

    // Runs the compiler. False (the code stays uncompiled) with the first error recorded by the
    // engine's error reporter; compiling a compiled code is itself such an error. An expression
    // that folds to a constant becomes kConstantExpression.
    bool Compile(ScriptEngine& engine);

    // The source text as written.
    std::string Text() const;

    Kind kind() const { return m_kind; }
    bool IsExpression() const { return m_kind != kProgram; }
    bool Compiled() const { return m_compiled; }
    // The value of a kConstantExpression.
    const Value& ConstantValue() const { return m_constant; }
    const CodeProgram& Program() const { return m_program; }

    // Execution entry points; see ScriptEngine.
    bool Execute(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other, Value& result) const;
    bool ExecuteAndReport(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other,
                          Value& result) const;
    bool ExecuteOrMark(ScriptEngine& engine, ScriptInstance* self, ScriptInstance* other,
                       Value& result) const;

private:
    Kind m_kind;
    bool m_compiled = false;
    std::string m_stored; // the text, substituted
    Value m_constant;
    CodeProgram m_program;
};

} // namespace velto
