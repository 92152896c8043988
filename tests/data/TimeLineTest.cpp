#include "data/TimeLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velto {
namespace {

// An event whose actions are told apart by their action id.
std::shared_ptr<CEvent> EventWithIds(std::vector<int> ids) {
    auto e = std::make_shared<CEvent>();
    for (int id : ids) {
        auto a = std::make_unique<CAction>();
        a->actionId = id;
        e->actions.push_back(std::move(a));
    }
    return e;
}

std::vector<int> Ids(const CEvent& e) {
    std::vector<int> ids;
    for (const auto& a : e.actions) ids.push_back(a->actionId);
    return ids;
}

// A stored time line with the moments in exactly the given order.
CStream Stored(const std::vector<std::pair<int, std::vector<int>>>& moments) {
    CStream s;
    s.WriteInt(500);
    s.WriteInt(static_cast<int>(moments.size()));
    for (const auto& [step, ids] : moments) {
        s.WriteInt(step);
        EventWithIds(ids)->WriteEvent(s);
    }
    s.Seek(0);
    return s;
}

std::vector<std::pair<int, std::vector<int>>> Moments(const CTimeLine& t) {
    std::vector<std::pair<int, std::vector<int>>> out;
    for (const RMoment& m : t.moments) out.emplace_back(m.step, Ids(*m.event));
    return out;
}

TEST(TimeLine, SortedMomentsRoundTrip) {
    CStream in = Stored({{0, {1}}, {10, {2, 3}}, {250, {}}});
    CTimeLine t;
    ASSERT_TRUE(t.ReadTimeLine(in, {}));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Moments(t), (decltype(Moments(t)){{0, {1}}, {10, {2, 3}}, {250, {}}}));
    CStream out;
    t.WriteTimeLine(out);
    EXPECT_EQ(out.Bytes(), in.Bytes());
}

TEST(TimeLine, UnsortedAndRepeatedStepsAreSortedAndMerged) {
    // Equal steps keep their stored order: step 5's actions are 1, 2 then 5, 6.
    CStream in = Stored({{30, {9}}, {5, {1, 2}}, {-4, {7}}, {5, {}}, {5, {5, 6}}, {30, {10}}});
    CTimeLine t;
    ASSERT_TRUE(t.ReadTimeLine(in, {}));
    EXPECT_EQ(Moments(t), (decltype(Moments(t)){{-4, {7}}, {5, {1, 2, 5, 6}}, {30, {9, 10}}}));
}

TEST(TimeLine, MomentAtKeepsOrderAndClearMomentRemoves) {
    CTimeLine t;
    t.MomentAt(20).actions.push_back(std::make_unique<CAction>());
    t.MomentAt(5);
    t.MomentAt(12);
    CEvent& again = t.MomentAt(20);
    EXPECT_EQ(again.ActionCount(), 1); // the existing moment, not a new one
    EXPECT_EQ(Moments(t), (decltype(Moments(t)){{5, {}}, {12, {}}, {20, {0}}}));
    t.ClearMoment(12);
    t.ClearMoment(13); // no such moment: nothing happens
    EXPECT_EQ(Moments(t), (decltype(Moments(t)){{5, {}}, {20, {0}}}));
    t.Clear();
    EXPECT_TRUE(t.moments.empty());
}

TEST(TimeLine, RejectedRecords) {
    CTimeLine t;
    CStream version = Stored({{0, {1}}});
    version.WriteInt(501); // overwrite the version at position 0
    version.Seek(0);
    EXPECT_FALSE(t.ReadTimeLine(version, {}));

    CStream tooMany;
    tooMany.WriteInt(500);
    tooMany.WriteInt(1000); // far more moments than the bytes can hold
    tooMany.WriteInt(0);
    tooMany.Seek(0);
    EXPECT_FALSE(t.ReadTimeLine(tooMany, {}));

    CStream badEvent;
    badEvent.WriteInt(500);
    badEvent.WriteInt(1);
    badEvent.WriteInt(3);
    badEvent.WriteInt(399);
    badEvent.WriteInt(0);
    badEvent.Seek(0);
    EXPECT_FALSE(t.ReadTimeLine(badEvent, {}));
}

} // namespace
} // namespace velto
