#include "ScriptTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace velto::test {
namespace {

// The result of `left op right`, or the error message, computed folded while compiling (both
// operands constants) and at run time with the right operand in a variable, a constant and a
// `var` local; a comparison also decides conditions at the top of an `if` and at the bottom of
// a loop. All must agree.
struct BinaryCase {
    const char* left;
    const char* op;
    const char* right;
    const char* expected; // Show() of the result, or the message
};

void CheckBinary(const BinaryCase& c) {
    const std::string l = c.left, op = c.op, r = c.right;
    const std::string folded = l + " " + op + " " + r;
    Fixture f;
    const Outcome a = f.Eval(folded);
    EXPECT_EQ(a.ok ? Show(a.result) : MessageOf(a.error), c.expected) << folded;
    std::vector<std::string> runs = {
        "x = " + l + "; y = " + r + "; trace(x " + op + " y)",
        "x = " + l + "; trace(x " + op + " (" + r + "))",
        "var y; x = " + l + "; y = " + r + "; trace(x " + op + " y)",
    };
    static const std::set<std::string> comparisons = {"<", "<=", "==", "=", "!=", "<>", ">=", ">"};
    if (comparisons.count(op) != 0) {
        runs.push_back("x = " + l + "; y = " + r + "; if (x " + op + " y) trace(1) else trace(0)");
        runs.push_back("var v; v = " + l + "; if (v " + op + " (" + r + ")) trace(1) else trace(0)");
        runs.push_back("x = " + l + "; c = 0; while (x " + op + " (" + r + ")) { c = 1; break } trace(c)");
    }
    for (const std::string& run : runs) EXPECT_EQ(TraceOrMessage(f.Run(run)), c.expected) << run;
}

TEST(Operators, Arithmetic) {
    const BinaryCase cases[] = {
        {"1", "+", "2", "3"},
        {"\"ab\"", "+", "\"cd\"", "\"abcd\""},
        {"\"\"", "+", "\"x\"", "\"x\""},
        {"\"a\"", "+", "1", "Wrong type of arguments to +."},
        {"1", "+", "\"a\"", "Wrong type of arguments to +."},
        {"5", "-", "7.5", "-2.5"},
        {"\"a\"", "-", "\"a\"", "Wrong type of arguments to -."},
        {"4", "*", "2.5", "10"},
        {"3", "*", "\"ab\"", "\"ababab\""},
        {"2.5", "*", "\"x\"", "\"xx\""}, // the count rounds, ties to even
        {"3.5", "*", "\"x\"", "\"xxxx\""},
        {"0", "*", "\"x\"", "\"\""},
        {"-2", "*", "\"x\"", "\"\""},
        {"\"ab\"", "*", "3", "Wrong type of arguments to *."},
        {"\"a\"", "*", "\"b\"", "Wrong type of arguments to *."},
        {"1073741824", "*", "\"ab\"", "String too long."},                // 2^31 bytes would be one too many
        {"10000000000000000000000000", "*", "\"a\"", "String too long."}, // beyond 64 bits
        {"10000000000000000000000000", "*", "\"\"", "\"\""},
        {"7", "/", "2", "3.5"},
        {"1", "/", "0", "Division by 0."},
        {"\"a\"", "/", "1", "Wrong type of arguments to /."},
        {"-7", "div", "2", "-3"},
        {"7", "div", "-2", "-3"},
        {"100000000000", "div", "7", "14285714285"}, // quotients beyond 32 bits stay exact
        {"7", "div", "0", "Division by 0."},
        {"\"a\"", "div", "1", "Wrong type of arguments to div."},
        {"7", "mod", "-3", "1"},
        {"-7", "mod", "3", "-1"},
        {"5.5", "mod", "2", "1.5"},
        {"100000000000", "mod", "7", "5"},
        {"7", "mod", "0", "Modulo by 0."},
        {"1", "mod", "\"a\"", "Wrong type of arguments to mod."},
    };
    for (const BinaryCase& c : cases) CheckBinary(c);
}

TEST(Operators, LogicalAndBitwise) {
    const BinaryCase cases[] = {
        {"1", "and", "0.5", "1"},
        {"1", "&&", "0.49", "0"},
        {"0.49", "or", "0.2", "0"},
        {"0", "||", "0.5", "1"},
        {"1", "xor", "1", "0"},
        {"1", "^^", "0", "1"},
        {"\"a\"", "&&", "1", "Wrong type of arguments for &&."},
        {"1", "or", "\"a\"", "Wrong type of arguments for ||."},
        {"\"a\"", "^^", "1", "Wrong type of arguments for ^^."},
        {"5", "|", "3", "7"},
        {"5", "&", "3", "1"},
        {"5", "^", "3", "6"},
        {"2.5", "|", "0", "2"}, // operands round, ties to even
        {"3.5", "|", "0", "4"},
        {"-1", "&", "255", "255"},
        {"\"a\"", "|", "1", "Wrong type of arguments for |."},
        {"\"a\"", "&", "1", "Wrong type of arguments for &."},
        {"\"a\"", "^", "1", "Wrong type of arguments for ^."},
        {"1", "<<", "3", "8"},
        {"1", "<<", "64", "0"},
        {"1", "<<", "-1", "2147483648"}, // negative counts shift by their low five bits
        {"1", "<<", "200", "256"},       // 200 is the byte -56, whose low five bits are 8
        {"1", "<<", "63", "-9223372036854775808"},
        {"-1", ">>", "1", "9223372036854775808"}, // logical: zeros come in; 2^63 - 1 as a real
        {"256", ">>", "4", "16"},
        {"\"a\"", "<<", "1", "Wrong type of arguments for <<."},
        {"1", ">>", "\"a\"", "Wrong type of arguments for >>."},
    };
    for (const BinaryCase& c : cases) CheckBinary(c);
}

TEST(Operators, ComparisonsUseATolerance) {
    const BinaryCase cases[] = {
        {"0.1 + 0.2", "==", "0.3", "1"},
        {"1", "==", "1 + 0.00000000000001", "1"},
        {"1", "!=", "1 + 0.00000000000001", "0"},
        {"1", "<>", "1.001", "1"},
        {"1", "<", "1 + 0.00000000000001", "0"},
        {"1", "<", "1 + 0.000000000001", "1"},
        {"1 + 0.00000000000001", "<=", "1", "1"},
        {"1 + 0.00000000000001", ">", "1", "0"},
        {"1", ">=", "1 + 0.00000000000001", "1"},
        {"2", "=", "2", "1"},
        {"\"a\"", "<", "\"b\"", "1"},
        {"\"B\"", "<", "\"a\"", "1"}, // byte order
        {"\"ab\"", "<", "\"abc\"", "1"},
        {"\"abc\"", "==", "\"abc\"", "1"},
        {"\"\xe9\"", ">", "\"z\"", "1"}, // bytes compare unsigned
        {"1", "==", "\"1\"", "Cannot compare arguments."},
        {"\"1\"", "<", "1", "Cannot compare arguments."},
    };
    for (const BinaryCase& c : cases) CheckBinary(c);
}

TEST(Operators, Unary) {
    struct Case {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"!0.49", "1"},
        {"not 0.5", "0"},
        {"-(2)", "-2"},
        {"+3", "3"},
        {"~5", "-6"},
        {"~2.5", "-3"},
        {"--3", "3"},
        {"!!2", "1"},
        {"- - -1", "-1"},
        {"!\"a\"", "Wrong type of arguments to unary operator."},
        {"-\"a\"", "Wrong type of arguments to unary operator."},
        {"+\"a\"", "Wrong type of arguments to unary operator."},
        {"~\"a\"", "Wrong type of arguments to unary operator."},
    };
    for (const Case& c : cases) {
        Fixture f;
        const Outcome folded = f.Eval(c.expr);
        EXPECT_EQ(folded.ok ? Show(folded.result) : MessageOf(folded.error), c.expected) << c.expr;
        // The same operator on a value only known at run time.
        const std::string operand = c.expr;
        const std::size_t start = operand.find_first_not_of("!-+~not ");
        const std::string run = "v = " + operand.substr(start) + "; trace(" + operand.substr(0, start) + "v)";
        EXPECT_EQ(TraceOrMessage(f.Run(run)), c.expected) << run;
    }
}

