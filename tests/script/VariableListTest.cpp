/*
 * Tests CVariableList and CGlobalScope. CVariableList maps variable indexes to a plain value plus
 * rows of array elements, addressed by the combined index row * kArraySide + column. CGlobalScope
 * flags declared global user indexes and owns their variables. The helpers At and Dump read single
 * elements and render whole lists, so the tests can compare contents. Cases cover growth, copying,
 * clearing, the stored stream form, and the rejection of damaged streams, after which the list
 * must be empty.
 */
#include "script/VariableList.h"
#include "data/Stream.h"
#include "script/GlobalScope.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

constexpr std::int32_t kA = 100000;
constexpr std::int32_t kB = 100001;

// The element, or a marker string when it is missing.
Value At(const CVariableList& list, std::int32_t index, std::int32_t combined) {
    // Find gives null for a missing index or element, so the marker makes absence visible where
    // the tests compare values.
    const Value* v = list.Find(index, combined);
    return v ? *v : Value::String("<missing>");
}

// Renders each entry's index, plain value and every row's elements in order, so equal contents
// give equal text.
std::string Dump(const CVariableList& list) {
    std::string out;
    for (const auto& e : list.Entries()) {
        out += std::to_string(e.index) + "=" + e.value.DebugString() + "[";
        for (const auto& row : e.rows) {
            out += "(";
            for (const Value& v : row) out += v.DebugString() + " ";
            out += ")";
        }
        out += "] ";
    }
    return out;
}

TEST(VariableList, CombinedIndexesAddressPlainValueRowsAndColumns) {
    CVariableList list;
    list.Set(kA, 0, Value(5));
    ASSERT_NE(list.Find(kA, 0), nullptr);
    EXPECT_EQ(At(list, kA, 0).RealPart(), 5); // `a` is a[0] and a[0,0]
    EXPECT_EQ(list.Find(kA, 3), nullptr);     // a[1..] do not exist yet

    list.Set(kA, 3, Value(1)); // a[3] is a[0,3]
    EXPECT_EQ(At(list, kA, 3).RealPart(), 1);
    EXPECT_EQ(At(list, kA, 1).DebugString(), "0"); // elements before it were created as 0

    list.Set(kB, 2 * kArraySide + 5, Value::String("x")); // b[2,5]
    const auto& b = list.Entries()[1];
    // b[2,5] creates rows 0 and 1 empty and fills row 2 with elements 0..5. Combined index 0 still
    // reads 0.
    ASSERT_EQ(b.rows.size(), 3u);
    EXPECT_TRUE(b.rows[0].empty());
    EXPECT_TRUE(b.rows[1].empty());
    EXPECT_EQ(b.rows[2].size(), 6u);
    EXPECT_EQ(list.Find(kB, 1 * kArraySide + 0), nullptr); // row 1 holds nothing
    EXPECT_EQ(At(list, kB, 2 * kArraySide + 5).StringPart(), "x");
    EXPECT_EQ(At(list, kB, 0).DebugString(), "0");
    EXPECT_EQ(list.Find(kA + 7, 0), nullptr);
}

TEST(VariableList, ManyVariablesAreFoundAfterTheIndexGrows) {
    CVariableList list;
    // Indexes spaced by 7 from kA, a thousand of them, force the lookup to grow, and each must
    // still be found afterwards.
    for (int i = 0; i < 1000; ++i) list.Set(kA + i * 7, 0, Value(i));
    list.Ensure(kA); // present: unchanged
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(At(list, kA + i * 7, 0).RealPart(), i);
    EXPECT_EQ(list.Count(), 1000u);
    CVariableList copy;
    // After Assign, clearing the source leaves the copy's entries readable.
    copy.Assign(list);
    list.Clear();
    EXPECT_EQ(list.Find(kA, 0), nullptr);
    EXPECT_EQ(At(copy, kA + 7 * 999, 0).RealPart(), 999);
}

// Plain values, a second row and a built-in index must all come back identical, as compared
// through Dump.
TEST(VariableList, StoredFormRoundTrips) {
    CVariableList list;
    list.Set(kA, 0, Value::String("hi"));
    list.Set(kA, kArraySide + 2, Value(3.25));
    list.Set(7, 0, Value(1)); // a built-in index, as `global.score` stores it
    CStream s;
    list.WriteTo(s);
    s.Seek(0);
    CVariableList back;
    back.Set(kB, 0, Value(9)); // reading replaces the content
    ASSERT_TRUE(back.ReadFrom(s));
    EXPECT_FALSE(s.err());
    EXPECT_EQ(Dump(back), Dump(list));
}

