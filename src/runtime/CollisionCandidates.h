#pragma once
// The broad-phase step shared by the collision searches and the collision events: which
// entries of one of the room's instance tables may overlap a box.

#include "runtime/CollisionGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velto {

class CInstance;
class CRunRoom;

// The box of an instance, as the grid sees it.
RGridBox GridBoxOf(const CInstance& inst);
// A box that holds every pixel a test of the real rectangle (x1, y1) .. (x2, y2) can touch;
// false when a coordinate is not finite (the caller then walks the list).
bool GridBoxAround(double x1, double y1, double x2, double y2, RGridBox& box);

// The positions in the room's table of the object's own instances (ObjectInstances) of those
// whose boxes may overlap box, ascending. False when the room has no grid now; the caller then
// walks the whole table.
bool ObjectCandidates(CRunRoom& room, std::int32_t object, const RGridBox& box,
                      std::vector<std::size_t>& indices);

} // namespace velto
