#pragma once
// Time lines: actions at fixed step numbers.

#include "data/Object.h"
#include "data/Stream.h"

#include <memory>
#include <vector>

namespace velto {

struct RMoment {
    int step = 0;
    std::shared_ptr<CEvent> event;
};

class CTimeLine {
public:
    std::vector<RMoment> moments; // ascending steps, no two at the same step

    void Clear() { moments.clear(); }
    // Reads the record; moments are put in ascending order of step, and moments of equal
    // step are merged (their actions appended in stored order).
    bool ReadTimeLine(CStream& s, const RReadContext& ctx);
    void WriteTimeLine(CStream& s) const;
    // The moment at step, created (empty) when absent.
    CEvent& MomentAt(int step);
    void ClearMoment(int step);
};

} // namespace velto
