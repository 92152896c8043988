#include "BuiltinFixture.h"

#include "script/Random.h"

namespace velto::test {
namespace {

TEST(MathFunctions, TypeTestsAndArithmetic) {
    const Case cases[] = {
        {"is_real(1)", "1"},
        {"is_real(\"1\")", "0"},
        {"is_string(\"\")", "1"},
        {"is_string(0)", "0"},
        {"abs(-2.5)", "2.5"},
        {"round(2.5)", "2"}, // ties to even
        {"round(3.5)", "4"},
        {"round(-2.5)", "-2"},
        {"round(-0.4)", "0"},
        {"round(power(10, 300))", "1e+300"},
        {"floor(-1.5)", "-2"},
        {"ceil(-1.5)", "-1"},
        {"ceil(-0.5)", "0"},
        {"floor(10000000000)", "2147483647"}, // 32-bit results saturate
        {"ceil(-10000000000)", "-2147483648"},
        {"sign(0.00000000000001)", "0"},
        {"sign(-0.00000000000001)", "0"},
        {"sign(0.0000000000001)", "1"},
        {"sign(-2)", "-1"},
        {"frac(-1.25)", "-0.25"},
        {"frac(3.75)", "0.75"},
        {"sqr(-3)", "9"},
        {"sqrt(\"16\")", "0"},         // the real part of a string is 0
        {"string_length(12345)", "0"}, // and the string part of a real is empty
    };
    CheckCases(cases);
}

TEST(MathFunctions, FaultsReportTheFunctionsMessage) {
    const Case cases[] = {
        {"sqrt(6.25)", "2.5"},
        {"sqrt(-1)", "0 ! Cannot apply sqrt to negative number."},
        {"exp(1)", "2.718281828459045"},
        {"exp(1000)", "0 ! Error in function exp()."},
        {"exp(-1000)", "0"},
        {"ln(1)", "0"},
        {"ln(0)", "0 ! Error in function ln()."},
        {"ln(-1)", "0 ! Error in function ln()."},
        {"log2(8)", "3"},
        {"log2(0)", "0 ! Error in function log2()."},
        {"log10(1000)", "3"},
        {"log10(-5)", "0 ! Error in function log10()."},
        {"logn(2, 1024)", "10"},
        {"logn(1, 5)", "0 ! Error in function logn()."}, // base 1 divides by ln(1) = 0
        {"logn(0, 5)", "0 ! Error in function logn()."},
        {"logn(10, -1)", "0 ! Error in function logn()."},
        {"power(2, 10)", "1024"},
        {"power(-8, 3)", "-512"},
        {"power(-8, 1 / 3)", "0 ! Error in function power()."},
        {"power(0, -1)", "0 ! Error in function power()."},
        {"power(10, 400)", "0 ! Error in function power()."},
        {"power(0, 0)", "1"},
        {"arcsin(1)", "1.5707963267948966"},
        {"arcsin(-0.5)", "-0.5235987755982989"},
        {"arcsin(1.0001)", "0 ! Error in function arcsin()."},
        {"arccos(-1)", "3.141592653589793"},
        {"arccos(0.5)", "1.0471975511965976"},
        {"arccos(-2)", "0 ! Error in function arccos()."},
        {"arctan(1)", "0.7853981633974483"},
        {"arctan2(1, -1)", "2.356194490192345"}, // y first
    };
    CheckCases(cases);
}

TEST(MathFunctions, TrigonometryAndGeometry) {
    const Case cases[] = {
        {"sin(pi / 2)", "1"},
        {"cos(0)", "1"},
        {"tan(pi / 4)", "0.9999999999999999"},
        {"degtorad(180)", "3.141592653589793"},
        {"radtodeg(pi)", "180"},
        {"point_distance(1, 1, 4, 5)", "5"},
        {"point_direction(0, 0, 0, 10)", "270"}, // y points down the screen
        {"point_direction(0, 0, 0, -10)", "90"},
        {"point_direction(0, 0, 10, -10)", "45"},
        {"point_direction(0, 0, -10, 0)", "180"},
        {"point_direction(0, 0, 10, 10)", "315"},
        {"point_direction(3, 3, 3, 3)", "0"},
        {"lengthdir_x(10, 90)", "0"}, // snapped to the whole number
        {"lengthdir_y(10, 90)", "-10"},
        {"lengthdir_y(10, 0)", "0"},
        {"lengthdir_x(10, 60)", "5"},
        {"lengthdir_x(10, 45)", "7.0710678118654755"},
    };
    CheckCases(cases);
}

TEST(MathFunctions, Aggregates) {
    const Case cases[] = {
        {"min(3, 1, 2)", "1"},
        {"max(3, 1, 2)", "3"},
        {"min()", "0"},
        {"max(\"b\", \"abc\", \"c\")", "\"c\""}, // a string result compares bytes
        {"max(1, \"x\")", "1"},                  // a real result compares the real part (0)
        {"max(-1, \"x\")", "\"x\""},             // ... and takes the argument whole
        {"min(\"a\", 5)", "5"},                  // the string part of 5 is "", below "a"
        {"min3(4, -2, 7)", "-2"},
        {"max3(4, -2, 7)", "7"},
        {"mean(1, 2, 3, 4)", "2.5"},
        {"mean()", "0"},
        {"median(5, 1, 3)", "3"},
        {"median(4, 1, 3, 2)", "2"}, // the lower middle value
        {"median(2, 2, 1)", "2"},
        {"median(7)", "7"},
        {"median()", "0"},
    };
    CheckCases(cases);
}

TEST(MathFunctions, RandomGeneratorSequence) {
    BuiltinFixture f;
    // One draw advances the seed as seed * 134775813 + 1.
    EXPECT_EQ(f.Run("random_set_seed(1); random(1); trace(random_get_seed())").trace, "134775814");
    EXPECT_EQ(
        f.Run("random_set_seed(-1); trace(random_get_seed()); random(1); trace(random_get_seed())").trace,
        "-1 -134775812");
    EXPECT_EQ(f.Run("random_set_seed(12345); repeat (8) trace(irandom(99))").trace, "38 28 7 55 63 34 43 7");
    EXPECT_EQ(
        f.Run("random_set_seed(12345); trace(random(1), random(1), random(1), random_get_seed())").trace,
        "0.3853505323641002,0.2893544191028923,0.07973503787070513,342459380");

    // The same draw through each function (seed 1000 gives u = 0.3799392899964005).
    const Case cases[] = {
        {"random(10)", "3.7993928999640048"},
        {"random_range(10, 20)", "13.799392899964005"},
        {"choose(\"a\", \"b\", \"c\")", "\"b\""},
        {"irandom(5.9)", "2"},           // a draw below floor(x) + 1
        {"irandom(-3.5)", "-1"},         // mirrored: -irandom(3.5)
        {"irandom_range(10, 5.7)", "7"}, // reversed bounds are swapped: 5 .. 10
        {"irandom_range(-5, 5)", "-1"},
        {"irandom(1000000000000)", "379939289996"}, // beyond 2^32: floor(u * n)
    };
    for (const Case& c : cases) {
        f.Run("random_set_seed(1000)");
        EXPECT_EQ(f.Try(c.expression), c.expected) << c.expression;
    }

    // Every call draws exactly once, whatever its arguments; choose() without arguments
    // draws nothing and gives 0.
    const Case fixed[] = {
        {"irandom(0)", "0"}, {"irandom(-0.5)", "0"}, {"irandom_range(3, 3.9)", "3"},
        {"choose(1)", "1"},  {"random(0)", "0"},
    };
    for (const Case& c : fixed) {
        f.Run("random_set_seed(5)");
        EXPECT_EQ(f.Try(c.expression), c.expected) << c.expression;
        EXPECT_EQ(GameRandom().Seed(), 5u * 134775813u + 1u) << c.expression;
    }
    f.Run("random_set_seed(5)");
    EXPECT_EQ(f.Try("choose()"), "0");
    EXPECT_EQ(GameRandom().Seed(), 5u);

    // irandom(1.9) is 0 or 1, and both happen.
    f.Run("random_set_seed(77); seen0 = 0; seen1 = 0; bad = 0; repeat (200) { v = irandom(1.9); "
          "if (v == 0) { seen0 += 1; } else if (v == 1) { seen1 += 1; } else { bad += 1; } } "
          "trace(seen0 > 0, seen1 > 0, bad)");
    EXPECT_EQ(f.trace, "1,1,0");

    EXPECT_EQ(f.Try("randomize()"), "0");
    EXPECT_EQ(GameRandom().Seed(), 99u); // from the services' clock
}

} // namespace
} // namespace velto::test
