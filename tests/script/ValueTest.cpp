/*
 * Checks the script Value type and the rounding helpers used with it. A Value is either a real or
 * a string, and each kind reports a neutral other part. The default Value is the real 0, and
 * copies keep their bytes after the source changes. Truth and exact equality are checked on both
 * kinds. RoundToInt64 rounds ties to even and rejects reals beyond int64, while RoundToInt32
 * saturates and marks NaN as invalid.
 */
#include "script/Value.h"
#include "script/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velto {
namespace {

TEST(Value, KindsAndTheirParts) {
    const Value zero;
    EXPECT_TRUE(zero.IsReal());
    EXPECT_EQ(zero.RealPart(), 0.0);
    EXPECT_EQ(zero.StringPart(), "");

    const Value real(2.5);
    EXPECT_EQ(real.kind(), Value::kReal);
    EXPECT_EQ(real.StringPart(), ""); // the string part of a real is empty

    // The string is given with an explicit length of 4, so its zero byte and high byte are kept,
    // and StringPart must return all four bytes.
    const Value text = Value::String(std::string_view("a\0b\xff", 4));
    EXPECT_EQ(text.kind(), Value::kString);
    EXPECT_EQ(text.RealPart(), 0.0); // the real part of a string is 0
    EXPECT_EQ(text.StringPart(), std::string_view("a\0b\xff", 4));
    EXPECT_TRUE(Value::String("").IsString());

    Value v = text; // copies share the bytes and stay valid on their own
    v.SetReal(7);
    EXPECT_TRUE(v.IsReal());
    EXPECT_EQ(text.StringPart().size(), 4u);
    v = text;
    Value moved = std::move(v);
    EXPECT_EQ(moved.StringPart(), text.StringPart());
}

TEST(Value, TruthAndExactEquality) {
    // Truth is judged on the real part against 0.5. So 0.49 is false and 0.5 is true, and a string
    // is false whatever it holds.
    EXPECT_FALSE(Value(0.49).IsTrue());
    EXPECT_TRUE(Value(0.5).IsTrue());
    EXPECT_FALSE(Value::String("1").IsTrue());
    EXPECT_TRUE(Value(1.0).ExactlyEquals(Value(1.0)));
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so bit-exact comparison tells it apart from
    // 0.3.
    EXPECT_FALSE(Value(0.1 + 0.2).ExactlyEquals(Value(0.3)));
    EXPECT_FALSE(Value(1.0).ExactlyEquals(Value::String("1")));
    EXPECT_TRUE(Value::String("ab").ExactlyEquals(Value::String("ab")));
}

TEST(Rounding, TiesToEvenAndInvalidReals) {
    struct Case {
        double in;
        bool valid;
        std::int64_t out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2^63 fails because it is one past the int64 maximum. -2^63 is exactly int64 min and
    // succeeds.
    const Case cases[] = {
        {2.5, true, 2},
        {3.5, true, 4},
        {-2.5, true, -2},
        {-3.5, true, -4},
        {0.5, true, 0},
        {1.5, true, 2},
        {2.49, true, 2},
        {2.51, true, 3},
        {-0.4, true, 0},
        {1e18, true, 1000000000000000000},
        {-9223372036854775808.0, true, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, false, 0},
        {nan, false, 0},
        {inf, false, 0},
        {-inf, false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t out = 0;
        EXPECT_EQ(RoundToInt64(c.in, out), c.valid) << c.in;
        if (c.valid) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
    // Narrowing saturates; a real without an integer names nothing.
    EXPECT_EQ(RoundToInt32(5e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundToInt32(-5e9), std::numeric_limits<std::int32_t>::min());
    // 4294967301 is 2^32 + 5, so a wrapping conversion would give 5; saturation gives the int32
    // maximum instead.
    EXPECT_EQ(RoundToInt32(4294967301.0), std::numeric_limits<std::int32_t>::max()); // not object 5
    EXPECT_EQ(RoundToInt32(nan), kInvalidInt32);
}

} // namespace
} // namespace velto
