#include "runtime/Collision.h"
#include "runtime/CollisionCandidates.h"
#include "runtime/GameRuntime.h"
#include "runtime/Motion.h"

#include <utility>
#include <vector>

namespace velto {
namespace {

void PutBack(CInstance& inst) {
    inst.SetPosition(inst.xprevious, inst.yprevious);
    inst.path_position = inst.path_positionprevious;
}

// One more move of the step, along the path (without its end event) and by the speeds.
void MoveOn(const CGameData& game, CInstance& inst) {
    FollowPath(game, inst);
    inst.SetPosition(inst.x + inst.hspeed, inst.y + inst.vspeed);
}

void HandleCollision(GameRuntime& rt, CInstance& p, CInstance& q) {
    if (p.solid || q.solid) {
        PutBack(p);
        PutBack(q);
    }
    rt.PerformEvent(p, q, p.object_index, ev_collision, q.object_index);
    rt.PerformEvent(q, p, q.object_index, ev_collision, p.object_index);
    // The events may have turned the two around (a bounce sets a new direction): give them
    // their move again, and put them back only when they would still collide.
    if (p.solid || q.solid) {
        MoveOn(rt.game, p);
        MoveOn(rt.game, q);
        if (CollidesWith(p, q, true)) {
            PutBack(p);
            PutBack(q);
        }
    }
}

// The indices of the other object's table worth testing against p. The loop below visits
// exactly the indices a walk over the whole table visits, but skips those whose instances
// cannot touch p: only a collision runs code, so the candidates stay valid until one is
// handled, and are asked for again after it.
class Candidates {
public:
    // Moves b forward to the next index that may collide with p; false when none is left.
    bool Next(CRunRoom& room, const CInstance& p, std::int32_t object, std::size_t& b) {
        if (!m_known) {
            m_known = true;
            m_pos = 0;
            m_useGrid = ObjectCandidates(room, object, GridBoxOf(p), m_indices);
        }
        if (!m_useGrid) return true;
        while (m_pos < m_indices.size() && m_indices[m_pos] < b) ++m_pos;
        if (m_pos == m_indices.size()) return false;
        b = m_indices[m_pos];
        return true;
    }
    void Forget() { m_known = false; }

private:
    bool m_known = false;
    bool m_useGrid = false;
    std::size_t m_pos = 0;
    std::vector<std::size_t> m_indices;
};

// Every instance of object i against every instance of object j (for i = j each pair once).
// Lengths are taken when each loop starts; tables are read afresh at every index because the
// events may rebuild them.
void CollidePair(GameRuntime& rt, CRunRoom& room, std::int32_t i, std::int32_t j) {
    const std::size_t countP = room.ObjectInstances(i).size();
    Candidates candidates;
    for (std::size_t a = 0; a < countP; ++a) {
        if (a >= room.ObjectInstances(i).size()) break;
        CInstance& p = *room.ObjectInstances(i)[a];
        if (p.destroyed) continue;
        const std::size_t countQ = room.ObjectInstances(j).size();
        candidates.Forget();
        for (std::size_t b = i == j ? a : 0; b < countQ; ++b) {
            if (p.destroyed || !candidates.Next(room, p, j, b) || b >= countQ) break;
            const auto& qs = room.ObjectInstances(j);
            if (b >= qs.size()) break;
            CInstance& q = *qs[b];
            if (!CollidesWith(p, q, true)) continue;
            HandleCollision(rt, p, q);
            candidates.Forget();
        }
    }
}

} // namespace

void RaiseCollisionEvents(GameRuntime& rt) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    // The pair list stays as it was when the step reached the collisions, even when an event
    // changes the objects' events.
    const std::vector<std::pair<std::int32_t, std::int32_t>> pairs = rt.lists.CollisionPairs();
    for (const auto& [i, j] : pairs) CollidePair(rt, *room, i, j);
}

} // namespace velto
