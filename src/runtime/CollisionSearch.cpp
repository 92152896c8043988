#include "runtime/Collision.h"
#include "runtime/CollisionCandidates.h"
#include "runtime/GameRuntime.h"
#include "runtime/ObjectChain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velto {

RGridBox GridBoxOf(const CInstance& inst) {
    return {inst.bbox_left, inst.bbox_top, inst.bbox_right, inst.bbox_bottom};
}

bool GridBoxAround(double x1, double y1, double x2, double y2, RGridBox& box) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    // One pixel more on every side covers the rounding of the tests.
    const auto whole = [](double v) {
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::clamp(std::floor(v), lo, hi));
    };
    box.left = whole(std::min(x1, x2) - 1);
    box.top = whole(std::min(y1, y2) - 1);
    box.right = whole(std::max(x1, x2) + 1);
    box.bottom = whole(std::max(y1, y2) + 1);
    return true;
}

bool ObjectCandidates(CRunRoom& room, std::int32_t object, const RGridBox& box,
                      std::vector<std::size_t>& indices) {
    CollisionGrid& grid = room.collisionGrid;
    if (!grid.Ready()) return false;
    thread_local std::vector<std::uint32_t> slots;
    grid.Query(box, slots);
    indices.clear();
    const std::vector<CInstance*>& table = room.ObjectInstances(object);
    for (const std::uint32_t slot : slots) {
        if (grid.ObjectAt(slot) != object || !grid.Overlaps(slot, box)) continue;
        const CInstance* inst = grid.At(slot);
        // The table keeps list order and a slot is a position in the list, so the table is
        // sorted by slot; the hint from the last search usually saves the bisection.
        std::uint32_t& hint = grid.TableHint(slot);
        if (hint >= table.size() || table[hint] != inst) {
            const auto it =
                std::lower_bound(table.begin(), table.end(), slot,
                                 [](const CInstance* e, std::uint32_t s) { return e->gridLink.slot < s; });
            if (it == table.end() || *it != inst) continue;
            hint = static_cast<std::uint32_t>(it - table.begin());
        }
        indices.push_back(hint);
    }
    return true;
}

namespace {

// Whether object is family or descends from it (the rule the family tables are built by).
bool InFamily(const CGameData& game, std::int32_t object, std::int32_t family) {
    return object == family || IsAncestor(game, family, object);
}

// The first instance named by spec (all, an id, or an object family) for which test holds,
// in list order. box, when given, overlaps the box of every instance the test can accept.
template <class Test>
CInstance* FirstMatch(CRunRoom& room, std::int32_t spec, const RGridBox* box, Test test) {
    const auto accept = [&](CInstance* inst) { return inst && !inst->destroyed && test(*inst); };
    if (spec == kAll) {
        CollisionGrid& grid = room.collisionGrid;
        if (box && grid.Ready()) {
            thread_local std::vector<std::uint32_t> slots;
            grid.Query(*box, slots);
            for (const std::uint32_t slot : slots)
                if (grid.Overlaps(slot, *box) && accept(grid.At(slot))) return grid.At(slot);
            return nullptr;
        }
        const std::size_t count = room.instances.size();
        for (std::size_t i = 0; i < count; ++i)
            if (accept(room.At(i))) return room.At(i);
        return nullptr;
    }
    if (spec >= kFirstInstanceId) {
        auto* inst = static_cast<CInstance*>(room.FindInstance(spec));
        return accept(inst) ? inst : nullptr;
    }
    if (spec < 0) return nullptr;
    const std::vector<CInstance*>& family = room.FamilyInstances(spec);
    if (family.empty()) return nullptr;
    CollisionGrid& grid = room.collisionGrid;
    if (box && grid.Ready()) {
        // The family table holds the instances whose object is spec or descends from it, in
        // list order, so the candidates in slot order are filtered by their objects.
        thread_local std::vector<std::uint32_t> slots;
        grid.Query(*box, slots);
        for (const std::uint32_t slot : slots) {
            if (grid.Overlaps(slot, *box) && InFamily(room.Game(), grid.ObjectAt(slot), spec) &&
                accept(grid.At(slot)))
                return grid.At(slot);
        }
        return nullptr;
    }
    for (CInstance* inst : family)
        if (accept(inst)) return inst;
    return nullptr;
}

// Moves a to (x, y) for the duration of a search and back afterwards. The round trip leaves
// a's box as it was, and no search counts a as its own hit, so the grid is not told about the
// moves: the queued flag holds them back. Should the grid take a's moved box meanwhile (a
// build, or working off the queue a was already waiting in), the flag is cleared and the move
// back is queued as usual.
template <class Search> auto AtPlace(CInstance& a, double x, double y, Search search) {
    const double oldX = a.x;
    const double oldY = a.y;
    const bool queued = a.gridLink.queued;
    a.gridLink.queued = true;
    a.SetPosition(x, y);
    const auto found = search();
    a.SetPosition(oldX, oldY);
    // Now queued again if it was before; at worst it waits twice, which costs nothing.
    a.gridLink.queued = queued;
    return found;
}

bool PlaceTest(GameRuntime& rt, CInstance& a, double x, double y, bool solidOnly) {
    if (!rt.currentRoom) return true;
    return AtPlace(a, x, y, [&] {
        const RGridBox box = GridBoxOf(a);
        return FirstMatch(*rt.currentRoom, kAll, &box, [&](const CInstance& other) {
                   return (!solidOnly || other.solid) && CollidesWith(a, other, true);
               }) == nullptr;
    });
}

} // namespace

bool PlaceEmpty(GameRuntime& rt, CInstance& a, double x, double y) {
    return PlaceTest(rt, a, x, y, false);
}

bool PlaceFree(GameRuntime& rt, CInstance& a, double x, double y) {
    return PlaceTest(rt, a, x, y, true);
}

CInstance* InstancePlace(GameRuntime& rt, CInstance& self, double x, double y, std::int32_t obj) {
    if (!rt.currentRoom) return nullptr;
    return AtPlace(self, x, y, [&] {
        const RGridBox box = GridBoxOf(self);
        return FirstMatch(*rt.currentRoom, obj, &box,
                          [&](const CInstance& other) { return CollidesWith(self, other, true); });
    });
}

CInstance* InstancePosition(GameRuntime& rt, double x, double y, std::int32_t obj) {
    return FirstOverlapping(rt, RTestShape{ShapeKind::Point, x, y, x, y}, obj, true, nullptr);
}

CInstance* FirstOverlapping(GameRuntime& rt, const RTestShape& shape, std::int32_t obj, bool precise,
                            const CInstance* skip) {
    if (!rt.currentRoom) return nullptr;
    RGridBox box;
    const bool bounded = GridBoxAround(shape.x1, shape.y1, shape.x2, shape.y2, box);
    return FirstMatch(*rt.currentRoom, obj, bounded ? &box : nullptr, [&](const CInstance& other) {
        return &other != skip && Overlaps(other, shape, precise);
    });
}

} // namespace velto