// A stored list: marker, then entries given as raw integers and values.
CStream StoredList(std::int32_t marker, std::int32_t count, std::int32_t index, std::int32_t kind,
                   std::int32_t rows, std::int32_t elements, std::int32_t written = -1) {
    // A written count below elements leaves the stream shorter than the declared row, which makes
    // a truncated element.
    if (written < 0) written = elements;
    CStream s;
    // Field order: marker and entry count, then per entry its index, kind, a real, a string and
    // the row count. For a row, the element count follows, then each element as a kind int, a real
    // and a string.
    s.WriteInt(marker);
    s.WriteInt(count);
    s.WriteInt(index);
    s.WriteInt(kind);
    s.WriteDouble(1);
    s.WriteString("");
    s.WriteInt(rows);
    if (rows > 0) {
        s.WriteInt(elements);
        for (int i = 0; i < written; ++i) {
            s.WriteInt(0);
            s.WriteDouble(i);
            s.WriteString("");
        }
    }
    s.Seek(0);
    return s;
}

TEST(VariableList, DamagedStoredFormsAreRejectedAndLeaveTheListEmpty) {
    struct Case {
        const char* what;
        CStream stream;
        bool ok;
    };
    // Only the valid and empty-row streams are well formed; every other stream trips one check of
    // ReadFrom. After a failed read, even the kB entry set beforehand must be gone.
    Case cases[] = {
        {"valid", StoredList(440, 1, kA, 0, 1, 2), true},
        {"wrong marker", StoredList(441, 1, kA, 0, 0, 0), false},
        {"count beyond the data", StoredList(440, 1000000, kA, 0, 0, 0), false},
        {"negative count", StoredList(440, -1, kA, 0, 0, 0), false},
        {"index neither built-in nor user", StoredList(440, 1, 5000, 0, 0, 0), false},
        {"negative index", StoredList(440, 1, -3, 0, 0, 0), false},
        {"unknown kind", StoredList(440, 1, kA, 2, 0, 0), false},
        {"rows beyond the data", StoredList(440, 1, kA, 0, 40000, 0), false},
        {"empty row", StoredList(440, 1, kA, 0, 1, 0), true},
        {"elements beyond the data", StoredList(440, 1, kA, 0, 1, 1000, 2), false},
        {"truncated element", StoredList(440, 1, kA, 0, 1, 3, 2), false},
    };
    for (Case& c : cases) {
        CVariableList list;
        list.Set(kB, 0, Value(1));
        EXPECT_EQ(list.ReadFrom(c.stream), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(list.Count(), 0u) << c.what;
        }
    }
}

// DeclareGlobal acts only on user indexes (kA upward): it flags the index and creates the variable
// as 0. kA + 25000 checks a flag far beyond the first ones, and its neighbour must stay unflagged.
TEST(GlobalScope, DeclaredNamesAndTheirStoredForm) {
    CGlobalScope g;
    EXPECT_FALSE(g.IsDeclaredGlobal(kA));
    g.DeclareGlobal(kA);
    EXPECT_TRUE(g.IsDeclaredGlobal(kA));
    ASSERT_NE(g.Variables().Find(kA, 0), nullptr); // exists as 0 from now on
    g.DeclareGlobal(3);                            // built-in indexes are ignored
    EXPECT_FALSE(g.IsDeclaredGlobal(3));
    EXPECT_EQ(g.Variables().Find(3, 0), nullptr);
    g.DeclareGlobal(kA + 25000); // beyond the first 10000 flags
    EXPECT_TRUE(g.IsDeclaredGlobal(kA + 25000));
    EXPECT_FALSE(g.IsDeclaredGlobal(kA + 24999));

    CStream s;
    g.WriteTo(s);
    s.Seek(0);
    CGlobalScope back;
    ASSERT_TRUE(back.ReadFrom(s));
    EXPECT_TRUE(back.IsDeclaredGlobal(kA + 25000));
    EXPECT_NE(back.Variables().Find(kA, 0), nullptr);

    // A stream starting with an unexpected marker fails ReadFrom and leaves both the flags and the
    // variables empty.
    CStream wrong;
    wrong.WriteInt(701);
    wrong.Seek(0);
    EXPECT_FALSE(back.ReadFrom(wrong));
    EXPECT_FALSE(back.IsDeclaredGlobal(kA));
    EXPECT_EQ(back.Variables().Count(), 0u);

    // Reset clears declarations and variables alike.
    g.Reset();
    EXPECT_FALSE(g.IsDeclaredGlobal(kA));
    EXPECT_EQ(g.Variables().Count(), 0u);
}

} // namespace
} // namespace velto
