#include "runtime/Collision.h"

#include "runtime/GameRuntime.h"

namespace velto {

// Box tests only for now; the mask tests come with the rest of the collision code.
bool CollidesWith(const CInstance& a, const CInstance& b, bool) {
    if (&a == &b || a.destroyed || b.destroyed) return false;
    return !(b.bbox_left >= a.bbox_right + 1 || a.bbox_left >= b.bbox_right + 1 ||
             b.bbox_top >= a.bbox_bottom + 1 || a.bbox_top >= b.bbox_bottom + 1);
}

bool ContainsPoint(const CInstance& a, bool, double x, double y) {
    return !a.destroyed && a.bbox_right + 1 > x && x >= a.bbox_left && a.bbox_bottom + 1 > y && y >= a.bbox_top;
}

namespace {

bool PlaceTest(GameRuntime& rt, CInstance& a, double x, double y, bool solidOnly) {
    if (!rt.currentRoom) return true;
    const double oldX = a.x;
    const double oldY = a.y;
    a.SetPosition(x, y);
    bool free = true;
    for (const auto& other : rt.currentRoom->instances) {
        if ((!solidOnly || other->solid) && CollidesWith(a, *other, true)) {
            free = false;
            break;
        }
    }
    a.SetPosition(oldX, oldY);
    return free;
}

} // namespace

bool PlaceEmpty(GameRuntime& rt, CInstance& a, double x, double y) {
    return PlaceTest(rt, a, x, y, false);
}

bool PlaceFree(GameRuntime& rt, CInstance& a, double x, double y) {
    return PlaceTest(rt, a, x, y, true);
}

void RaiseCollisionEvents(GameRuntime&) {}

} // namespace velto
