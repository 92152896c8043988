/*
 * Implements the script built-ins for motion: placement tests, snapping, contact and bounce moves,
 * wrapping, speed and direction, distances and paths. Each handler takes the engine, the calling
 * instance (self), the other instance, the arguments and a result slot. Handlers that need
 * collision tests or the game go through InGame, so outside a running game they do nothing and
 * leave the result at 0. The rest read or set the instance's position and speed fields directly.
 * kMotionFunctions maps each script name to its handler and argument count, and MotionFunctionRows
 * exposes that table to the function registry.
 */
#include "runtime/Function_Motion.h"

#include "data/GameData.h"
#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"
#include "runtime/Motion.h"
#include "runtime/RoundReal.h"
#include "runtime/RuntimeAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velto {
namespace {

// Flags are returned to scripts as the reals 1 and 0.
void SetFlag(Value& result, bool b) {
    result.SetReal(b ? 1 : 0);
}

// Runs f with the running game and the calling instance; outside a game nothing happens and
// the result stays 0.
template <class F> void InGame(ScriptEngine& engine, ScriptInstance& self, F f) {
    // Both RuntimeOf and AsInstance are needed because the handlers receive only the engine and a
    // ScriptInstance.
    if (GameRuntime* rt = RuntimeOf(engine)) f(*rt, AsInstance(self));
}

void move_random(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                 Value&) {
    // Only the first two arguments are passed; how they are used is up to MoveRandom.
    InGame(engine, self,
           [&](GameRuntime& rt, CInstance& me) { MoveRandom(rt, me, args.argReal(0), args.argReal(1)); });
}

void place_free(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                Value& result) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // Tests whether self would be free at (x, y) without leaving it moved.
        SetFlag(result, PlaceFree(rt, me, args.argReal(0), args.argReal(1)));
    });
}

void place_empty(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // Uses the same argument shape as place_free, but calls PlaceEmpty instead of PlaceFree.
        SetFlag(result, PlaceEmpty(rt, me, args.argReal(0), args.argReal(1)));
    });
}

void place_meeting(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                   const FunctionArgs& args, Value& result) {
    // The keywords self and other become those instances' ids before the test, so InstancePlace
    // receives a plain id.
    std::int32_t obj = args.argInt(2);
    if (obj == kSelf) obj = self.id;
    if (obj == kOther) obj = other.id;
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // Only whether some instance collides matters here, not which one.
        SetFlag(result, InstancePlace(rt, me, args.argReal(0), args.argReal(1), obj) != nullptr);
    });
}

// Whether v lies on the snap grid (within 0.001); an axis without a positive snap always does.
bool Snapped(double v, double snap) {
    // For example, with v = 33 and snap = 16, RoundReal(2.0625) gives 2, so 32 is the nearest grid
    // value and the difference of 1 means not snapped. A snap of 0, a negative snap or NaN makes
    // the axis count as snapped.
    return !(snap > 0) || std::fabs(v - RoundReal(v / snap) * snap) < 0.001;
}

void place_snapped(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    const CInstance& me = AsInstance(self);
    // Tests the instance's current position, not a proposed one. Each axis is checked against its
    // own snap.
    SetFlag(result, Snapped(me.x, args.argReal(0)) && Snapped(me.y, args.argReal(1)));
}

void move_snap(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args, Value&) {
    CInstance& me = AsInstance(self);
    const double hsnap = args.argReal(0);
    const double vsnap = args.argReal(1);
    double x = me.x;
    double y = me.y;
    // For example, x = 33 with hsnap 16 becomes 2 × 16 = 32. An axis whose snap is not positive
    // keeps its coordinate.
    if (hsnap > 0) x = RoundReal(x / hsnap) * hsnap;
    if (vsnap > 0) y = RoundReal(y / vsnap) * vsnap;
    // Both coordinates are set in one call after both are computed.
    me.SetPosition(x, y);
}

