/*
 * Reads a trigger record written field by field (a leading int, name, condition, moment, constant
 * name), checks each field and the byte-for-byte write-back, then expects a record with a
 * different leading int to be refused.
 */
#include "data/Trigger.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(Trigger, ReadsTheRecordInStoredOrder) {
    CStream in;
    in.WriteInt(800);
    in.WriteString("on_ground");
    in.WriteString("return place_meeting(x, y + 1, obj_wall);");
    in.WriteInt(kTriggerEndStep);
    in.WriteString("tr_on_ground");
    in.Seek(0);
    CTrigger t;
    ASSERT_TRUE(t.ReadTrigger(in));
    // A Remaining() of 0 shows that the reader took the whole record and nothing beyond it.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(t.name, "on_ground");
    EXPECT_EQ(t.condition, "return place_meeting(x, y + 1, obj_wall);");
    EXPECT_EQ(t.moment, kTriggerEndStep);
    EXPECT_EQ(t.constantName, "tr_on_ground");
    CStream out;
    t.WriteTrigger(out);
    EXPECT_EQ(out.Bytes(), in.Bytes());

    CStream wrong;
    wrong.WriteInt(700);
    wrong.Seek(0);
    EXPECT_FALSE(t.ReadTrigger(wrong));
    EXPECT_EQ(t.name, ""); // reset before the version is checked
}

} // namespace
} // namespace velto
