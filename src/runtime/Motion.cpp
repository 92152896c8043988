#include "runtime/Motion.h"

#include "runtime/Instance.h"

namespace velto {

// Placeholders until motion is built: nothing changes.
void ApplyFrictionAndGravity(CInstance&) {}

bool FollowPath(const CGameData&, CInstance&) {
    return false;
}

void StartPath(const CGameData&, CInstance&, std::int32_t, double, std::int32_t, double, double, bool) {}

} // namespace velto
