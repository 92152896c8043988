#pragma once
// The link of an instance to the collision grid of the room whose instance list holds it.
//
// The link describes the place an instance occupies, not the instance's state: copying or
// assigning an instance (CInstance::Assign, instance_change, persistent carry-over) leaves the
// target's link as it was, and a copy starts unlinked. The room sets the link when an instance
// joins its list (AddInstance, RebuildTables).

#include <cstdint>

namespace velto {

class CInstance;
class CollisionGrid;

struct RGridLink {
    RGridLink() = default;
    RGridLink(const RGridLink&) noexcept {}
    RGridLink& operator=(const RGridLink&) noexcept { return *this; }
    ~RGridLink() = default;

    CollisionGrid* grid = nullptr;
    // The instance's position in the list when the grid was built or it was appended.
    std::uint32_t slot = 0;
    // The instance waits in the grid's queue of changed boxes.
    bool queued = false;
};

// Tells the instance's grid that its box changed (called by CInstance::UpdateBoundingBox).
void GridBoxChanged(CInstance& inst);

} // namespace velto
