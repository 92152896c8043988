/*
 * Script built-ins that find, count, create, change, destroy, test positions of, and deactivate or
 * activate the instances of the current room. Most of them go through ForEachNamed, which turns an
 * object argument into visits of active instances: `all`, one instance id, or an object with its
 * descendants. FindNamed, the counts, nearest and furthest, and the position functions are all
 * built on it. The deactivation functions only set or clear each instance's deactivated flag and
 * then call ApplyActivation, which moves instances between lists. InstancePlace is also used
 * outside this file: it briefly moves an instance to test collisions at another spot. Without a
 * room, the functions return early, usually with noone or a default result already set.
 */
#include "runtime/Function_Instance.h"

#include "data/GameData.h"
#include "runtime/Collision.h"
#include "runtime/ObjectChain.h"
#include "runtime/RuntimeAccess.h"
#include "runtime/RuntimeMessages.h"
#include "script/ScriptEngine.h"

#include <limits>
#include <string>

namespace velto {
namespace {

// ---- the instances an object argument names ---------------------------------------------------

// Calls visit(inst) for each active instance the argument names that is not destroyed, in search
// order, until visit returns true: `all` the room's instance list, an id that one instance, an
// object the instances of it and its descendants. self, other and the rest name nothing here.
// Lists are looked up again for every visit (visits may perform events that rebuild them), and
// their length is taken at the start, so instances created meanwhile are not visited.
template <class Visit> void ForEachNamed(CRunRoom& room, std::int32_t obj, Visit&& visit) {
    // `all` walks the room's instance list by index, up to the size it had on entry.
    if (obj == kAll) {
        const std::size_t count = room.instances.size();
        for (std::size_t i = 0; i < count; ++i) {
            // At may give null for a slot, so null is skipped as well as destroyed instances.
            CInstance* inst = room.At(i);
            if (inst && !inst->destroyed && visit(*inst)) return;
        }
    } else if (obj >= kFirstInstanceId) {
        // An id names at most one instance, so the search ends after one visit whatever visit
        // returns.
        if (ScriptInstance* inst = room.FindInstance(obj)) visit(AsInstance(*inst));
    } else if (obj >= 0) {
        // Codes from 0 up to kFirstInstanceId are object indices; other negative codes, such as
        // self, other or noone, match no branch and visit nothing.
        const std::size_t count = room.FamilyInstances(obj).size();
        for (std::size_t i = 0; i < count; ++i) {
            // The family list is fetched again for each step because a visit may rebuild it. The
            // size check below stops the loop if the list shrank.
            const auto& family = room.FamilyInstances(obj);
            if (i >= family.size()) break;
            CInstance* inst = family[i];
            if (!inst->destroyed && visit(*inst)) return;
        }
    }
}

// The first named instance that passes test, or null.
template <class Test> CInstance* FindNamed(CRunRoom& room, std::int32_t obj, Test&& test) {
    CInstance* found = nullptr;
    ForEachNamed(room, obj, [&](CInstance& inst) {
        // found is set only when test passes, and the true return then stops ForEachNamed at the
        // first match.
        if (test(inst)) found = &inst;
        return found != nullptr;
    });
    return found;
}

void SetId(Value& result, const CInstance* inst) {
    // A null instance becomes noone, so every caller can pass the search result straight in.
    result.SetReal(inst ? inst->id : kNoone);
}

// The position test of the region functions: an instance with a shape lies outside when its
// box does not touch the region, one without when its position lies outside it (borders count
// as inside).
// The region is the first four arguments: left, top, width, height.
bool OutsideRegion(const CInstance& inst, const FunctionArgs& region) {
    // For example, left 10, top 20, width 100 and height 50 give right 110 and bottom 70. An
    // instance at x 110 is still inside, because only strict comparisons count as outside.
    const double left = region.argReal(0);
    const double top = region.argReal(1);
    const double right = left + region.argReal(2);
    const double bottom = top + region.argReal(3);
    // With a shape, the bounding box is compared: a box touching the region on any side is not
    // outside.
    if (inst.HasShape())
        return inst.bbox_right < left || right < inst.bbox_left || inst.bbox_bottom < top ||
               bottom < inst.bbox_top;
    return inst.x < left || right < inst.x || inst.y < top || bottom < inst.y;
}

// ---- searching ---------------------------------------------------------------------------------

void instance_find(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    // noone is the answer whenever nothing is found or there is no room.
    result.SetReal(kNoone);
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    const std::int32_t obj = args.argInt(0);
    const std::int32_t n = args.argInt(1);
    // An id names one instance, which is number 0.
    if (obj >= kFirstInstanceId && n != 0) return;
    // k counts the visited instances, and the test passes when the count reaches n. So n=2 gives
    // the third instance, and a negative n never matches and leaves noone.
    std::int32_t k = 0;
    SetId(result, FindNamed(*room, obj, [&](CInstance&) { return k++ == n; }));
}

void instance_exists(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                     const FunctionArgs& args, Value& result) {
    const std::int32_t obj = args.argInt(0);
    bool exists = false;
    // self and other are answered from their destroyed flag without a room, because ForEachNamed
    // ignores those codes.
    if (obj == kSelf) {
        exists = !self.destroyed;
    } else if (obj == kOther) {
        exists = !other.destroyed;
    } else if (CRunRoom* room = RoomOf(engine)) {
        // Any other code is true when ForEachNamed visits at least one instance; noone and other
        // negative codes give 0.
        exists = FindNamed(*room, obj, [](CInstance&) { return true; }) != nullptr;
    }
    result.SetReal(exists ? 1 : 0);
}

void instance_number(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                     const FunctionArgs& args, Value& result) {
    const std::int32_t obj = args.argInt(0);
    double count = 0;
    if (obj == kSelf) {
        count = self.destroyed ? 0 : 1;
    } else if (obj == kOther) {
        count = other.destroyed ? 0 : 1;
    } else if (CRunRoom* room = RoomOf(engine)) {
        // Returns false on every visit so that the walk counts every named instance instead of
        // stopping at the first.
        ForEachNamed(*room, obj, [&](CInstance&) {
            ++count;
            return false;
        });
    }
    result.SetReal(count);
}

void instance_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    result.SetReal(kNoone);
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    SetId(result,
          FindNamed(*room, args.argInt(2), [&](CInstance& inst) { return ContainsPoint(inst, true, x, y); }));
}

// The instance nearest to (or furthest from) a point by squared distance; on equal distances the
// one found first. Only `all` and objects are searched.
void Extreme(ScriptEngine& engine, const FunctionArgs& args, Value& result, bool furthest) {
    result.SetReal(kNoone);
    CRunRoom* room = RoomOf(engine);
    const std::int32_t obj = args.argInt(2);
    // self, other, negative codes and instance ids all give noone here; only `all` and object
    // indices are searched.
    if (!room || (obj != kAll && (obj < 0 || obj >= kFirstInstanceId))) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    const CInstance* best = nullptr;
    // The starting distance lets any real instance win: -1 is below every squared distance and
    // infinity above. The strict comparisons keep the first instance found on ties; for example,
    // from (0,0), instances at (3,4) and (5,0) both give 25, and the first visited is kept.
    double bestDistance = furthest ? -1 : std::numeric_limits<double>::infinity();
    ForEachNamed(*room, obj, [&](CInstance& inst) {
        // Squared distance orders instances the same way as distance, so no square root is needed.
        const double d = (inst.x - x) * (inst.x - x) + (inst.y - y) * (inst.y - y);
        if (furthest ? d > bestDistance : d < bestDistance) {
            bestDistance = d;
            best = &inst;
        }
        return false;
    });
    SetId(result, best);
}

void instance_nearest(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    Extreme(engine, args, result, false);
}

void instance_furthest(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    Extreme(engine, args, result, true);
}

void instance_place(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    result.SetReal(kNoone);
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    // The result is whatever InstancePlace finds with self moved to (x,y), or noone.
    SetId(result, InstancePlace(*room, AsInstance(self), args.argReal(0), args.argReal(1), args.argInt(2)));
}

// ---- creating, changing and destroying ---------------------------------------------------------

void instance_create(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    GameRuntime* rt = RuntimeOf(engine);
    // Arguments are x, y, then the object index; a failed creation or a missing runtime gives
    // noone.
    SetId(result, rt ? rt->CreateInstance(args.argInt(2), args.argReal(0), args.argReal(1)) : nullptr);
}

// The copy takes every field of self but keeps its own new id.
void instance_copy(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    result.SetReal(kNoone);
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt) return;
    const CInstance& source = AsInstance(self);
    // The new instance is made at self's object and position. Assign then overwrites all its
    // fields, including id, which is why the id is saved before and put back after.
    CInstance* copy = rt->AddInstance(source.object_index, source.x, source.y);
    if (!copy) return;
    const std::int32_t id = copy->id;
    copy->Assign(source);
    copy->id = id;
    // When the argument is true, the create event runs with the copy as both self and other. The
    // id is returned even if that event destroys the copy.
    if (args.argBool(0)) rt->PerformInstanceEvent(copy, *copy, ev_create, 0);
    result.SetReal(id);
}

