#pragma once
// The data structures games keep their collections in: stacks, queues, lists, maps, priority
// queues and grids of values, the value comparison they share, the handle tables that give
// each structure its index, and their text form.
//
// Text form: a structure is written with the stream primitives (kind marker, counts, values)
// and every byte becomes two upper-case hexadecimal digits. Reading parses into a fresh
// structure and replaces the content only when the whole text is valid: a bad digit, a wrong
// marker, a count beyond the bytes that follow or an inconsistent queue leaves the structure as
// it was. Such texts come from files players can edit.

#include "data/Stream.h"
#include "script/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto {

// Compares a and b: -1, 0 or 1. Reals are equal when they differ by at most the precision
// (a precision of 0 allows max(min(|a|, |b|) * 1e-12, 1e-12)); strings compare bytewise; a
// string is greater than any real. Inline for the reals that searches mostly compare.
int DsCompareNotBothReal(const Value& a, const Value& b);
inline int DsCompare(const Value& a, const Value& b, double precision) {
    if (!a.IsReal() || !b.IsReal()) return DsCompareNotBothReal(a, b);
    const double x = a.RealPart(), y = b.RealPart();
    if (x == y) return 0; // also equal infinities, whose difference is no number
    double tolerance = precision;
    if (tolerance == 0) tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    if (std::fabs(x - y) <= tolerance) return 0;
    return x < y ? -1 : 1;
}

class CDS_Stack {
public:
    std::vector<Value> values; // bottom first

    std::size_t Size() const { return values.size(); }
    void Clear() { values.clear(); }
    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);
};

class CDS_Queue {
public:
    std::size_t Size() const { return m_tail - m_head; }
    void Clear();
    void Enqueue(const Value& v);
    // The value at the head, which then advances; the real 0 when empty.
    Value Dequeue();
    Value Head() const;
    Value Tail() const;

    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);

private:
    // Entries before m_head are already dequeued; entries from m_tail on are spare. The text
    // form holds the whole array, so both keep their values.
    std::vector<Value> m_values;
    std::size_t m_head = 0;
    std::size_t m_tail = 0;
};

class CDS_List {
public:
    std::vector<Value> values;

    std::size_t Size() const { return values.size(); }
    void Clear() { values.clear(); }
    // Ascending keeps equal elements in their order; descending reverses it.
    void Sort(bool ascending, double precision);
    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);
};

// Keys kept sorted ascending by DsCompare; equal keys may repeat, the newest after its equals.
//
// The pairs form one sequence addressed by position, stored in blocks of at most kBlockSize so
// that adding or deleting a pair moves at most a block's worth of them. The searches halve
// ranges of positions exactly as over one array.
class CDS_Map {
public:
    struct Pair {
        Value key;
        Value value;
    };

    std::size_t Size() const { return m_size; }
    void Clear() {
        m_blocks.clear();
        m_starts.clear();
        m_size = 0;
    }
    // i must be below Size().
    const Value& Key(std::size_t i) const { return At(i).key; }
    const Value& ValueAt(std::size_t i) const { return At(i).value; }
    Value& ValueAt(std::size_t i) { return At(i).value; }
    void Erase(std::size_t i);

    void Add(const Value& key, const Value& value, double precision);
    // The position of the first key comparing equal to key.
    std::optional<std::size_t> FindFirst(const Value& key, double precision) const;
    // Number of keys comparing less than key, and less than or equal to it.
    std::size_t CountLess(const Value& key, double precision) const;
    std::size_t CountLessOrEqual(const Value& key, double precision) const;

    void WriteTo(CStream& s) const;
    // Keys that arrive out of order are sorted (stably), so the searches stay valid.
    bool ReadFrom(CStream& s, double precision);

