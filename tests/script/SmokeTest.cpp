/*
 * Checks arithmetic, string joining, trace and a for loop, and that an incomplete expression fails
 * to compile at its column.
 */
#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

TEST(Smoke, Basics) {
    Fixture f;
    auto r = f.Run("a = 1 + 2 * 3; trace(a, \"x\" + \"y\"); for (i = 0; i < 3; i += 1) trace(i)");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.trace, "7,\"xy\" 0 1 2");
    auto e = f.Eval("1 +");
    EXPECT_FALSE(e.compiled);
    EXPECT_EQ(Where(e.error), "3: Unexpected symbol in expression.") << e.error;
}

} // namespace
} // namespace velto::test
