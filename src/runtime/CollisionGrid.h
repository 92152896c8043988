#pragma once
// CollisionGrid: a grid of square cells over the boxes of a room's active instances, so that a
// collision query looks only at the instances near the tested box instead of at the whole
// instance list.
//
// The grid only narrows the search: every instance whose box overlaps the query box is among
// the candidates, and the candidates come back in list order (a slot is an instance's position
// in `instances`), so callers that test the candidates in that order find exactly what a loop
// over the whole list finds.
//
// Cells are hashed into a table of buckets, so the grid has no edges: instances far outside
// the room cost no more than those inside it. It is kept up to date lazily. Instances report
// box changes through their link, which only queues them; the queue is worked off at the next query. A change
// of the list other than an append (removal, activation, depth sorting, table rebuilds) drops the grid, and
// the next query builds it again from the current list. Rooms with few instances never build it.

#include <array>
#include <cstdint>
#include <vector>

namespace velto {

class CInstance;
class CRunRoom;

// An inclusive box in room pixels.
struct RGridBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class CollisionGrid {
public:
    explicit CollisionGrid(const CRunRoom& room) : m_room(room) {}
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;

    // Below this many instances queries walk the plain lists: a grid would cost more than it
    // saves.
    std::size_t minInstances = 32;

    // Prepares the grid for queries (building it or working off the queue); false when the
    // room is too small for it, and the caller walks the lists instead.
    bool Ready();
    // The slots of the instances whose boxes may overlap box, ascending and without repeats.
    // Only valid after Ready() returned true.
    void Query(const RGridBox& box, std::vector<std::uint32_t>& slots);
    CInstance* At(std::uint32_t slot) const { return m_entries[slot].inst; }
    // The object the instance had when it joined the list: the object whose table holds it.
    std::int32_t ObjectAt(std::uint32_t slot) const { return m_entries[slot].object; }
    // Whether the instance's box (as of the last Ready()) overlaps box; kept beside the cell
    // range so that most candidates are ruled out without touching the instance itself.
    bool Overlaps(std::uint32_t slot, const RGridBox& box) const {
        const RGridBox& b = m_entries[slot].box;
        return b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom;
    }
    // Where the instance in slot was last found in some table of the room (a hint that saves
    // searching the table again).
    std::uint32_t& TableHint(std::uint32_t slot) { return m_entries[slot].tableHint; }

    // The room appended inst to its list.
    void Appended(CInstance& inst);
    // The room's list changed in another way: the grid is dropped and every listed instance
    // is linked to it again.
    void Reset();
    // Called through the instance's link when its box changed.
    void BoxChanged(CInstance& inst);

private:
    struct Entry {
        CInstance* inst = nullptr;
        std::int32_t object = -1;
        RGridBox box;
        // Cell range covered; `large` instances live in m_large instead of in buckets.
        std::int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        bool large = false;
        std::uint32_t tableHint = 0;
    };
    // The slots of one bucket: the first few beside the bucket itself (most buckets hold
    // that few, and a query then reads one place), the rest in a vector.
    class Slots {
    public:
        void Add(std::uint32_t slot) {
            if (m_count < kInline)
                m_inline[m_count] = slot;
            else
                m_more.push_back(slot);
            ++m_count;
        }
        // Takes out one occurrence of slot (there is one per cell of the instance).
        void RemoveOne(std::uint32_t slot);
        void Clear() {
            m_count = 0;
            m_more.clear();
        }
        template <class F> void ForEach(F f) const {
            const std::uint32_t n = m_count < kInline ? m_count : kInline;
            for (std::uint32_t i = 0; i < n; ++i) f(m_inline[i]);
            for (const std::uint32_t s : m_more) f(s);
        }

    private:
        static constexpr std::uint32_t kInline = 3;
        std::uint32_t m_count = 0;
        std::array<std::uint32_t, kInline> m_inline{};
        std::vector<std::uint32_t> m_more;
    };
    struct Queued {
        CInstance* inst;
        std::uint32_t slot;
    };

    void Build();
    void Drop();
    void Flush();
    // The cell range of a box.
    Entry RangeOf(const RGridBox& box) const;
    void Insert(std::uint32_t slot);
    void Remove(std::uint32_t slot);
    Slots& Bucket(std::int32_t cx, std::int32_t cy) {
        std::uint64_t h = std::uint64_t{static_cast<std::uint32_t>(cx)} * 0x9E3779B1u +
                          std::uint64_t{static_cast<std::uint32_t>(cy)} * 0x85EBCA77u;
        h ^= h >> 29;
        return m_buckets[static_cast<std::size_t>(h & m_bucketMask)];
    }

    const CRunRoom& m_room;
    bool m_built = false;
    // Cells are 2^m_cellShift pixels square.
    int m_cellShift = 4;
    std::vector<Slots> m_buckets;
    std::uint64_t m_bucketMask = 0;
    std::vector<std::uint32_t> m_large;
    std::vector<Entry> m_entries;
    std::vector<Queued> m_queue;
};

} // namespace velto