void instance_change(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    // The second argument is passed to ChangeInstance as a flag alongside the new object index.
    if (GameRuntime* rt = RuntimeOf(engine))
        rt->ChangeInstance(AsInstance(self), args.argInt(0), args.argBool(1));
}

void instance_destroy(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs&,
                      Value&) {
    // Only self is destroyed; the argument list is ignored.
    if (GameRuntime* rt = RuntimeOf(engine)) rt->DestroyInstance(AsInstance(self));
}

void instance_sprite(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt) return;
    const std::int32_t sprite = args.argInt(0);
    // An unknown sprite reports a runtime error naming the number and leaves the sprite unchanged.
    if (!rt->game.sprites.Exists(sprite)) {
        engine.errors.ReportRuntimeError(std::string(msg::kSettingNonExistingSprite) + std::to_string(sprite),
                                         false);
        return;
    }
    AsInstance(self).SetSprite(sprite);
}

// ---- positions -------------------------------------------------------------------------------

void position_empty(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    // The answer is 1 (empty) when there is no room or no active instance contains the point; it
    // becomes 0 on the first hit.
    result.SetReal(1);
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    if (FindNamed(*room, kAll, [&](CInstance& inst) { return ContainsPoint(inst, true, x, y); }))
        result.SetReal(0);
}

