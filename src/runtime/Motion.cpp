/*
 * Moves instances by changing their motion fields or placing them directly, always through the
 * CInstance setters so the box and the motion values stay consistent. Friction and gravity change
 * only speed and direction. Path following never moves by speed: each step it computes a point on
 * the path, rotated, scaled and offset by the anchor that StartPath records, and places the
 * instance there. Contact, outside, bounce and random moves test places with Free or PlaceFree
 * before committing a move.
 */
#include "runtime/Motion.h"

#include "data/GameData.h"
#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"
#include "runtime/RoundReal.h"
#include "script/Random.h"

#include <cmath>
#include <numbers>

namespace velto {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The path being followed, when it can be followed at all.
const CPath* FollowedPath(const CGameData& game, const CInstance& inst) {
    if (inst.path_index < 0) return nullptr;
    const CPath* path = game.paths.Get(inst.path_index);
    // A path of length 0 is treated as absent, because FollowPath divides by the length.
    return path && path->length > 0 ? path : nullptr;
}

bool Free(GameRuntime& rt, CInstance& inst, bool all, double x, double y) {
    // all picks PlaceEmpty, which counts every instance as an obstacle; otherwise PlaceFree counts
    // only solid ones.
    return all ? PlaceEmpty(rt, inst, x, y) : PlaceFree(rt, inst, x, y);
}

// How many one-pixel steps a contact or outside move may take.
std::int64_t StepLimit(double maxdist) {
    // maxdist is counted in one-pixel steps, rounded to an integer; a maxdist of 0 or -5 gives
    // 1000 steps.
    return maxdist > 0 ? RoundToInt32(maxdist) : 1000;
}

} // namespace

void ApplyFrictionAndGravity(CInstance& inst) {
    if (inst.friction != 0) {
        const double s = inst.speed;
        // Friction always works against the sign of speed: speed 3 with friction 1 gives 2, and
        // speed -3 gives -2.
        const double n = s > 0 ? s - inst.friction : s + inst.friction;
        // Friction stops an instance; it never turns it around.
        if ((s > 0 && n < 0) || (s < 0 && n > 0))
            inst.SetSpeed(0);
        else if (s != 0)
            inst.SetSpeed(n);
    }
    // Gravity is added after friction, so this step's pull is not reduced by this step's friction.
    if (inst.gravity != 0) inst.AddMotion(inst.gravity_direction, inst.gravity);
}

void StartPath(const CGameData& game, CInstance& inst, std::int32_t path, double speed,
               std::int32_t endAction, double orientation, double scale, bool absolute) {
    inst.path_index = path;
    // A negative path only clears path_index; the other path fields keep their old values.
    if (path < 0) return;
    const CPath* p = game.paths.Get(path);
    if (!p || !(p->length > 0)) {
        inst.path_index = -1;
        return;
    }
    inst.path_speed = speed;
    // A negative speed starts at the end (position 1) and runs backwards.
    inst.path_position = inst.path_positionprevious = speed >= 0 ? 0 : 1;
    inst.path_scale = scale;
    if (scale < 0) {
        inst.path_index = -1;
        return;
    }
    inst.path_orientation = orientation;
    inst.path_endaction = endAction;
    if (absolute) {
        const RPathPoint start = p->PathPoint(speed >= 0 ? 0 : 1);
        inst.SetPosition(start.x, start.y);
    }
    // Without absolute, the path's first point maps to where the instance already stands.
    inst.pathAnchorX = inst.x;
    inst.pathAnchorY = inst.y;
}

