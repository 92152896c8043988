#pragma once
// Collisions of instances: against each other through their boxes and, when precise, their
// pixel masks (scaled and rotated like the drawn sprite); against points, rectangles, ellipses
// and lines; the per-step collision events with their handling of solid instances.

#include <cstdint>

namespace velto {

class CInstance;
class GameRuntime;

bool CollidesWith(const CInstance& a, const CInstance& b, bool precise);
bool ContainsPoint(const CInstance& a, bool precise, double x, double y);

// Moves a to (x, y), tests it against every active instance (PlaceEmpty) or against the solid
// ones (PlaceFree), and moves it back.
bool PlaceEmpty(GameRuntime& rt, CInstance& a, double x, double y);
bool PlaceFree(GameRuntime& rt, CInstance& a, double x, double y);

// The collision events of one step, for the pairs of objects that have them.
void RaiseCollisionEvents(GameRuntime& rt);

} // namespace velto
