/*
 * Runs short programs, each through a fresh Fixture, and checks how statements behave: conditions
 * and loops, break, continue and exit, switch, empty statements, the result slot, and globalvar.
 * Most tables go through CheckAll, which compares either the trace of a successful run or the
 * place and message of its run-time error.
 */
#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

struct Case {
    const char* code;
    const char* expected; // the trace, or "L:C: message" when the run fails
};

// Every case must compile, so each error listed here, such as a string used as a condition, is
// found only when the code runs.
void CheckAll(std::span<const Case> cases) {
    for (const Case& c : cases) {
        Fixture f;
        const Outcome o = f.Run(c.code);
        EXPECT_TRUE(o.compiled) << c.code << "\n" << o.error;
        EXPECT_EQ(o.ok ? o.trace : Where(o.error), c.expected) << c.code;
    }
}

// 0.49 is false and 0.5 is true, so a real condition counts as true from 0.5 up. repeat rounds its
// count to the nearest whole number with ties to even: 2.5 gives two runs and 3.5 gives four, and
// counts below 0.5 run nothing.
TEST(Statements, ConditionsAndLoops) {
    const Case cases[] = {
        {"if (0.49) trace(1); if (0.5) trace(2)", "2"},
        {"if (0) trace(1) else trace(2)", "2"},
        {"if (\"a\") trace(1)", "1:5: Expression expected"},
        {"i = 0; while (i < 3) { trace(i); i += 1 }", "0 1 2"},
        {"while (\"a\") {}", "1:8: Boolean expression expected"},
        {"i = 0; do { trace(i); i += 1 } until (i >= 2)", "0 1"},
        {"do {} until (\"a\")", "1:14: Boolean expression expected"},
        {"for (i = 0; i < 3; i += 1) trace(i)", "0 1 2"},
        {"for (i = 0; \"a\"; i += 1) {}", "1:13: Expression expected"},
        // Counting loops over a `var`, whose step and test may run as one instruction.
        {"var i; for (i = 0; i < 3; i += 1) trace(i)", "0 1 2"},
        {"var i; for (i = 5; i > 0; i -= 2) trace(i)", "5 3 1"},
        {"var i; for (i = 0; i < 3; i -= -1) trace(i)", "0 1 2"},
        {"var i; for (i = 0; i != 1; i += 0.25) trace(i)", "0 0.25 0.5 0.75"},
        {"var i; for (i = 1; i < 10; i *= 3) trace(i)", "1 3 9"},
        {"var i; for (i = 0; i < 5; i += 1) { if (i mod 2 == 0) continue; trace(i) }", "1 3"},
        {"var i; for (i = 0; i < 1.5; i += 0.5) trace(i)", "0 0.5 1"},
        {"var i; for (i = 0; i <= 2; i += 1) { trace(i); i = \"x\" }", "1:33: Wrong type of arguments to +."},
        {"var i; for (i = 0; i < \"x\"; i += 1) {}", "1:24: Cannot compare arguments."},
        {"var i; for (i = 0; i < 2; i += \"a\") trace(i)", "1:32: Wrong type of arguments to +."},
        {"var i; i = 0; while (i < 3) { trace(i); i += 1 }", "0 1 2"},
        {"repeat (2.5) trace(1)", "1 1"}, // ties round to even
        {"repeat (3.5) trace(1)", "1 1 1 1"},
        {"repeat (-1) trace(1)", ""},
        {"repeat (0.4) trace(1)", ""},
        {"n = 2; repeat (n) { n += 1; trace(n) }", "3 4"}, // the count is taken once
        {"repeat (\"3\") trace(1)", "1:9: Repeat count must be a number"},
    };
    CheckAll(cases);
}

// The last case breaks inside the for initializer, outside any loop body, so it ends the code
// after "init" just as exit would.
TEST(Statements, BreakContinueExit) {
    const Case cases[] = {
        {"i = 0; while (1) { i += 1; if (i == 2) continue; if (i > 3) break; trace(i) }", "1 3"},
        {"i = 0; do { i += 1; if (i == 2) continue; trace(i) } until (i >= 3)", "1 3"},
        {"for (i = 0; i < 4; i += 1) { if (i == 1) continue; if (i == 3) break; trace(i) }", "0 2"},
        {"n = 0; repeat (4) { n += 1; if (n == 2) continue; if (n == 3) break; trace(n) }", "1"},
        {"for (i = 0; i < 2; i += 1) for (j = 0; j < 5; j += 1) { if (j == 1) break; trace(i, j) }",
         "0,0 1,0"},
        // A `break` in the step of a `for` ends it and passes on to the loop around it.
        {"while (1) { for (i = 0; i < 3; break) trace(i); trace(\"after\") } trace(\"end\")", "0 \"end\""},
        // Outside any loop, break and continue end the code like exit.
        {"trace(1); break; trace(2)", "1"},
        {"trace(1); continue; trace(2)", "1"},
        {"trace(1); exit; trace(2)", "1"},
        {"for ({ trace(\"init\") break } 1; x = 1) trace(\"body\")", "\"init\""},
    };
    CheckAll(cases);
}