    static constexpr std::size_t kBlockSize = 256;

private:
    const Pair& At(std::size_t i) const {
        const std::size_t b = BlockOf(i);
        return m_blocks[b][i - m_starts[b]];
    }
    Pair& At(std::size_t i) { return const_cast<Pair&>(std::as_const(*this).At(i)); }
    // The block holding position i (the last block for i == Size()).
    std::size_t BlockOf(std::size_t i) const;
    // The first position whose key fails pred, for a pred that holds on a prefix.
    template <class Pred> std::size_t Partition(Pred pred) const;
    void Insert(std::size_t i, Pair pair);
    void Append(Pair pair);

    std::vector<std::vector<Pair>> m_blocks; // none when empty; no block is empty
    std::vector<std::size_t> m_starts;       // the position of each block's first pair
    std::size_t m_size = 0;
};

// Pairs in insertion order; the searches scan them.
class CDS_Priority {
public:
    std::vector<Value> values;
    std::vector<Value> priorities; // parallel to values

    std::size_t Size() const { return values.size(); }
    void Clear() {
        values.clear();
        priorities.clear();
    }
    void Add(const Value& value, const Value& priority) {
        values.push_back(value);
        priorities.push_back(priority);
    }
    std::optional<std::size_t> FindValue(const Value& value, double precision) const;
    // The first pair with the smallest (largest) priority.
    std::optional<std::size_t> FindMin(double precision) const;
    std::optional<std::size_t> FindMax(double precision) const;
    // Moves the last pair into position i.
    void RemoveAt(std::size_t i);

    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);
};

class CDS_Grid {
public:
    // The most cells a grid may have.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 24;

    // A grid of w by h real 0 cells; negative sizes count as 0. False (and nothing changed)
    // when the grid would be too large.
    bool Resize(std::int64_t w, std::int64_t h);
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }
    // x and y must be inside.
    Value& At(std::int64_t x, std::int64_t y) { return m_cells[static_cast<std::size_t>(x * m_height + y)]; }
    const Value& At(std::int64_t x, std::int64_t y) const {
        return m_cells[static_cast<std::size_t>(x * m_height + y)];
    }
    std::vector<Value>& Cells() { return m_cells; }

    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::vector<Value> m_cells; // column by column: x * height + y
};

// The structures of one kind, addressed by index. A new structure takes the lowest free
// index, so indexes of destroyed structures are reused.
template <class T> class DsTable {
public:
    std::int32_t Create() { return Add(T{}); }
    // Takes the structure in under a new index.
    std::int32_t Add(T ds) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i]) {
                m_slots[i] = std::make_unique<T>(std::move(ds));
                return static_cast<std::int32_t>(i);
            }
        }
        m_slots.push_back(std::make_unique<T>(std::move(ds)));
        return static_cast<std::int32_t>(m_slots.size() - 1);
    }
    // Null for an index without a structure.
    T* Get(std::int32_t id) const {
        if (id < 0 || static_cast<std::size_t>(id) >= m_slots.size()) return nullptr;
        return m_slots[static_cast<std::size_t>(id)].get();
    }
    void Destroy(std::int32_t id) {
        if (Get(id)) m_slots[static_cast<std::size_t>(id)].reset();
    }
    void Reset() { m_slots.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_slots;
};

// Every structure of the game, and the precision that real comparisons use.
struct CDataStructures {
    static constexpr double kDefaultPrecision = 1e-8;

    double precision = kDefaultPrecision;
    DsTable<CDS_Stack> stacks;
    DsTable<CDS_Queue> queues;
    DsTable<CDS_List> lists;
    DsTable<CDS_Map> maps;
    DsTable<CDS_Priority> priorities;
    DsTable<CDS_Grid> grids;

    // Back to the state at program start: no structures, the default precision.
    void Reset();
};

// The one set of structures of the running game.
inline CDataStructures& DataStructures() {
    static CDataStructures structures;
    return structures;
}

// Text form of any structure.
template <class T> std::string DsWriteText(const T& ds) {
    CStream s;
    ds.WriteTo(s);
    return StreamToHex(s);
}

} // namespace velto
