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
constexpr int kMinCellShift = 4;  // 16 pixels
constexpr int kMaxCellShift = 12; // 4096 pixels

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
    if (m_built &&
        (m_entries.size() != list.size() || (!list.empty() && m_entries.back().inst != list.back().get())))
        Drop();
    if (m_built)
        Flush();
    else
        Build();
    return true;
}

void CollisionGrid::Build() {
    const auto& list = m_room.instances;
    double extent = 0;
    std::size_t shaped = 0;
    for (const auto& inst : list) {
        // Instances without a shape have the box -100000 and say nothing about sizes.
        if (!inst->HasShape()) continue;
        const RGridBox b = BoxOf(*inst);
        const std::int64_t w = std::int64_t{b.right} - b.left + 1;
        const std::int64_t h = std::int64_t{b.bottom} - b.top + 1;
        extent +=
            static_cast<double>(std::min<std::int64_t>(std::max(w, h), std::int64_t{1} << kMaxCellShift));
        ++shaped;
    }
    // Cells about as large as a typical box: most boxes then touch one to four cells.
    const double typical = shaped ? extent / static_cast<double>(shaped) : 32.0;
    m_cellShift = kMinCellShift;
    while (m_cellShift < kMaxCellShift && static_cast<double>(std::int64_t{1} << m_cellShift) < typical)
        ++m_cellShift;
    // About two buckets per instance keeps them short.
    std::size_t buckets = 1024;
    while (buckets < 2 * list.size()) buckets *= 2;
    for (auto& bucket : m_buckets) bucket.Clear();
    m_buckets.resize(buckets);
    m_bucketMask = buckets - 1;
    m_large.clear();
    m_queue.clear();
    m_entries.assign(list.size(), Entry{});
    for (std::size_t i = 0; i < list.size(); ++i) {
        CInstance* inst = list[i].get();
        inst->gridLink.grid = this;
        inst->gridLink.slot = static_cast<std::uint32_t>(i);
        inst->gridLink.queued = false;
        m_entries[i] = RangeOf(BoxOf(*inst));
        m_entries[i].inst = inst;
        m_entries[i].object = inst->object_index;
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
    // A list that outgrew its buckets is hashed afresh at the next query.
    if (list.size() != m_entries.size() + 1 || list.back().get() != &inst ||
        list.size() > 4 * m_buckets.size()) {
        Drop();
        return;
    }
    const auto slot = static_cast<std::uint32_t>(m_entries.size());
    inst.gridLink.slot = slot;
    Entry e = RangeOf(BoxOf(inst));
    e.inst = &inst;
    e.object = inst.object_index;
    m_entries.push_back(e);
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
        Entry& old = m_entries[q.slot];
        if (moved.cx0 == old.cx0 && moved.cy0 == old.cy0 && moved.cx1 == old.cx1 && moved.cy1 == old.cy1) {
            old.box = moved.box;
            continue;
        }
        Remove(q.slot);
        moved.inst = q.inst;
        moved.object = old.object;
        moved.tableHint = old.tableHint;
        m_entries[q.slot] = moved;
        Insert(q.slot);
    }
    m_queue.clear();
}

CollisionGrid::Entry CollisionGrid::RangeOf(const RGridBox& box) const {
    // Shifting a negative number right rounds down, so cells tile the plane evenly.
    Entry e;
    e.box = box;
    e.cx0 = std::min(box.left, box.right) >> m_cellShift;
    e.cx1 = std::max(box.left, box.right) >> m_cellShift;
    e.cy0 = std::min(box.top, box.bottom) >> m_cellShift;
    e.cy1 = std::max(box.top, box.bottom) >> m_cellShift;
    e.large = (std::int64_t{e.cx1} - e.cx0 + 1) * (std::int64_t{e.cy1} - e.cy0 + 1) > kLargeCells;
    return e;
}

void CollisionGrid::Insert(std::uint32_t slot) {
    const Entry& e = m_entries[slot];
    if (e.large) {
        m_large.push_back(slot);
        return;
    }
    for (std::int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (std::int32_t cx = e.cx0; cx <= e.cx1; ++cx) Bucket(cx, cy).Add(slot);
}

void CollisionGrid::Remove(std::uint32_t slot) {
    const Entry& e = m_entries[slot];
    if (e.large) {
        const auto it = std::find(m_large.begin(), m_large.end(), slot);
        if (it != m_large.end()) {
            *it = m_large.back();
            m_large.pop_back();
        }
        return;
    }
    for (std::int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (std::int32_t cx = e.cx0; cx <= e.cx1; ++cx) Bucket(cx, cy).RemoveOne(slot);
}

void CollisionGrid::Slots::RemoveOne(std::uint32_t slot) {
    // The last slot fills the gap, wherever the two are kept.
    const auto at = [this](std::uint32_t i) -> std::uint32_t& {
        return i < kInline ? m_inline[i] : m_more[i - kInline];
    };
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if (at(i) != slot) continue;
        at(i) = at(m_count - 1);
        --m_count;
        if (m_count >= kInline) m_more.pop_back();
        return;
    }
}

void CollisionGrid::Query(const RGridBox& box, std::vector<std::uint32_t>& slots) {
    slots.clear();
    const auto take = [&slots](std::uint32_t s) { slots.push_back(s); };
    const Entry r = RangeOf(box);
    const std::int64_t cells = (std::int64_t{r.cx1} - r.cx0 + 1) * (std::int64_t{r.cy1} - r.cy0 + 1);
    if (cells >= static_cast<std::int64_t>(m_buckets.size())) {
        // A box wider than the table: every bucket is looked at once.
        for (const Slots& bucket : m_buckets) bucket.ForEach(take);
    } else {
        for (std::int32_t cy = r.cy0; cy <= r.cy1; ++cy)
            for (std::int32_t cx = r.cx0; cx <= r.cx1; ++cx) Bucket(cx, cy).ForEach(take);
    }
    slots.insert(slots.end(), m_large.begin(), m_large.end());
    // An instance covering several cells (or cells sharing a bucket) comes more than once.
    if (slots.size() > 1) {
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    }
}

} // namespace velto
