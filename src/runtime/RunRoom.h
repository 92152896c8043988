#pragma once
// CRunRoom: the run-time copy of a room. It carries the template's settings (caption, speed,
// size, layers, views, creation code, tiles) and the instance lists of the room being played:
// the active instances in creation (or last drawing) order, the deactivated ones, and per
// object the active instances of that object and of its object family.
//
// Instances are freed only by RemoveDestroyed (end of step) and when the room goes, so
// pointers to them stay valid while events run.

#include "data/Room.h"
#include "runtime/CollisionGrid.h"
#include "runtime/Instance.h"
#include "script/Instance.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velto {

class CGameData;

class CRunRoom final : public InstanceWorld {
public:
    // A copy of the template's settings and tiles, with no instances yet.
    CRunRoom(const CGameData& game, const CRoom& templ);

    // The template's settings as the game changes them while playing (its placed instances
    // stay as stored: they are the ones created when the room starts fresh).
    CRoom room;

    std::vector<std::unique_ptr<CInstance>> instances;
    std::vector<std::unique_ptr<CInstance>> inactiveInstances;

    // Appends a new instance with that id (no event is performed). An instance of an object
    // that does not exist joins `instances` only.
    CInstance& AddInstance(std::int32_t id, std::int32_t objectIndex, double x, double y);
    // Frees the destroyed instances, keeping the order of the rest.
    void RemoveDestroyed();
    // Moves instances between the active and inactive lists by their `deactivated` flags.
    void ApplyActivation();
    // Higher depths first, equal depths keeping their order; nothing when already sorted.
    void SortByDepth();
    // Rebuilds the per-object tables from `instances` (after the object functions change
    // parents, for example).
    void RebuildTables();

    // The active instances of exactly this object / of this object and its descendants.
    const std::vector<CInstance*>& ObjectInstances(std::int32_t object) const;
    const std::vector<CInstance*>& FamilyInstances(std::int32_t object) const;

    // The broad phase of the collision queries over `instances`. Code that changes
    // `instances` other than through the methods above must call RebuildTables afterwards.
    CollisionGrid collisionGrid{*this};

    const CGameData& Game() const { return m_game; }
    CInstance* At(std::size_t i) const { return i < instances.size() ? instances[i].get() : nullptr; }

    // InstanceWorld.
    std::size_t InstanceCount() const override { return instances.size(); }
    ScriptInstance* InstanceAt(std::size_t i) const override { return At(i); }
    std::size_t ObjectInstanceCount(std::int32_t object) const override {
        return FamilyInstances(object).size();
    }
    ScriptInstance* ObjectInstanceAt(std::int32_t object, std::size_t i) const override {
        const auto& list = FamilyInstances(object);
        return i < list.size() ? list[i] : nullptr;
    }

private:
    void AddToTables(CInstance& inst);

    const CGameData& m_game;
    std::vector<std::vector<CInstance*>> m_objectInstances;
    std::vector<std::vector<CInstance*>> m_familyInstances;
};

} // namespace velto
