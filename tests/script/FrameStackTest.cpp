// Frames of the interpreter's stacks: storage that never moves, reused after a release, and a
// reset that lets go of every value handed out above a mark, in every chunk it reached.

#include "script/FrameStack.h"
#include "script/Value.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(FrameStack, ReleasedValuesStayUntilTheResetAboveTheirMark) {
    FrameStack<Value> stack(8);
    Value* below = stack.Acquire(2);
    below[0] = Value::String("kept");
    const auto mark = stack.GetMark();
    Value* first = stack.Acquire(3);  // still in the first chunk
    Value* second = stack.Acquire(4); // does not fit there: the next chunk
    first[2] = Value::String("a");
    second[1] = Value::String("b");

    stack.Release(mark);
    EXPECT_EQ(first[2].StringPart(), "a");
    EXPECT_EQ(second[1].StringPart(), "b");
    // The same storage is handed out again.
    EXPECT_EQ(stack.Acquire(3), first);
    stack.Release(mark);

    stack.ResetAbove(mark);
    EXPECT_TRUE(first[2].IsRealZero());
    EXPECT_TRUE(second[1].IsRealZero());
    EXPECT_EQ(below[0].StringPart(), "kept");
    EXPECT_EQ(stack.Acquire(3), first);
}

} // namespace
} // namespace velto::test
