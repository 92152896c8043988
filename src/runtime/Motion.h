#pragma once
// Motion of instances: friction and gravity, and following a path.

#include <cstdint>

namespace velto {

class CGameData;
class CInstance;

// Friction, then gravity (the first part of an instance's motion in a step).
void ApplyFrictionAndGravity(CInstance& inst);
// Advances and places the instance on its path; true when the end was reached in this step.
bool FollowPath(const CGameData& game, CInstance& inst);
void StartPath(const CGameData& game, CInstance& inst, std::int32_t path, double speed, std::int32_t endAction,
               double orientation, double scale, bool absolute);

} // namespace velto
