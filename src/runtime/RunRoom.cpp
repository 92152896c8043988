/*
 * Keeps one room's instances in owning lists, with per-object tables of raw pointers beside them
 * for fast lookup. Every change to the instance list ends by bringing the tables back in line:
 * AddInstance appends one entry, while RemoveDestroyed, ApplyActivation and SortByDepth rebuild
 * the tables only when they really changed the list. Table order follows `instances` order, so
 * after a depth sort the per-object lists also run from higher to lower depth. Inactive instances
 * appear in no table.
 */
#include "runtime/RunRoom.h"

#include "data/GameData.h"
#include "runtime/ObjectChain.h"

#include <algorithm>

namespace velto {
namespace {

const std::vector<CInstance*>& NoInstances() {
    // A single empty list with static lifetime, so the lookups can return a reference for an
    // unknown object.
    static const std::vector<CInstance*> none;
    return none;
}

} // namespace

CRunRoom::CRunRoom(const CGameData& game, const CRoom& templ) : room(templ), m_game(game) {}

CInstance& CRunRoom::AddInstance(std::int32_t id, std::int32_t objectIndex, double x, double y) {
    auto inst = std::make_unique<CInstance>();
    inst->Create(m_game, id, x, y, objectIndex);
    CInstance& ref = *inst;
    instances.push_back(std::move(inst));
    // The tables and the grid are updated after the push; the reference stays valid when the
    // vector grows, because only the owning pointers move.
    AddToTables(ref);
    collisionGrid.Appended(ref);
    return ref;
}

void CRunRoom::AddToTables(CInstance& inst) {
    const std::int32_t o = inst.object_index;
    if (!m_game.objects.Exists(o)) return;
    const auto count = static_cast<std::size_t>(m_game.objects.Count());
    if (m_objectInstances.size() < count) {
        m_objectInstances.resize(count);
        m_familyInstances.resize(count);
    }
    m_objectInstances[static_cast<std::size_t>(o)].push_back(&inst);
    // Each object that ForEachInChain hands to the callback gets the instance in its family list.
    ForEachInChain(m_game, o, [&](std::int32_t a) {
        m_familyInstances[static_cast<std::size_t>(a)].push_back(&inst);
        return false;
    });
}

void CRunRoom::RebuildTables() {
    for (auto& list : m_objectInstances) list.clear();
    for (auto& list : m_familyInstances) list.clear();
    for (const auto& inst : instances) AddToTables(*inst);
    collisionGrid.Reset();
}

void CRunRoom::RemoveDestroyed() {
    const auto kept = std::stable_partition(instances.begin(), instances.end(),
                                            [](const auto& inst) { return !inst->destroyed; });
    if (kept == instances.end()) return;
    instances.erase(kept, instances.end());
    // The tables still hold pointers to the freed instances, so they must be rebuilt.
    RebuildTables();
}

void CRunRoom::ApplyActivation() {
    bool moved = false;
    std::vector<std::unique_ptr<CInstance>> stillInactive;
    std::vector<std::unique_ptr<CInstance>> reactivated;
    for (auto& inst : inactiveInstances) {
        if (inst->deactivated) {
            stillInactive.push_back(std::move(inst));
        } else {
            reactivated.push_back(std::move(inst));
            moved = true;
        }
    }
    std::vector<std::unique_ptr<CInstance>> active;
    for (auto& inst : instances) {
        if (inst->deactivated) {
            stillInactive.push_back(std::move(inst));
            moved = true;
        } else {
            active.push_back(std::move(inst));
        }
    }
    // Reactivated instances go after the ones that stayed active, and newly deactivated ones go
    // after those already inactive: active [A, B] with B deactivated and inactive [C, D] with D
    // reactivated become [A, D] and [C, B].
    for (auto& inst : reactivated) active.push_back(std::move(inst));
    instances = std::move(active);
    inactiveInstances = std::move(stillInactive);
    if (moved) RebuildTables();
}

void CRunRoom::SortByDepth() {
    const auto higherFirst = [](const auto& a, const auto& b) { return a->depth > b->depth; };
    // An already sorted list skips both the sort and the rebuild; [0, 10, 10] becomes [10, 10, 0],
    // with the two tens in their old order.
    if (std::is_sorted(instances.begin(), instances.end(), higherFirst)) return;
    std::stable_sort(instances.begin(), instances.end(), higherFirst);
    RebuildTables();
}

const std::vector<CInstance*>& CRunRoom::ObjectInstances(std::int32_t object) const {
    if (object < 0 || static_cast<std::size_t>(object) >= m_objectInstances.size()) return NoInstances();
    return m_objectInstances[static_cast<std::size_t>(object)];
}

const std::vector<CInstance*>& CRunRoom::FamilyInstances(std::int32_t object) const {
    if (object < 0 || static_cast<std::size_t>(object) >= m_familyInstances.size()) return NoInstances();
    return m_familyInstances[static_cast<std::size_t>(object)];
}

} // namespace velto