// The third case shows that a default met before any matching case is taken at once, and its body
// then falls through into case 1. Once default is taken, later case values are never evaluated.
TEST(Statements, Switch) {
    const Case cases[] = {
        {"x = 1; switch (x) { case 1: a = 1; case 2: a = 2; break; default: a = 3 } trace(a)", "2"},
        {"x = 7; switch (x) { case 1: a = 1; case 2: a = 2; break; default: a = 3 } trace(a)", "3"},
        {"switch (1) { default: trace(\"d\"); case 1: trace(\"one\") }", "\"d\" \"one\""},
        // Exact comparison: no tolerance.
        {"x = 1 + 0.00000000000001; switch (x) { case 1: trace(\"tol\") default: trace(\"exact\") }",
         "\"exact\""},
        {"switch (\"a\") { case \"b\": trace(1); case \"a\": trace(2) }", "2"},
        {"switch (1) { case \"1\": trace(1) }", ""}, // different kinds never match
        {"switch (5) { case 1: trace(1) }", ""},
        {"switch (1) { case 1: trace(1); break; trace(2) } trace(3)", "1 3"},
        // Cases are evaluated in order until one matches; later ones are not evaluated.
        {"switch (2) { case twice(trace(1)): ; case 2: trace(\"two\"); case twice(trace(3)): }", "1 \"two\""},
        {"switch (1) { default: trace(\"d\"); case ret(trace(\"never\")): trace(\"c\") }", "\"d\" \"c\""},
        // `continue` inside a switch continues the loop around it.
        {"for (i = 0; i < 3; i += 1) { switch (i) { case 1: continue; } trace(i) }", "0 2"},
        {"z = 0; switch (1) { case 1 / z: }", "1:30: Division by 0."},
        {"case 1: x = 1", "1:1: Case statement only allowed inside switch statement."},
        {"default: x = 1", "1:1: Default statement only allowed inside switch statement."},
        {"switch (1) { case 1: { case 2: } }", "1:24: Case statement only allowed inside switch statement."},
    };
    CheckAll(cases);
}

// Every one of these compiles. An empty statement fails only when it is executed, so the one
// skipped after if (0) lets the trace run normally.
TEST(Statements, EmptyStatementsFailWhenRun) {
    const Case cases[] = {
        {"{ ; }", "1:3: Statement expected."},
        {"if (1) ;", "1:8: Statement expected."},
        {"; trace(1)", "1:1: Statement expected."},
        {"if (0) ; trace(1)", "1"},
    };
    CheckAll(cases);
}

TEST(Statements, ResultSlot) {
    struct ResultCase {
        const char* code;
        const char* result;
    };
    // Each run starts with 42 in the result, so 42 in this table means nothing wrote to it.
    const ResultCase cases[] = {
        {"return 3; exit", "3"},
        {"return \"s\"", "\"s\""},
        {"ret(5); x = 1", "5"},    // a bare call statement sets the result
        {"ret(5); trace(1)", "0"}, // trace's own result replaces it
        {"x = 1", "42"},           // untouched: what the caller put there
        {"exit", "42"},
        {"for (i = 0; i < 3; i += 1) if (i == 1) return i * 10", "10"},
    };
    // Execute is called directly rather than through Fixture::Run, so the preset result reaches
    // the code and can be checked afterwards.
    for (const ResultCase& c : cases) {
        Fixture f;
        CCode code(c.code, false);
        ASSERT_TRUE(code.Compile(f.engine)) << c.code;
        Value result(42);
        EXPECT_TRUE(f.engine.Execute(code, f.self, f.self, result)) << c.code;
        EXPECT_EQ(Show(result), c.result) << c.code;
    }
    Fixture f;
    // The reported column, 19, is that of z, the divisor.
    EXPECT_EQ(Where(f.Run("z = 0; return 1 / z").error), "1:19: Division by 0.");
}

// g += 1 from the second instance makes the later trace(g) print 4, showing that both instances
// share one global. trace(self.g) then fails because g is not an instance variable. h, declared
// but never set, reads as 0.
TEST(Statements, GlobalVar) {
    Fixture f;
    ScriptInstance& second = f.world.Add(0);
    EXPECT_TRUE(f.Run("globalvar g, h; g = 3").ok);
    CCode read("trace(g, global.g, h); g += 1", false);
    ASSERT_TRUE(read.Compile(f.engine));
    Value r;
    EXPECT_TRUE(f.engine.Execute(read, &second, &second, r)) << f.engine.errors.RecordedMessage();
    // f.trace still holds this trace because Execute, unlike Run, does not clear it.
    EXPECT_EQ(f.trace, "3,3,0");
    EXPECT_EQ(f.Run("trace(g); trace(self.g)").error.find("Unknown variable g") != std::string::npos, true);
    EXPECT_EQ(f.trace, "4");
}

} // namespace
} // namespace velto::test