bool FollowPath(const CGameData& game, CInstance& inst) {
    const CPath* path = FollowedPath(game, inst);
    if (!path || inst.path_speed == 0) return false;
    // With a scale of 0 the whole path is one point: the instance stays at the anchor instead
    // of dividing by zero.
    if (inst.path_scale != 0) {
        const double factor = path->PathPoint(inst.path_position).speed;
        // The point's speed is divided by 100, so a point speed of 100 keeps path_speed in pixels
        // per step. For example, path_speed 4, scale 1 and length 200 advance the position by
        // 0.02, which covers the path in 50 steps.
        inst.path_position += inst.path_speed * (factor / (100 * inst.path_scale)) / path->length;
    }
    const double a = inst.path_orientation * kDegToRad;
    const double c = std::cos(a);
    // The rotation suits y growing downward: with orientation 90 the path vector (10, 0) becomes
    // (0, -10), which points up on screen.
    const double s = std::sin(a);
    bool ended = false;
    if (inst.path_position >= 1 || inst.path_position <= 0) {
        ended = true;
        switch (inst.path_endaction) {
        case 1: // restart
            // The overshoot carries over: 1.02 becomes 0.02 and -0.02 becomes 0.98.
            inst.path_position += inst.path_position >= 0 ? -1 : 1;
            break;
        case 2: { // continue from here: the path's start moves to its end
            const RPathPoint first = path->PathPoint(0);
            const RPathPoint last = path->PathPoint(1);
            const double dx = last.x - first.x;
            const double dy = last.y - first.y;
            // The anchor shifts by the rotated, scaled vector from the start to the end. A path
            // from (0,0) to (100,0) at scale 1 and orientation 0 moves the anchor 100 to the right
            // on each lap.
            const double vx = (dx * c + dy * s) * inst.path_scale;
            const double vy = (dy * c - dx * s) * inst.path_scale;
            if (inst.path_position >= 0) {
                inst.pathAnchorX += vx;
                inst.pathAnchorY += vy;
                inst.path_position -= 1;
            } else {
                inst.pathAnchorX -= vx;
                inst.pathAnchorY -= vy;
                inst.path_position += 1;
            }
            break;
        }
        case 3: // reverse
            if (inst.path_position >= 0) {
                // The overshoot reflects back: 1.02 becomes 0.98. fabs forces the sign of
                // path_speed whatever it was before.
                inst.path_position = 2 - inst.path_position;
                inst.path_speed = -std::fabs(inst.path_speed);
            } else {
                inst.path_position = -inst.path_position;
                inst.path_speed = std::fabs(inst.path_speed);
            }
            break;
        default: // stop
            inst.path_position = 1;
            // Later calls return false at once; this step still places the instance at the path's
            // end.
            inst.path_index = -1;
            break;
        }
    }
    const RPathPoint here = path->PathPoint(inst.path_position);
    const RPathPoint first = path->PathPoint(0);
    const double px = here.x - first.x;
    const double py = here.y - first.y;
    const double x = (px * c + py * s) * inst.path_scale + inst.pathAnchorX;
    const double y = (py * c - px * s) * inst.path_scale + inst.pathAnchorY;
    // The speeds point along the path (so does direction), but the instance does not move by
    // them: the placement is the move.
    inst.SetHspeed(x - inst.x);
    inst.SetVspeed(y - inst.y);
    inst.SetSpeed(0);
    inst.SetPosition(x, y);
    // The result is true on every lap end, including restart, continue and reverse, where the path
    // keeps being followed.
    return ended;
}

void MoveContact(GameRuntime& rt, CInstance& inst, bool all, double dir, double maxdist) {
    const std::int64_t n = StepLimit(maxdist);
    const double ux = std::cos(dir * kDegToRad);
    // uy is negated because y grows downward: dir 90 gives (0, -1), which is up.
    const double uy = -std::sin(dir * kDegToRad);
    if (!Free(rt, inst, all, inst.x, inst.y)) return;
    for (std::int64_t i = 0; i < n; ++i) {
        // The next place is tested before moving, so the instance stops touching the obstacle
        // rather than inside it.
        if (!Free(rt, inst, all, inst.x + ux, inst.y + uy)) return;
        inst.SetPosition(inst.x + ux, inst.y + uy);
    }
}

