#pragma once
// A small harness that compiles and runs code the way the game will, with test-only built-in
// functions that let the code show what it computes:
//   trace(...)  records its arguments (reals in shortest form, strings in double quotes,
//               separated by commas); calls are separated by spaces in Fixture::trace
//   ret(x)      returns x
//   twice(x)    returns x + x for reals (a fixed-count function)
//   spawn(obj)  adds an instance of object obj to the world and returns its id
//   run(text)   compiles text as a program and runs it for the current self and other,
//               reporting a failure (a nested execution started by a built-in function)

#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

// Shows errors as the headless runner does: the window answers Ignore for non-fatal errors.
class RecordingPresenter final : public ErrorPresenter {
public:
    struct Shown {
        std::string message;
        bool canIgnore;
    };
    std::vector<Shown> shown;
    std::vector<std::pair<std::string, bool>> logged; // message, truncate
    int endGameCalls = 0;
    Choice answer = Choice::Ignore;

    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        shown.push_back({std::string(message), canIgnore});
        return canIgnore ? answer : Choice::Abort;
    }
    void AppendToLog(std::string_view message, bool truncate) override {
        logged.emplace_back(std::string(message), truncate);
    }
    void EndGame() override { ++endGameCalls; }
};

struct Outcome {
    bool compiled = false;
    bool ok = false;
    std::string trace;
    std::string error; // the recorded message, "" when none
    Value result;
};

class Fixture {
public:
    Fixture();
    ~Fixture();

    // Compiles and runs a program for the first instance (self and other).
    Outcome Run(std::string_view program);
    // Compiles and evaluates an expression.
    Outcome Eval(std::string_view expression);
    // Adds a script (compile them with engine.CompileScripts()).
    std::int32_t Script(std::string_view name, std::string_view text) { return engine.AddScript(name, text); }

    ScriptEngine engine;
    ListWorld world;
    ScriptInstance* self;
    RecordingPresenter presenter;
    std::string trace;

private:
    Outcome Go(std::string_view text, bool isExpression);
};

// "L:C: message" from a recorded program error ("Error in code at line L:" ... "at position C:
// message"), or "C: message" from an expression error; the text unchanged if it is neither.
std::string Where(const std::string& recorded);
// Just the message of a recorded error, without its place.
std::string MessageOf(const std::string& recorded);
// The trace of a successful run, else the message of its error.
std::string TraceOrMessage(const Outcome& o);

std::string Show(const Value& v);

} // namespace velto::test
