/*
 * Operations over a tile vector that CTileList borrows by reference and does not own, so every
 * change lands in the room's own tiles. Lookups by id are linear scans through Find, which Get and
 * Delete build on; point lookups test each tile with TileHolds and a depth predicate from the
 * caller, and layer operations match depths by exact equality.
 */
#include "runtime/Tiles.h"

#include <algorithm>

namespace velto {

// Left and top edges always count; for a tile at x 10 with width 16, px 26 is held only when edges
// is set.
bool TileHolds(const RTile& tile, double px, double py, bool edges) {
    const double right = tile.x + tile.width, bottom = tile.y + tile.height;
    if (px < tile.x || py < tile.y) return false;
    return edges ? px <= right && py <= bottom : px < right && py < bottom;
}

std::size_t CTileList::Add(const RTile& tile) {
    // The returned index shifts when an earlier tile is deleted.
    m_tiles.push_back(tile);
    return m_tiles.size() - 1;
}

std::ptrdiff_t CTileList::Find(std::int32_t id) const {
    const auto it = std::find_if(m_tiles.begin(), m_tiles.end(), [id](const RTile& t) { return t.id == id; });
    return it == m_tiles.end() ? -1 : it - m_tiles.begin();
}

RTile* CTileList::Get(std::int32_t id) {
    const std::ptrdiff_t i = Find(id);
    return i < 0 ? nullptr : &m_tiles[static_cast<std::size_t>(i)];
}

bool CTileList::Delete(std::int32_t id) {
    const std::ptrdiff_t i = Find(id);
    if (i < 0) return false;
    m_tiles.erase(m_tiles.begin() + i);
    return true;
}

std::int32_t CTileList::FindAt(double px, double py, const std::function<bool(double)>& depthTest) const {
    for (const RTile& t : m_tiles)
        if (TileHolds(t, px, py, false) && depthTest(t.depth)) return t.id;
    return -1;
}

void CTileList::DeleteAt(double px, double py, bool edges, const std::function<bool(double)>& depthTest) {
    std::erase_if(m_tiles, [&](const RTile& t) { return TileHolds(t, px, py, edges) && depthTest(t.depth); });
}

void CTileList::ForLayer(double depth, const std::function<void(RTile&)>& change) {
    for (RTile& t : m_tiles)
        if (t.depth == depth) change(t);
}

void CTileList::DeleteLayer(double depth) {
    std::erase_if(m_tiles, [depth](const RTile& t) { return t.depth == depth; });
}

} // namespace velto
