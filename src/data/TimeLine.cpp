#include "data/TimeLine.h"

#include <algorithm>

namespace velto {

namespace {

constexpr std::int32_t kTimeLineVersion = 500;
// A moment is at least its step and an empty event record (version and count).
constexpr std::size_t kMinMomentSize = 3 * 4;

bool StepBefore(const RMoment& m, int step) {
    return m.step < step;
}

} // namespace

bool CTimeLine::ReadTimeLine(CStream& s, const RReadContext& ctx) {
    Clear();
    if (s.ReadInt() != kTimeLineVersion) return false;
    const std::int32_t count = s.ReadCount(kMinMomentSize);
    if (count < 0) return false;
    std::vector<RMoment> stored;
    stored.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        RMoment m;
        m.step = s.ReadInt();
        m.event = std::make_shared<CEvent>();
        if (!m.event->ReadEvent(s, ctx)) return false;
        stored.push_back(std::move(m));
    }
    // Running a time line walks its moments by ascending step, one moment per step. Stored
    // moments may come in any order and repeat a step: they are sorted without disturbing the
    // order of equal steps, and a repeated step adds its actions to the moment before it.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const RMoment& a, const RMoment& b) { return a.step < b.step; });
    for (RMoment& m : stored) {
        if (!moments.empty() && moments.back().step == m.step) {
            auto& into = moments.back().event->actions;
            for (auto& action : m.event->actions) into.push_back(std::move(action));
        } else {
            moments.push_back(std::move(m));
        }
    }
    return true;
}

void CTimeLine::WriteTimeLine(CStream& s) const {
    s.WriteInt(kTimeLineVersion);
    s.WriteInt(static_cast<std::int32_t>(moments.size()));
    for (const RMoment& m : moments) {
        s.WriteInt(m.step);
        m.event->WriteEvent(s);
    }
}

CEvent& CTimeLine::MomentAt(int step) {
    auto it = std::lower_bound(moments.begin(), moments.end(), step, StepBefore);
    if (it == moments.end() || it->step != step)
        it = moments.insert(it, RMoment{step, std::make_shared<CEvent>()});
    return *it->event;
}

void CTimeLine::ClearMoment(int step) {
    const auto it = std::lower_bound(moments.begin(), moments.end(), step, StepBefore);
    if (it != moments.end() && it->step == step) moments.erase(it);
}

} // namespace velto
