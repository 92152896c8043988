#include "runtime/CollisionGrid.h"

#include "runtime/Instance.h"
#include "runtime/RunRoom.h"

#include <algorithm>
#include <limits>

namespace velto {
namespace {

// A box spanning more cells than this is kept in one list that every query looks at, so a
// huge instance costs one entry instead of thousands.
constexpr std::int64_t kLargeCells = 16;
constexpr std::int64_t kMinCellSize = 16;
constexpr std::int64_t kMaxCellSize = 4096;
// Instances may wander far outside the room; the grid covers at most this much around it and
// clamps the rest into its edge cells.
constexpr std::int64_t kMargin = 1024;

RGridBox BoxOf(const CInstance& inst) {
    return {inst.bbox_left, inst.bbox_top, inst.bbox_right, inst.bbox_bottom};
}

} // namespace

void GridBoxChanged(CInstance& inst) {
    inst.gridLink.grid->BoxChanged(inst);
}

bool CollisionGrid::Ready() {
    const auto& list = m_room.instances;
    if (list.size() < minInstances || list.size() >= std::numeric_limits<std::uint32_t>::max()) {
        if (m_built) Drop();
        return false;
    }
    // The room tells the grid about every change of its list; this cheap check guards against
    // a change that bypassed it.
    if (m_built && (m_entries.size() != list.size() || m_entries.back().inst != list.back().get())) Drop();
    if (m_built)
        Flush();
    else
        Build();
    return true;
}

void CollisionGrid::Build() {
    const auto& list = m_room.instances;
    const std::int64_t width = std::max<std::int64_t>(m_room.room.width, 1);
    const std::int64_t height = std::max<std::int64_t>(m_room.room.height, 1);
    std::int64_t minX = 0, minY = 0, maxX = width - 1, maxY = height - 1;
    double extent = 0;
    std::size_t shaped = 0;
    for (const auto& inst : list) {
        // Instances without a shape have the box -100000 and would only stretch the grid.
        if (!inst->HasShape()) continue;
        const RGridBox b = BoxOf(*inst);
        minX = std::min(minX, std::max<std::int64_t>(b.left, -width - kMargin));
        minY = std::min(minY, std::max<std::int64_t>(b.top, -height - kMargin));
        maxX = std::max(maxX, std::min<std::int64_t>(b.right, 2 * width + kMargin));
        maxY = std::max(maxY, std::min<std::int64_t>(b.bottom, 2 * height + kMargin));
        const std::int64_t w = std::int64_t{b.right} - b.left + 1;
        const std::int64_t h = std::int64_t{b.bottom} - b.top + 1;
        extent += static_cast<double>(std::min<std::int64_t>(std::max(w, h), kMaxCellSize));
        ++shaped;
    }
    // Cells about as large as a typical box: most boxes then touch one to four cells.
    const double typical = shaped ? extent / static_cast<double>(shaped) : 32.0;
    m_cellSize = kMinCellSize;
    while (m_cellSize < kMaxCellSize && static_cast<double>(m_cellSize) < typical) m_cellSize *= 2;
    const std::int64_t cellLimit = std::max<std::int64_t>(4096, 4 * static_cast<std::int64_t>(list.size()));
    std::int64_t columns = 0, rows = 0;
    for (;;) {
        columns = (maxX - minX) / m_cellSize + 1;
        rows = (maxY - minY) / m_cellSize + 1;
        if (columns * rows <= cellLimit) break;
        m_cellSize *= 2;
    }
    m_originX = minX;
    m_originY = minY;
    m_columns = static_cast<std::int32_t>(columns);
    m_rows = static_cast<std::int32_t>(rows);
    for (auto& cell : m_cells) cell.clear();
    m_cells.resize(static_cast<std::size_t>(columns * rows));
    m_large.clear();
    m_queue.clear();
    m_entries.assign(list.size(), Entry{});
    m_seen.assign(list.size(), 0);
    m_queryNumber = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        CInstance* inst = list[i].get();
        inst->gridLink.grid = this;
        inst->gridLink.slot = static_cast<std::uint32_t>(i);
        inst->gridLink.queued = false;
        m_entries[i] = RangeOf(BoxOf(*inst));
        m_entries[i].inst = inst;
        Insert(static_cast<std::uint32_t>(i));
    }
    m_built = true;
}

