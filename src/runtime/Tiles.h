#pragma once
// The tile list of a run-time room: adding with a new id, finding by id and by point, deleting,
// and the operations on all tiles of one depth (a layer). Depths of a layer are compared
// exactly.

#include "data/Room.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velto {

class CTileList {
public:
    explicit CTileList(std::vector<RTile>& tiles) : m_tiles(tiles) {}

    // Appends the tile with the id given; its index.
    std::size_t Add(const RTile& tile);
    // The index of the tile with that id, or -1.
    std::ptrdiff_t Find(std::int32_t id) const;
    RTile* Get(std::int32_t id);
    // Removes the tile, keeping the order of the others; false when there is none.
    bool Delete(std::int32_t id);

    // The first tile in list order that holds the point (right and bottom edges excluded,
    // unscaled size) and matches the depth test; its id or -1.
    std::int32_t FindAt(double px, double py, const std::function<bool(double depth)>& depthTest) const;
    // Removes every tile that holds the point and matches the depth test; edges are included
    // when `edges` is set.
    void DeleteAt(double px, double py, bool edges, const std::function<bool(double depth)>& depthTest);

    // Calls change for every tile of the depth.
    void ForLayer(double depth, const std::function<void(RTile&)>& change);
    void DeleteLayer(double depth);

private:
    std::vector<RTile>& m_tiles;
};

// Whether the point (px, py) lies in the tile's unscaled rectangle; the right and bottom
// edges count when edges is set.
bool TileHolds(const RTile& tile, double px, double py, bool edges);

} // namespace velto