void move_towards_point(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                        Value&) {
    CInstance& me = AsInstance(self);
    // The offset to the target is stored as hspeed and vspeed, so the motion points at (x, y). The
    // following SetSpeed then applies the requested speed.
    me.SetHspeed(args.argReal(0) - me.x);
    me.SetVspeed(args.argReal(1) - me.y);
    me.SetSpeed(args.argReal(2));
}

void move_contact(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                  Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // A free start position selects MoveContact. A start that already collides selects
        // MoveOutside. In both cases the flag is false and the last argument is -1, instead of a
        // second script argument.
        if (PlaceFree(rt, me, me.x, me.y))
            MoveContact(rt, me, false, args.argReal(0), -1);
        else
            MoveOutside(rt, me, false, args.argReal(0), -1);
    });
}

void move_contact_solid(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                        Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // The same call as move_contact_all, except the flag is false.
        MoveContact(rt, me, false, args.argReal(0), args.argReal(1));
    });
}

void move_contact_all(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        MoveContact(rt, me, true, args.argReal(0), args.argReal(1));
    });
}

void move_outside_solid(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                        Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // Matches move_outside_all except for the flag passed.
        MoveOutside(rt, me, false, args.argReal(0), args.argReal(1));
    });
}

void move_outside_all(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        MoveOutside(rt, me, true, args.argReal(0), args.argReal(1));
    });
}

void move_bounce(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                 Value&) {
    // move_bounce_solid in the table also maps here, so both names behave identically.
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) { Bounce(rt, me, args.argBool(0), false); });
}

void move_bounce_all(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) { Bounce(rt, me, args.argBool(0), true); });
}

void move_wrap(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
               Value&) {
    // Without a room there are no bounds to wrap against, so the call does nothing.
    const CRunRoom* room = RoomOf(engine);
    if (!room) return;
    CInstance& me = AsInstance(self);
    const double margin = args.argReal(2);
    const double width = room->room.width;
    const double height = room->room.height;
    double x = me.x;
    double y = me.y;
    if (args.argBool(0)) {
        // Only one wrap happens per call. For example, with width 640 and margin 16, x = -20
        // becomes -20 + 672 = 652, and x = 660 becomes -12. A margin lets the instance go that far
        // past an edge before wrapping.
        if (x < -margin)
            x += width + 2 * margin;
        else if (x > width + margin)
            x -= width + 2 * margin;
    }
    // The vertical axis is handled independently, using the room height.
    if (args.argBool(1)) {
        if (y < -margin)
            y += height + 2 * margin;
        else if (y > height + margin)
            y -= height + 2 * margin;
    }
    me.SetPosition(x, y);
}

void motion_set(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args, Value&) {
    CInstance& me = AsInstance(self);
    // The direction is set before the speed, so the speed applies along the new direction.
    me.SetDirection(args.argReal(0));
    me.SetSpeed(args.argReal(1));
}

void motion_add(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args, Value&) {
    AsInstance(self).AddMotion(args.argReal(0), args.argReal(1));
}

// How far v lies outside lo..hi (0 inside).
double Outside(double v, double lo, double hi) {
    // Gives a signed gap: a value below lo yields a negative result. Only its square is used by
    // the callers. For example, v = 5 with lo 10 and hi 20 gives -5.
    return v > hi ? v - hi : v < lo ? v - lo : 0;
}

void distance_to_point(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    const CInstance& me = AsInstance(self);
    // The distance is measured from the nearest point of self's bounding box, so any point inside
    // the box gives 0.
    const double dx = Outside(args.argReal(0), me.bbox_left, me.bbox_right);
    const double dy = Outside(args.argReal(1), me.bbox_top, me.bbox_bottom);
    result.SetReal(std::sqrt(dx * dx + dy * dy));
}