void position_meeting(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                      const FunctionArgs& args, Value& result) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    std::int32_t obj = args.argInt(2);
    // self and other become their ids because ForEachNamed names nothing for those codes. Without
    // a room the result is left unchanged.
    if (obj == kSelf) obj = self.id;
    if (obj == kOther) obj = other.id;
    const bool meeting =
        FindNamed(*room, obj, [&](CInstance& inst) { return ContainsPoint(inst, true, x, y); });
    result.SetReal(meeting ? 1 : 0);
}

void position_destroy(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt || !rt->currentRoom) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    // Returning false keeps the walk going, so every active instance containing the point is
    // destroyed, not just the first.
    ForEachNamed(*rt->currentRoom, kAll, [&](CInstance& inst) {
        if (ContainsPoint(inst, true, x, y)) rt->DestroyInstance(inst);
        return false;
    });
}

void position_change(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt || !rt->currentRoom) return;
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    const std::int32_t obj = args.argInt(2);
    const bool performEvents = args.argBool(3);
    // The object is checked once before any instance is changed, so a bad index changes none of
    // them.
    if (!rt->game.objects.Exists(obj)) {
        engine.errors.ReportRuntimeError(std::string(msg::kChangingToNonExistingObject) + std::to_string(obj),
                                         false);
        return;
    }
    ForEachNamed(*rt->currentRoom, kAll, [&](CInstance& inst) {
        // Every active instance containing the point is changed to obj, with events as the fourth
        // argument asks.
        if (ContainsPoint(inst, true, x, y)) rt->ChangeInstance(inst, obj, performEvents);
        return false;
    });
}

// ---- deactivation ----------------------------------------------------------------------------
//
// The functions set or clear each instance's request flag; ApplyActivation then moves the
// instances between the active and the inactive list.

// Sets the flag of self, other, every active instance, one id or an object family.
void MarkNamed(CRunRoom& room, ScriptInstance& self, ScriptInstance& other, std::int32_t obj,
               bool deactivate) {
    // self and other are flagged directly, skipping destroyed ones, since ForEachNamed does not
    // name them.
    if (obj == kSelf || obj == kOther) {
        CInstance& inst = AsInstance(obj == kSelf ? self : other);
        if (!inst.destroyed) inst.deactivated = deactivate;
        return;
    }
    ForEachNamed(room, obj, [&](CInstance& inst) {
        inst.deactivated = deactivate;
        return false;
    });
}

void instance_deactivate_all(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&,
                             const FunctionArgs& args, Value&) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    // Marks every live instance first; clearing self's flag afterwards is what keeps self active
    // when the argument asks for it.
    for (const auto& inst : room->instances)
        if (!inst->destroyed) inst->deactivated = true;
    if (args.argBool(0)) AsInstance(self).deactivated = false;
    room->ApplyActivation();
}