TEST(Operators, RealsWithoutIntegersAndNaN) {
    Fixture f;
    // inf - inf is NaN: no comparison holds (not even !=), bitwise operators give 0.
    const std::string huge = "1" + std::string(308, '0'); // the language has no exponent notation
    const Outcome o = f.Run("big = " + huge +
                            " * 10; n = big - big;"
                            "trace(n == n, n != n, n < 1, n >= 1, ~n, n | 1, 1 << n, big & 1, !n);"
                            "if (n == n || n != n) trace(1); while (n < 1 || n >= 1) break; trace(2)");
    EXPECT_EQ(o.trace, "0,0,0,0,0,0,0,0,0 2") << o.error;
    // Without an integer, a specifier names nothing, an index is out of range and a count is none.
    const std::string setup = "big = " + huge + " * 10; n = big - big; ";
    EXPECT_EQ(f.Run(setup + "with (n) trace(1); with (big) trace(2); repeat (big) trace(3); trace(4)").trace,
              "4");
    EXPECT_EQ(TraceOrMessage(f.Run(setup + "a[n] = 1")), "Array index >= 32000");
    EXPECT_EQ(TraceOrMessage(f.Run(setup + "a[-big] = 1")), "Negative array index");
    EXPECT_FALSE(f.Run(setup + "(n).x = 1").ok);
}

TEST(Operators, NoShortCircuit) {
    Fixture f;
    const Outcome o = f.Run("x = 0; y = (x != 0 && 1 / x > 2)");
    EXPECT_EQ(Where(o.error), "1:27: Division by 0.");
    const Outcome calls = f.Run("z = (0 and ret(trace(1))) or (1 or ret(trace(2)))");
    EXPECT_EQ(calls.trace, "1 2");
}

TEST(Operators, RunTimeErrorsPointAtTheRightOperand) {
    Fixture f;
    EXPECT_EQ(Where(f.Run("s = \"a\"\r\nt = 1 + (s + s)").error), "2:11: Wrong type of arguments to +.");
    EXPECT_EQ(Where(f.Run("s = \"a\"; t = -s").error), "1:15: Wrong type of arguments to unary operator.");
    // The right operand a constant or a local, also in conditions.
    EXPECT_EQ(Where(f.Run("s = \"a\"; t = s - 1").error), "1:18: Wrong type of arguments to -.");
    EXPECT_EQ(Where(f.Run("var v; v = \"a\"; t = 1 - v").error), "1:25: Wrong type of arguments to -.");
    EXPECT_EQ(Where(f.Run("var v; v = \"a\"; if (v < 1) {}").error), "1:25: Cannot compare arguments.");
    EXPECT_EQ(Where(f.Run("var v; t = 1 - v").error), "1:16: Unknown variable v");
    EXPECT_EQ(Where(f.Run("var v; if (v < 1) {}").error), "1:12: Unknown variable v");
}

} // namespace
} // namespace velto::test
