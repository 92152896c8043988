#pragma once
// Collisions of instances: against each other through their boxes and, when precise, their
// pixel masks (scaled and rotated like the drawn sprite); against points, rectangles, ellipses
// and lines; the searches built on them; and the per-step collision events with their handling
// of solid instances.
//
// Searches return the first instance in list order (`instances` order for all and for ids,
// the object family's order for objects), skipping destroyed instances. In larger rooms they
// ask the room's collision grid for the instances near the tested shape first; the answers are
// the same as those of a walk over the whole list.

#include <cstdint>

namespace velto {

class CInstance;
class CRunRoom;
class GameRuntime;

// ---- shape tests ------------------------------------------------------------------------------

// Whether the collision shape of a has a set pixel at room pixel (x, y); the coordinates are
// rounded, ties to even. No mask sprite, no subimages or a zero scale: nothing is set.
bool MaskAt(const CInstance& a, double x, double y);

// Boxes overlap and, when precise, the two masks share a set pixel. An instance never
// collides with itself, and destroyed instances collide with nothing.
bool CollidesWith(const CInstance& a, const CInstance& b, bool precise);
bool ContainsPoint(const CInstance& a, bool precise, double x, double y);
bool OverlapsRectangle(const CInstance& a, bool precise, double x1, double y1, double x2, double y2);
// The ellipse inside the rectangle (x1, y1) .. (x2, y2).
bool OverlapsEllipse(const CInstance& a, bool precise, double x1, double y1, double x2, double y2);
bool OverlapsLine(const CInstance& a, bool precise, double x1, double y1, double x2, double y2);

// ---- searches ---------------------------------------------------------------------------------

// Moves a to (x, y), tests it (precisely) against every active instance (PlaceEmpty) or
// against the solid ones (PlaceFree), and moves it back; true when nothing was hit. Without a
// room everything is free.
bool PlaceEmpty(GameRuntime& rt, CInstance& a, double x, double y);
bool PlaceFree(GameRuntime& rt, CInstance& a, double x, double y);

// The first instance named by obj (all, an object and its descendants, or an id) that self,
// moved to (x, y), collides with; self is moved back. Null when there is none.
CInstance* InstancePlace(GameRuntime& rt, CInstance& self, double x, double y, std::int32_t obj);
// The first instance named by obj whose shape contains the point (precise); null if none.
CInstance* InstancePosition(GameRuntime& rt, double x, double y, std::int32_t obj);

enum class ShapeKind { Point, Rectangle, Ellipse, Line };
// A shape to test instances against: a point (x1, y1), or the rectangle, the ellipse inside
// it or the line between (x1, y1) and (x2, y2).
struct RTestShape {
    ShapeKind kind = ShapeKind::Point;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
bool Overlaps(const CInstance& a, const RTestShape& shape, bool precise);
// The first instance named by obj that overlaps the shape, skipping `skip` (may be null).
CInstance* FirstOverlapping(GameRuntime& rt, const RTestShape& shape, std::int32_t obj, bool precise,
                            const CInstance* skip);

// ---- events -----------------------------------------------------------------------------------

// The collision events of one step, for the object pairs of the dispatch lists, with solid
// instances put back and moved on.
void RaiseCollisionEvents(GameRuntime& rt);

} // namespace velto
