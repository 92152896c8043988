/*
 * Checks that compiling script text reports every error with a "line:column" position and accepts
 * the looser forms of the language. It also covers folding constant expressions, rejecting misuse
 * of CCode, limiting nesting depth, and the instruction listing of a compiled program. Most cases
 * build a fresh Fixture, so variables, locals and recorded errors from one case cannot reach the
 * next. Run and Eval return an Outcome carrying the compiled and ok flags, the trace and the error
 * text, which Where turns into the compared position form.
 */
#include "ScriptTestSupport.h"

#include <string>

namespace velto::test {
namespace {

// Columns count from 1 on each line: in "a = #" the # is at column 5, and in "if (a)" the end of
// code is reported at column 6.
TEST(Compile, EveryCompileMessageWithItsPosition) {
    struct Case {
        const char* code;
        const char* where; // "line:column: message"
    };
    const Case cases[] = {
        {"a = #", "1:5: Unexpected symbol."},
        {"a = nothing(1)", "1:5: Unknown function or script: nothing"},
        {"{ a = 1 } b = 2", "1:11: Program ends before end of the code."},
        {"if (a)", "1:6: Unexpected end of code reached."},
        {"a = ", "1:4: Unexpected symbol in expression."},
        {"{ a = 1", "1:7: Symbol } expected."},
        {"do a = 1 b = 2", "1:10: Keyword until expected."},
        {"for i = 0", "1:5: Symbol ( expected."},
        {"for (i = 0; i < 3; i += 1 trace(i)", "1:27: Symbol ) expected."},
        {"switch (a) case 1:", "1:12: Symbol { expected."},
        {"switch (a) { case 1 a = 1 }", "1:21: Symbol : expected."},
        {"switch (a) { default a = 1 }", "1:22: Symbol : expected."},
        {"switch (a) { case 1: a = 1", "1:26: Symbol } expected."},
        {"var x, argument0", "1:8: Cannot redeclare a builtin variable."},
        {"a b", "1:3: Assignment operator expected."},
        {"a.5 = 1", "1:2: Assignment operator expected."},
        {"5 = 3", "1:3: Variable name expected."},
        {"(ret(1)) = 3", "1:10: Variable name expected."},
        {"a.ret(1) = 1", "1:3: Variable name expected."},
        {"a.self = 1", "1:3: Variable name expected."},
        {"a[1 2] = 0", "1:5: Symbol , or ] expected."},
        {"a[1", "1:3: Symbol ] expected."},
        {"a[1,2,3] = 0", "1:10: Only 1- and 2-dimensional arrays are supported."},
        {"trace(1 2)", "1:9: Symbol , or ) expected."},
        {"trace(1", "1:7: Symbol ) expected."},
        {"x = (1", "1:6: Symbol ) expected."},
        {"ret(1, 2)", "1:9: Wrong number of arguments to function or script."},
        {"trace(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
         "1:48: Wrong number of arguments to function or script."},
        {"ret(,1)", "1:5: Unexpected symbol in expression."},
        {"x = )", "1:5: Unexpected symbol in expression."},
        {"\"abc\".x = 1", "1:1: Left hand side must be a real value."},
        {"x = (\"a\" + \"b\").y", "1:6: Left hand side must be a real value."},
        {"x = 1 / 0", "1:9: Division by 0."},
        {"x = 7 mod (2 - 2)", "1:12: Modulo by 0."},
        {"x = -\"a\"", "1:6: Wrong type of arguments to unary operator."},
        {"x = 1 + \"a\"", "1:9: Wrong type of arguments to +."},
        // A line feed after a carriage return counts as the first column of its line.
        {"x = 1\r\ny = 2 + )", "2:10: Unexpected symbol in expression."},
        // The end of the text is the position of errors found there.
        {"x = 1\r\ny = 2 +\r\n", "3:1: Unexpected symbol in expression."},
    };
    // o.compiled must be false, so each error is caught by the compiler, not at run time.
    for (const Case& c : cases) {
        Fixture f;
        const Outcome o = f.Run(c.code);
        EXPECT_FALSE(o.compiled) << c.code;
        EXPECT_EQ(Where(o.error), c.where) << c.code << "\n" << o.error;
    }
}

// Within one trace call values are joined by commas, and separate trace calls are joined by a
// space, as in "5 3" below.
TEST(Compile, AcceptedForms) {
    // Each compiles; the trace shows it means what it should.
    struct Case {
        const char* code;
        const char* trace;
    };
    // The operator case shows + binding before << (1 << 3 = 8) and "1 or 0 and 0" giving 0, so and
    // does not bind tighter than or there.
    const Case cases[] = {
        {"a = 1 b = 2 trace(a, b)", "1,2"},                  // no separators needed
        {"a = 1 if a = 1 then trace(1) else trace(2)", "1"}, // `=` compares in expressions
        {"if 0 trace(1) else if 1 trace(2)", "2"},           // `then` is optional
        {"a := 1; if (a := 1) trace(\"eq\")", "\"eq\""},
        {"trace(1,)", "1"},                           // trailing comma
        {"a[] = 4; trace(a, a[0], a[0,0])", "4,4,4"}, // empty brackets mean the plain value
        {"begin a = 2 trace(a) end", "2"},
        {"{ trace(1) };;", "1"},
        {"a = 1;;;; b = 2;; trace(b)", "2"},
        {"var a b, c; a = 1; b = 2; c = 3; trace(a + b + c)", "6"},
        {"while (false) do trace(1); with (self) do trace(2)", "2"},
        {"x = 1 trace(x & 1 == 1, 1 << 2 + 1, 1 + 2 * 3, 1 or 0 and 0, -2 * -3)", "1,8,7,0,6"},
        {"/* comment */ trace(3) // end", "3"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        const Outcome o = f.Run(c.code);
        EXPECT_TRUE(o.ok) << c.code << "\n" << o.error;
        EXPECT_EQ(o.trace, c.trace) << c.code;
    }
}

TEST(Compile, ExpressionCodes) {
    Fixture f;
    // Eval stops after the first complete expression. An empty expression yields 0, and $10 reads
    // as hexadecimal 16, so $10 + .5 is 16.5.
    EXPECT_EQ(Show(f.Eval("3 4").result), "3"); // tokens after the expression are ignored
    EXPECT_EQ(Show(f.Eval("").result), "0");
    EXPECT_EQ(Show(f.Eval("$10 + .5").result), "16.5");

    // The second argument true compiles the text as an expression. 1 + 2 * 3 folds at compile time
    // to the constant 7, while the twice(3) call keeps the kind kExpression and runs only when
    // executed.
    CCode constant("1 + 2 * 3", true);
    ASSERT_TRUE(constant.Compile(f.engine));
    EXPECT_EQ(constant.kind(), CCode::kConstantExpression);
    EXPECT_EQ(Show(constant.ConstantValue()), "7");
    CCode computed("twice(3)", true);
    ASSERT_TRUE(computed.Compile(f.engine));
    EXPECT_EQ(computed.kind(), CCode::kExpression);
    Value v;
    // A constant expression runs even without instances.
    EXPECT_TRUE(f.engine.Execute(constant, nullptr, nullptr, v));
    EXPECT_EQ(Show(v), "7");
    EXPECT_TRUE(f.engine.Execute(computed, f.self, f.self, v));
    EXPECT_EQ(Show(v), "6");

    // A type error among constants is caught while folding, with the expression text in the
    // message.
    const Outcome bad = f.Eval("\"a\" *\r2");
    EXPECT_EQ(bad.error, "Error in expression:\"a\" *\r2\r position 1: Wrong type of arguments to *.");
}

// Running uncompiled code, compiling twice and running with a null other instance each fail with
// an Internal Error at 1:1. The final Execute shows these failures leave the code usable.
TEST(Compile, InternalErrors) {
    Fixture f;
    CCode code("a = 1", false);
    Value v;
    EXPECT_FALSE(f.engine.Execute(code, f.self, f.self, v));
    EXPECT_EQ(Where(f.engine.errors.RecordedMessage()), "1:1: Internal Error: Executing non-compiled code.");
    ASSERT_TRUE(code.Compile(f.engine));
    EXPECT_FALSE(code.Compile(f.engine));
    EXPECT_EQ(Where(f.engine.errors.RecordedMessage()), "1:1: Internal Error: Recompiling compiled code.");
    EXPECT_FALSE(f.engine.Execute(code, f.self, nullptr, v));
    EXPECT_EQ(Where(f.engine.errors.RecordedMessage()),
              "1:1: Internal Error: Executing code for nil instance.");
    EXPECT_TRUE(f.engine.Execute(code, f.self, f.self, v));

    CCode broken("a = (", false);
    // A failed compile leaves the code marked as not compiled.
    EXPECT_FALSE(broken.Compile(f.engine));
    EXPECT_FALSE(broken.Compiled());
}

TEST(Compile, TextIsStoredSubstitutedAndRestoredExactly) {
    std::string all;
    // All 256 byte values in order, the zero byte included, must come back unchanged from Text().
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    CCode code(all, false);
    EXPECT_EQ(code.Text(), all);
}

// Joins n copies of piece; n = 0 gives "".
std::string Repeated(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// 500 nested parentheses or braces compile and 600 do not, so the limit lies between them. Chained
// if, unary minus, member access, calls and indexing count toward the same depth.
TEST(Compile, NestingIsLimited) {
    const std::string tooDeep = "Expression or statement nesting too deep.";
    struct Case {
        std::string code;
        bool ok;
    };
    const Case cases[] = {
        {"x = " + Repeated("(", 500) + "1" + Repeated(")", 500), true},
        {"x = " + Repeated("(", 600) + "1" + Repeated(")", 600), false},
        {Repeated("{", 500) + Repeated("}", 500), true},
        {Repeated("{", 600) + Repeated("}", 600), false},
        {Repeated("if 1 ", 600) + "x = 1", false},
        {"x = " + Repeated("-", 600) + "1", false},
        {"x = a" + Repeated(".b", 600), false},
        {"x = ret(" + Repeated("ret(", 600) + "1" + Repeated(")", 601), false},
        {"x = a[" + Repeated("a[", 600) + "1" + Repeated("]", 601), false},
    };
    for (const Case& c : cases) {
        Fixture f;
        CCode code(c.code, false);
        // substr keeps the failure output to the first 20 characters of very long code.
        EXPECT_EQ(code.Compile(f.engine), c.ok) << c.code.substr(0, 20);
        if (!c.ok) {
            EXPECT_NE(f.engine.errors.RecordedMessage().find(tooDeep), std::string::npos)
                << c.code.substr(0, 20);
        }
    }
}

// Each chain is one left-leaning line of + operators. The constant one folds to 20000, and with x
// = 1 the variable one gives 1 + 20000 = 20001.
TEST(Compile, LongOperatorChainsAreNotNesting) {
    Fixture f;
    // 20000 terms lean left in one chain; compiling and running them needs no deep recursion.
    const Outcome folded = f.Eval("0" + Repeated(" + 1", 20000));
    EXPECT_EQ(Show(folded.result), "20000");
    const Outcome run = f.Run("x = 1; y = x" + Repeated(" + x", 20000) + "; trace(y)");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.trace, "20001");
}

TEST(Compile, VarNamesAreLocalFromTheirDeclarationOn) {
    Fixture f;
    // Before var i the name means the instance variable, set to 1. After it, i and local.i mean
    // the local, set to 2.
    Outcome o = f.Run("i = 1; var i; i = 2; trace(self.i, i, local.i)");
    EXPECT_EQ(o.trace, "1,2,2");
    // A name declared anywhere earlier in the text is local in all later references.
    o = f.Run("if (0) { var j } j = 5; trace(local.j); k = 3; trace(self.k)");
    EXPECT_EQ(o.trace, "5 3");
    // Locals live for one execution.
    o = f.Run("var i; trace(i)");
    EXPECT_EQ(Where(o.error), "1:14: Unknown variable i");
    // Many declarations are fine.
    std::string many = "var";
    // 12000 names in one var statement, the last of which is assigned and read.
    for (int i = 0; i < 12000; ++i) many += " v" + std::to_string(i);
    many += "; v11999 = 4; trace(v11999)";
    o = f.Run(many);
    EXPECT_EQ(o.trace, "4") << o.error;
}

TEST(Compile, CompiledFormUsesFixedSpecifiersAndFoldedConstants) {
    Fixture f;
    CCode code("x = 2 * 3 + 1; if (x < 10) trace(other.x)", false);
    ASSERT_TRUE(code.Compile(f.engine));
    // The variable index and the trace function index are looked up, so the expected listing does
    // not depend on the size of the tables.
    const std::int32_t x = f.engine.variables.Resolve("x");
    const std::string X = std::to_string(x);
    // 2 * 3 + 1 is folded into one PushConst 7. The comparison with 10 and its branch are a single
    // JumpLtK, and other.x becomes one GetVar with a fixed specifier operand.
    EXPECT_EQ(code.Program().Disassemble(), "0 PushConst 7\n"
                                            "1 SetBare " +
                                                X +
                                                "\n"
                                                "2 GetBare " +
                                                X +
                                                "\n"
                                                "3 JumpLtK 7 10 0\n"
                                                "4 GetVar " +
                                                X +
                                                " -2\n"
                                                "5 CallBuiltin " +
                                                std::to_string(*f.engine.functions.Find("trace")) +
                                                " 1\n"
                                                "6 StoreResult\n"
                                                "7 Exit\n");
}

} // namespace
} // namespace velto::test
