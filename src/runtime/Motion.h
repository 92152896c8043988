#pragma once
// Motion of instances: friction and gravity, following a path, and the moves that look for
// free places (contact, outside, bounce, random).

#include <cstdint>

namespace velto {

class CGameData;
class CInstance;
class GameRuntime;

// Friction, then gravity (the first part of an instance's motion in a step).
void ApplyFrictionAndGravity(CInstance& inst);
// Advances and places the instance on its path; true when the end was reached in this step.
bool FollowPath(const CGameData& game, CInstance& inst);
void StartPath(const CGameData& game, CInstance& inst, std::int32_t path, double speed,
               std::int32_t endAction, double orientation, double scale, bool absolute);

// Free means no collision with any instance (all) or with a solid one.
// One-pixel steps in direction dir while the next place is free, at most maxdist of them
// (1000 when maxdist is 0 or less); nothing when the instance is not free where it is.
void MoveContact(GameRuntime& rt, CInstance& inst, bool all, double dir, double maxdist);
// One-pixel steps in direction dir until the instance is free, at most maxdist of them.
void MoveOutside(GameRuntime& rt, CInstance& inst, bool all, double dir, double maxdist);
// Reverses or turns the motion where the next move would hit something; adv tries the
// directions around the current one for a slope to slide along.
void Bounce(GameRuntime& rt, CInstance& inst, bool adv, bool all);
// Moves to a random free place in the room, on the snap grid when a snap is 1 or more.
void MoveRandom(GameRuntime& rt, CInstance& inst, double hsnap, double vsnap);

} // namespace velto
