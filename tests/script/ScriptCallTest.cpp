#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

class Scripts : public Fixture {
public:
    // Adds the scripts, compiles them all and runs the program.
    Outcome With(std::initializer_list<std::pair<const char*, const char*>> scripts, const char* program) {
        for (const auto& [name, text] : scripts) Script(name, text);
        EXPECT_TRUE(engine.CompileScripts()) << engine.errors.RecordedMessage();
        return Run(program);
    }
};

TEST(ScriptCalls, ResultsAndArguments) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> scripts;
        const char* program;
        const char* trace;
    };
    const Case cases[] = {
        {{{"three", "return 3; exit"}}, "trace(three())", "3"},
        {{{"last", "x = 1; ret(\"call\")"}}, "trace(last())", "\"call\""}, // the last call statement
        {{{"none", "x = 1"}}, "trace(none())", "0"},                       // no return: the real 0
        {{{"args", "trace(argument0, argument1, argument2, argument[1])"}},
         "args(1, \"b\")",
         "1,\"b\",0,\"b\""},
        // The caller's argument variables are back after the call.
        {{{"inner", "argument0 = 9; trace(argument0)"}, {"outer", "inner(5); trace(argument0)"}},
         "outer(\"mine\")",
         "9 \"mine\""},
        {{{"fact", "if (argument0 <= 1) return 1; return argument0 * fact(argument0 - 1)"}},
         "trace(fact(10))",
         "3628800"},
        // A script named like a built-in function is called instead of it.
        {{{"ret", "return \"script\""}}, "trace(ret(1))", "\"script\""},
        // Scripts take any number of arguments.
        {{{"count", "trace(argument15)"}}, "count(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)", "16"},
    };
    for (const Case& c : cases) {
        Scripts s;
        const Outcome o = s.With(c.scripts, c.program);
        EXPECT_TRUE(o.ok) << c.program << "\n" << o.error;
        EXPECT_EQ(o.trace, c.trace) << c.program;
    }
}

// Calls run one after another in the caller's loop; each keeps its own locals, self and other,
// and hands back the caller's argument variables exactly as they were.
TEST(ScriptCalls, EachCallKeepsItsOwnState) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> scripts;
        const char* program;
        const char* trace;
    };
    const Case cases[] = {
        {{{"rec", "var x; x = argument0; if (x > 0) rec(x - 1); trace(x)"}}, "rec(3)", "0 1 2 3"},
        // A slot beyond the arguments the caller got, and -0, which is no plain 0.
        {{{"s", "trace(argument5, argument0); argument5 = 3; argument0 = 4"},
          {"t", "argument5 = 7; argument0 = -0; s(1); trace(argument5, argument0)"}},
         "t(9)",
         "0,1 7,-0"},
        // Slots the callee writes beyond its arguments, by name or by index, are 0 again after.
        {{{"s", "argument7 = 3; argument[8] = 4"}, {"t", "s(1); trace(argument7, argument8)"}}, "t()", "0,0"},
        // What an earlier call left in slots it had is gone for the next call with fewer.
        {{{"a", "argument6 = \"x\""},
          {"b", "trace(argument2, argument6); argument7 = 1; trace(argument2, argument6)"}},
         "a(1, 2, \"y\"); b(1)",
         "0,0 0,0"},
        {{{"visit", "with (argument0) v = 1; v = 2"}}, "i = spawn(3); visit(i); trace(v, i.v)", "2,1"},
        {{{"e", "trace(1); exit; trace(2)"}}, "e(); trace(3)", "1 3"},
        // A failure in code run by a built-in function inside a call is reported there.
        {{{"bad", "x = 1 / argument0"}, {"outer", "run(\"bad(0)\"); trace(\"on\")"}},
         "outer(); trace(\"end\")",
         "\"on\" \"end\""},
    };
    for (const Case& c : cases) {
        Scripts s;
        const Outcome o = s.With(c.scripts, c.program);
        EXPECT_TRUE(o.ok) << c.program << "\n" << o.error;
        EXPECT_EQ(o.trace, c.trace) << c.program;
        EXPECT_EQ(s.engine.ExecutionDepth(), 0) << c.program;
    }
}