void instance_deactivate_object(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                                const FunctionArgs& args, Value&) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    MarkNamed(*room, self, other, args.argInt(0), true);
    room->ApplyActivation();
}

// inside: deactivate the instances that touch the region; otherwise the ones outside it.
void instance_deactivate_region(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&,
                                const FunctionArgs& args, Value&) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    // OutsideRegion differs from inside exactly when the instance is to go. With inside true, the
    // instances touching the region are flagged; with inside false, those outside it are.
    const bool inside = args.argBool(4);
    for (const auto& inst : room->instances) {
        if (!inst->destroyed && OutsideRegion(*inst, args) != inside) inst->deactivated = true;
    }
    // Self is spared after the marking, as in instance_deactivate_all.
    if (args.argBool(5)) AsInstance(self).deactivated = false;
    room->ApplyActivation();
}

void instance_activate_all(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&,
                           Value&) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    // Every inactive instance is flagged back; ApplyActivation then moves them to the active list.
    for (const auto& inst : room->inactiveInstances) inst->deactivated = false;
    room->ApplyActivation();
}

void instance_activate_object(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                              const FunctionArgs& args, Value&) {
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt || !rt->currentRoom) return;
    CRunRoom& room = *rt->currentRoom;
    const std::int32_t obj = args.argInt(0);
    if (obj == kSelf || obj == kOther) {
        MarkNamed(room, self, other, obj, false);
    } else {
        // Inactive instances are not in the lists ForEachNamed walks, so the matching is done here
        // on the inactive list: `all`, one id, or an object index that is the instance's object or
        // one of its ancestors.
        for (const auto& inst : room.inactiveInstances) {
            if (inst->destroyed) continue;
            const bool named = obj == kAll || (obj >= kFirstInstanceId && inst->id == obj) ||
                               (obj >= 0 && obj < kFirstInstanceId &&
                                (inst->object_index == obj || IsAncestor(rt->game, obj, inst->object_index)));
            if (named) inst->deactivated = false;
        }
    }
    room.ApplyActivation();
}

void instance_activate_region(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                              const FunctionArgs& args, Value&) {
    CRunRoom* room = RoomOf(engine);
    if (!room) return;
    const bool inside = args.argBool(4);
    // The same inside or outside rule as instance_deactivate_region, applied to the inactive list
    // to pick the instances to bring back.
    for (const auto& inst : room->inactiveInstances) {
        if (!inst->destroyed && OutsideRegion(*inst, args) != inside) inst->deactivated = false;
    }
    room->ApplyActivation();
}

// Each row gives the script name, the body and the number of arguments the body reads.
constexpr FunctionRow kInstanceFunctions[] = {
    {"instance_find", instance_find, 2},
    {"instance_exists", instance_exists, 1},
    {"instance_number", instance_number, 1},
    {"instance_position", instance_position, 3},
    {"instance_nearest", instance_nearest, 3},
    {"instance_furthest", instance_furthest, 3},
    {"instance_place", instance_place, 3},
    {"instance_create", instance_create, 3},
    {"instance_copy", instance_copy, 1},
    {"instance_change", instance_change, 2},
    {"instance_destroy", instance_destroy, 0},
    {"instance_sprite", instance_sprite, 1},
    {"position_empty", position_empty, 2},
    {"position_meeting", position_meeting, 3},
    {"position_destroy", position_destroy, 2},
    {"position_change", position_change, 4},
    {"instance_deactivate_all", instance_deactivate_all, 1},
    {"instance_deactivate_object", instance_deactivate_object, 1},
    {"instance_deactivate_region", instance_deactivate_region, 6},
    {"instance_activate_all", instance_activate_all, 0},
    {"instance_activate_object", instance_activate_object, 1},
    {"instance_activate_region", instance_activate_region, 5},
};

} // namespace

// Self is moved to (x,y), tested against the instances obj names, and then put back at its old
// position, so the caller sees no move. self and other codes name nothing in ForEachNamed, so they
// give null.
CInstance* InstancePlace(CRunRoom& room, CInstance& self, double x, double y, std::int32_t obj) {
    const double oldX = self.x;
    const double oldY = self.y;
    self.SetPosition(x, y);
    CInstance* found = FindNamed(room, obj, [&](CInstance& inst) { return CollidesWith(self, inst, true); });
    self.SetPosition(oldX, oldY);
    return found;
}

// The span views a static constexpr array, so it stays valid for the whole program.
std::span<const FunctionRow> InstanceFunctionRows() {
    return kInstanceFunctions;
}

} // namespace velto