void CollisionGrid::Drop() {
    m_built = false;
    m_queue.clear();
}

void CollisionGrid::Reset() {
    Drop();
    for (const auto& inst : m_room.instances) {
        inst->gridLink.grid = this;
        inst->gridLink.queued = false;
    }
}

void CollisionGrid::Appended(CInstance& inst) {
    inst.gridLink.grid = this;
    inst.gridLink.queued = false;
    if (!m_built) return;
    const auto& list = m_room.instances;
    if (list.size() != m_entries.size() + 1 || list.back().get() != &inst) {
        Drop();
        return;
    }
    const auto slot = static_cast<std::uint32_t>(m_entries.size());
    inst.gridLink.slot = slot;
    Entry e = RangeOf(BoxOf(inst));
    e.inst = &inst;
    m_entries.push_back(e);
    m_seen.push_back(0);
    Insert(slot);
}

void CollisionGrid::BoxChanged(CInstance& inst) {
    if (!m_built || inst.gridLink.queued) return;
    inst.gridLink.queued = true;
    m_queue.push_back({&inst, inst.gridLink.slot});
}

void CollisionGrid::Flush() {
    for (const Queued& q : m_queue) {
        // Only instances of the list count; one that left it (deactivated) has another slot.
        if (q.slot >= m_entries.size() || m_entries[q.slot].inst != q.inst) continue;
        q.inst->gridLink.queued = false;
        Entry moved = RangeOf(BoxOf(*q.inst));
        const Entry& old = m_entries[q.slot];
        if (moved.cx0 == old.cx0 && moved.cy0 == old.cy0 && moved.cx1 == old.cx1 && moved.cy1 == old.cy1) continue;
        Remove(q.slot);
        moved.inst = q.inst;
        m_entries[q.slot] = moved;
        Insert(q.slot);
    }
    m_queue.clear();
}

CollisionGrid::Entry CollisionGrid::RangeOf(const RGridBox& box) const {
    const auto cell = [this](std::int64_t v, std::int64_t origin, std::int32_t count) {
        const std::int64_t c = v < origin ? 0 : (v - origin) / m_cellSize;
        return static_cast<std::int32_t>(std::min<std::int64_t>(c, count - 1));
    };
    Entry e;
    e.cx0 = cell(std::min(box.left, box.right), m_originX, m_columns);
    e.cx1 = cell(std::max(box.left, box.right), m_originX, m_columns);
    e.cy0 = cell(std::min(box.top, box.bottom), m_originY, m_rows);
    e.cy1 = cell(std::max(box.top, box.bottom), m_originY, m_rows);
    e.large = std::int64_t{e.cx1 - e.cx0 + 1} * (e.cy1 - e.cy0 + 1) > kLargeCells;
    return e;
}

void CollisionGrid::Insert(std::uint32_t slot) {
    const Entry& e = m_entries[slot];
    if (e.large) {
        m_large.push_back(slot);
        return;
    }
    for (std::int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (std::int32_t cx = e.cx0; cx <= e.cx1; ++cx) Cell(cx, cy).push_back(slot);
}

void CollisionGrid::Remove(std::uint32_t slot) {
    const auto take = [slot](std::vector<std::uint32_t>& v) {
        const auto it = std::find(v.begin(), v.end(), slot);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    const Entry& e = m_entries[slot];
    if (e.large) {
        take(m_large);
        return;
    }
    for (std::int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (std::int32_t cx = e.cx0; cx <= e.cx1; ++cx) take(Cell(cx, cy));
}

void CollisionGrid::Query(const RGridBox& box, std::vector<std::uint32_t>& slots) {
    slots.clear();
    if (++m_queryNumber == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_queryNumber = 1;
    }
    const Entry r = RangeOf(box);
    for (std::int32_t cy = r.cy0; cy <= r.cy1; ++cy) {
        for (std::int32_t cx = r.cx0; cx <= r.cx1; ++cx) {
            for (const std::uint32_t s : Cell(cx, cy)) {
                if (m_seen[s] == m_queryNumber) continue;
                m_seen[s] = m_queryNumber;
                slots.push_back(s);
            }
        }
    }
    slots.insert(slots.end(), m_large.begin(), m_large.end());
    std::sort(slots.begin(), slots.end());
}

} // namespace velto