void MoveOutside(GameRuntime& rt, CInstance& inst, bool all, double dir, double maxdist) {
    const std::int64_t n = StepLimit(maxdist);
    const double ux = std::cos(dir * kDegToRad);
    const double uy = -std::sin(dir * kDegToRad);
    if (Free(rt, inst, all, inst.x, inst.y)) return;
    for (std::int64_t i = 0; i < n; ++i) {
        // The instance moves first and tests afterwards, so it may end still overlapping when the
        // limit runs out.
        inst.SetPosition(inst.x + ux, inst.y + uy);
        if (Free(rt, inst, all, inst.x, inst.y)) return;
    }
}

void Bounce(GameRuntime& rt, CInstance& inst, bool adv, bool all) {
    bool blocked = false;
    if (!Free(rt, inst, all, inst.x, inst.y)) {
        // An overlapping instance goes back to where it was at the start of the step, where the
        // Step loop recorded xprevious and yprevious.
        inst.SetPosition(inst.xprevious, inst.yprevious);
        blocked = true;
    }
    if (!adv) {
        const double h = inst.hspeed;
        const double v = inst.vspeed;
        const bool hb = !Free(rt, inst, all, inst.x + h, inst.y);
        const bool vb = !Free(rt, inst, all, inst.x, inst.y + v);
        const bool db = !Free(rt, inst, all, inst.x + h, inst.y + v);
        // Reverse both speeds when both axes are blocked, or when only the diagonal is blocked (a
        // corner).
        if ((hb && vb) || (!hb && !vb && db)) {
            inst.SetHspeed(-h);
            inst.SetVspeed(-v);
        } else if (hb) {
            inst.SetHspeed(-h);
        } else if (vb) {
            inst.SetVspeed(-v);
        }
        return;
    }
    // Look for the nearest free directions on either side of the current one; the new
    // direction mirrors the current one about the middle of the two.
    const double d = 10 * RoundReal(inst.direction / 10);
    const auto freeAt = [&](double angle) {
        return Free(rt, inst, all, inst.x + std::cos(angle * kDegToRad) * inst.speed,
                    inst.y - std::sin(angle * kDegToRad) * inst.speed);
    };
    double a1 = d;
    double a2 = d;
    for (int i = 0; i < 35; ++i) {
        a1 -= 10;
        if (freeAt(a1)) break;
        blocked = true;
    }
    for (int i = 0; i < 35; ++i) {
        a2 += 10;
        if (freeAt(a2)) break;
        blocked = true;
    }
    // An example: moving right (d 0) into a vertical wall, the first free directions are a1 -100
    // and a2 100, so the new direction is -100+100+180-0 = 180. When both neighbours are free at
    // once and the instance did not overlap, blocked stays false and nothing changes.
    if (blocked) inst.SetDirection(a1 + a2 + 180 - d);
}

void MoveRandom(GameRuntime& rt, CInstance& inst, double hsnap, double vsnap) {
    if (!rt.currentRoom) return;
    const double width = rt.currentRoom->room.width;
    const double height = rt.currentRoom->room.height;
    double xlo = 0, xhi = width, ylo = 0, yhi = height;
    if (inst.HasShape()) {
        xlo = RoundReal(inst.x - inst.bbox_left);
        xhi = RoundReal(width + inst.x - inst.bbox_right);
        ylo = RoundReal(inst.y - inst.bbox_top);
        // These ranges keep the box inside the room. With x 100, bbox_left 92, bbox_right 107 and
        // a room 640 wide, x ranges from 8 to 533.
        yhi = RoundReal(height + inst.y - inst.bbox_bottom);
    }
    // An instance larger than the room has no range to draw from; it takes the low end.
    const auto draw = [](double lo, double hi, double snap) {
        double v = hi > lo ? lo + GameRandom().NextBelow(hi - lo) : lo;
        // Values are floored to the grid: 37 with a snap of 16 gives 32.
        if (snap >= 1) v = std::floor(v / snap) * snap;
        return v;
    };
    // After 100 failed draws the instance stays where it is. Only solid instances block here,
    // whatever the other moves use.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const double x = draw(xlo, xhi, hsnap);
        const double y = draw(ylo, yhi, vsnap);
        if (PlaceFree(rt, inst, x, y)) {
            inst.SetPosition(x, y);
            return;
        }
    }
}

} // namespace velto