// The gap between two boxes (0 on an axis where they overlap).
double BoxDistance(const CInstance& a, const CInstance& b) {
    // For example, boxes spanning 0..10 and 15..20 on an axis leave a gap of 5. Touching or
    // overlapping spans give 0.
    const auto gap = [](double aLo, double aHi, double bLo, double bHi) {
        return aHi < bLo ? bLo - aHi : bHi < aLo ? bHi - aLo : 0.0;
    };
    const double dx = gap(a.bbox_left, a.bbox_right, b.bbox_left, b.bbox_right);
    const double dy = gap(a.bbox_top, a.bbox_bottom, b.bbox_top, b.bbox_bottom);
    return std::sqrt(dx * dx + dy * dy);
}

void distance_to_object(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                        const FunctionArgs& args, Value& result) {
    const CInstance& me = AsInstance(self);
    // Starts at infinity so the first candidate always becomes the best distance.
    double best = std::numeric_limits<double>::infinity();
    const auto consider = [&](const CInstance* inst) {
        // Self, null lookups and destroyed instances are skipped, so an instance never measures
        // distance to itself.
        if (inst && inst != &me && !inst->destroyed) best = std::min(best, BoxDistance(me, *inst));
    };
    const std::int32_t obj = args.argInt(0);
    CRunRoom* room = RoomOf(engine);
    // other is used even when there is no room. The remaining cases need the room.
    if (obj == kOther) {
        consider(&AsInstance(other));
    } else if (room && obj == kAll) {
        for (const auto& inst : room->instances) consider(inst.get());
    } else if (room && obj >= kFirstInstanceId) {
        consider(static_cast<const CInstance*>(room->FindInstance(obj)));
    } else if (room && obj >= 0) {
        for (const CInstance* inst : room->FamilyInstances(obj)) consider(inst);
    }
    // When nothing was considered (no match, no room, or an unhandled negative value), the result
    // is 1000000 instead of infinity.
    result.SetReal(std::isinf(best) ? 1000000 : best);
}

void path_start(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                Value&) {
    InGame(engine, self, [&](GameRuntime& rt, CInstance& me) {
        // The script arguments 0 to 3 fill the path, speed, third and last parameters. The two
        // middle values are fixed at 0 and 1.
        StartPath(rt.game, me, args.argInt(0), args.argReal(1), args.argInt(2), 0, 1, args.argBool(3));
    });
}

void path_end(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs&, Value&) {
    // Setting path_index to -1 is the whole stop: no event runs and the position stays as it is.
    AsInstance(self).path_index = -1;
}

// The third field matches the number of arguments each handler reads, for example 3 for
// place_meeting and 0 for path_end.
constexpr FunctionRow kMotionFunctions[] = {
    {"move_random", move_random, 2},
    {"place_free", place_free, 2},
    {"place_empty", place_empty, 2},
    {"place_meeting", place_meeting, 3},
    {"place_snapped", place_snapped, 2},
    {"move_snap", move_snap, 2},
    {"move_towards_point", move_towards_point, 3},
    {"move_contact", move_contact, 1},
    {"move_contact_solid", move_contact_solid, 2},
    {"move_contact_all", move_contact_all, 2},
    {"move_outside_solid", move_outside_solid, 2},
    {"move_outside_all", move_outside_all, 2},
    {"move_bounce", move_bounce, 1},
    {"move_bounce_solid", move_bounce, 1},
    {"move_bounce_all", move_bounce_all, 1},
    {"move_wrap", move_wrap, 3},
    {"motion_set", motion_set, 2},
    {"motion_add", motion_add, 2},
    {"distance_to_point", distance_to_point, 2},
    {"distance_to_object", distance_to_object, 1},
    {"path_start", path_start, 4},
    {"path_end", path_end, 0},
};

} // namespace

// The array converts to a span over all its rows. Its static storage keeps the span valid for the
// whole program.
std::span<const FunctionRow> MotionFunctionRows() {
    return kMotionFunctions;
}

} // namespace velto