TEST(ScriptCalls, FailuresStackOneLinePerScript) {
    Scripts s;
    const Outcome o =
        s.With({{"inner", "x = 1 / argument0"}, {"outer", "trace(\"in\"); inner(0); trace(\"no\")"}},
               "outer(); trace(\"after\")");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.trace, "\"in\"");
    EXPECT_EQ(o.error, "In script outer:\rIn script inner:\rError in code at line 1:\r   x = 1 / argument0\r"
                       "          ^\rat position 9: Division by 0.");

    // Execute or mark gives "ERROR" as the result; Execute and report shows the message.
    CCode call("inner(0)", false);
    ASSERT_TRUE(call.Compile(s.engine));
    Value result;
    EXPECT_FALSE(s.engine.ExecuteOrMark(call, s.self, s.self, result));
    EXPECT_EQ(Show(result), "\"ERROR\"");
    EXPECT_FALSE(s.engine.ExecuteAndReport(call, s.self, s.self, result));
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].message.rfind("In script inner:\r", 0), 0u);
    EXPECT_TRUE(s.presenter.shown[0].canIgnore);
    EXPECT_FALSE(s.engine.errors.Recorded());
    EXPECT_TRUE(s.engine.errors.ErrorOccurred());
    EXPECT_FALSE(s.engine.errors.Aborting());
}

TEST(ScriptCalls, NestedExecutionFromABuiltinReportsAndGoesOn) {
    Scripts s;
    const Outcome o = s.Run("run(\"trace(1)\"); run(\"x = y\"); trace(2)");
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.trace, "1 2");
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_NE(s.presenter.shown[0].message.find("Unknown variable y"), std::string::npos);
}

TEST(ScriptCalls, CompileFailureOfAScriptIsFatal) {
    Scripts s;
    s.Script("good", "x = 1");
    s.Script("bad", "x = ");
    EXPECT_FALSE(s.engine.CompileScripts());
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].message,
              "COMPILATION ERROR in Script: bad\rError in code at line 1:\r   x = \r     ^\r"
              "at position 4: Unexpected symbol in expression.");
    EXPECT_FALSE(s.presenter.shown[0].canIgnore);
    EXPECT_TRUE(s.engine.errors.Aborting());
    EXPECT_EQ(s.presenter.endGameCalls, 1);
    EXPECT_EQ(s.engine.ScriptName(1), "bad");
    EXPECT_EQ(s.engine.ScriptName(7), "<undefined>");
}

TEST(ScriptCalls, MissingScriptSlot) {
    Scripts s;
    s.engine.AddMissingScript();
    EXPECT_FALSE(s.engine.ScriptExists(0));
    Value r;
    EXPECT_FALSE(s.engine.CallScript(0, *s.self, *s.self, r, {}));
    EXPECT_FALSE(s.engine.errors.Recorded()); // no message of its own
}

TEST(ScriptCalls, EndlessRecursionEndsTheGameWithAFatalError) {
    Scripts s;
    const Outcome o = s.With({{"forever", "forever()"}}, "forever()");
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].message, "Too many nested calls; the stack would overflow.");
    EXPECT_FALSE(s.presenter.shown[0].canIgnore);
    EXPECT_TRUE(s.engine.errors.Aborting());
    EXPECT_EQ(s.presenter.endGameCalls, 1);
    EXPECT_EQ(s.engine.ExecutionDepth(), 0);

    // Nested `with` bodies count too.
    Scripts w;
    const Outcome nested = w.With({{"deeper", "with (self) deeper()"}}, "deeper()");
    EXPECT_FALSE(nested.ok);
    EXPECT_TRUE(w.engine.errors.Aborting());
    EXPECT_EQ(w.engine.ExecutionDepth(), 0);
}

TEST(ScriptCalls, DeepButFiniteRecursionWorks) {
    Scripts s;
#if defined(__SANITIZE_ADDRESS__)
    // Sanitized frames are larger; the stack check stops earlier there.
    const char* program = "trace(down(1000))";
#else
    const char* program = "trace(down(4000))";
#endif
    const Outcome o = s.With({{"down", "if (argument0 > 0) return down(argument0 - 1); return 7"}}, program);
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.trace, "7");
    EXPECT_FALSE(s.engine.errors.Aborting());
}

} // namespace
} // namespace velto::test
