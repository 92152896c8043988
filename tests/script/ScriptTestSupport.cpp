/*
 * Builds the test harness. A Fixture wires an engine to a list world, a recording presenter and
 * five test-only built-in functions, then compiles and runs code for its first instance and
 * collects an Outcome. The built-ins reach the running Fixture through one global pointer. Where,
 * MessageOf and TraceOrMessage reduce a recorded error to its place and text for comparison.
 */
#include "ScriptTestSupport.h"

#include <charconv>

namespace velto::test {

namespace {

// Set by each Fixture constructor and cleared by each destructor; the built-ins below use it, so
// they may only run while the latest Fixture is alive.
Fixture* g_current = nullptr;

void trace(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    std::string line;
    for (int i = 0; i < args.count(); ++i) {
        if (i) line += ",";
        line += Show(args.arg(i));
    }
    // A space goes only between calls, so two calls give a trace such as "0 1", while one call
    // with two arguments gives "0,1".
    if (!g_current->trace.empty()) g_current->trace += " ";
    g_current->trace += line;
}

void ret(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result = args.arg(0);
}

void twice(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(args.argReal(0) * 2);
}

void spawn(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(g_current->world.Add(args.argInt(0)).id);
}

void run(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other, const FunctionArgs& args,
         Value& result) {
    CCode code(args.argString(0), false);
    // Code that fails to compile is not run. Run failures go to ExecuteAndReport, so the calling
    // code goes on.
    if (code.Compile(engine)) engine.ExecuteAndReport(code, &self, &other, result);
}

constexpr FunctionRow kTestFunctions[] = {
    {"trace", trace, kAnyArgumentCount},
    {"ret", ret, 1},
    {"twice", twice, 1},
    {"spawn", spawn, 1},
    {"run", run, 1},
};

} // namespace

std::string Show(const Value& v) {
    if (v.IsString()) return "\"" + std::string(v.StringPart()) + "\"";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.RealPart());
    // Strings are quoted; reals use the shortest form from to_chars, such as 0.25 or 3628800; "?"
    // appears if conversion fails.
    return ec == std::errc{} ? std::string(buffer, end) : "?";
}

Fixture::Fixture() {
    engine.world = &world;
    self = &world.Add(0);
    engine.functions.Register(kTestFunctions);
    engine.errors.presenter = &presenter;
    g_current = this;
}

Fixture::~Fixture() {
    g_current = nullptr;
}

Outcome Fixture::Go(std::string_view text, bool isExpression) {
    Outcome out;
    // The trace is cleared first so the outcome holds only this run's calls. On a compile failure,
    // ok stays false and out.trace stays empty.
    trace.clear();
    CCode code(text, isExpression);
    out.compiled = code.Compile(engine);
    if (!out.compiled) {
        out.error = engine.errors.RecordedMessage();
        return out;
    }
    out.ok = engine.Execute(code, self, self, out.result);
    if (!out.ok) out.error = engine.errors.RecordedMessage();
    out.trace = trace;
    return out;
}

Outcome Fixture::Run(std::string_view program) {
    return Go(program, false);
}
Outcome Fixture::Eval(std::string_view expression) {
    return Go(expression, true);
}

std::string Where(const std::string& recorded) {
    const std::string lineTag(msg::kErrorInCodeAtLine);
    const std::string posTag(msg::kAtPosition);
    if (recorded.rfind(lineTag, 0) == 0) {
        const std::size_t colon = recorded.find(':', lineTag.size());
        const std::size_t pos = recorded.rfind(posTag);
        if (colon != std::string::npos && pos != std::string::npos) {
            return recorded.substr(lineTag.size(), colon - lineTag.size()) + ":" +
                   recorded.substr(pos + posTag.size());
        }
    }
    const std::string exprTag = std::string("\r") + std::string(msg::kExpressionPosition);
    const std::size_t e = recorded.rfind(exprTag);
    if (recorded.rfind(msg::kErrorInExpression, 0) == 0 && e != std::string::npos) {
        return recorded.substr(e + exprTag.size());
    }
    return recorded;
}

std::string MessageOf(const std::string& recorded) {
    const std::string where = Where(recorded);
    const std::size_t space = where.find(' ');
    // Keeps everything after the first space, so "1:4: Division by 0." becomes "Division by 0.".
    return space == std::string::npos ? where : where.substr(space + 1);
}

std::string TraceOrMessage(const Outcome& o) {
    return o.ok ? o.trace : MessageOf(o.error);
}

} // namespace velto::test
