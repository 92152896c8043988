/*
 * Implements the six structure kinds and their stream form. Each WriteTo emits a kind marker, the
 * counts or sizes that kind needs, and then its values through WriteValue. Each ReadFrom checks
 * the same marker, bounds each entry count by the stream, fills a local fresh object and
 * move-assigns it into *this only once everything has read. The map keeps its sorted pairs in
 * blocks indexed through m_starts and finds positions with the same halving that PartitionPoint
 * does over a flat array, while the priority queue scans. Real comparisons all go through
 * DsCompare with a precision the caller passes in.
 */
#include "script/Support_Data_Structures.h"

#include "script/VariableList.h"

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

// Kind markers at the start of each text form.
constexpr std::int32_t kStackMarker = 101;
// Each kind has a distinct marker, so a grid's text handed to a list's ReadFrom fails at
// ReadMarker and leaves the list untouched.
constexpr std::int32_t kQueueMarker = 201;
constexpr std::int32_t kListMarker = 301;
constexpr std::int32_t kMapMarker = 401;
constexpr std::int32_t kPriorityMarker = 501;
constexpr std::int32_t kGridMarker = 601;

// A stored value takes at least its kind, its real and its string's length.
constexpr std::size_t kMinValueSize = 4 + 8 + 4;

// Arrays of the structures grow this many entries at a time.
constexpr std::size_t kGrowth = 16;

// Writes no count; every caller writes the count first (or the grid's width and height), which is
// how ReadValues learns n.
void WriteValues(CStream& s, const std::vector<Value>& values) {
    for (const Value& v : values) WriteValue(s, v);
}

// Resizes first, so on a failed read the vector holds a partial mix; callers read only into a
// fresh structure they then discard.
bool ReadValues(CStream& s, std::vector<Value>& values, std::size_t n) {
    values.resize(n);
    for (Value& v : values) {
        if (!ReadValue(s, v)) return false;
    }
    return true;
}

// Reads the marker; false when the stream does not start with it.
bool ReadMarker(CStream& s, std::int32_t marker) {
    // The err() test is needed as well, since a read that ran out of data could still yield a
    // value equal to the marker.
    return s.ReadInt() == marker && !s.err();
}

// The first position in [0, n) at which pred(i) is false, for a pred that is true on a prefix.
// Short ranges are scanned; ranges of 8 or more are halved, which finds the same position.
template <class Pred> std::size_t PartitionPoint(std::size_t n, Pred pred) {
    // A plain scan for short ranges; it returns n when pred holds everywhere and 0 for n == 0.
    if (n < 8) {
        std::size_t i = 0;
        while (i < n && pred(i)) ++i;
        return i;
    }
    // Keeps pred true below lo and false from hi on; for n = 10 with pred true below 3, mid goes
    // 5, 2, 4, 3, and the result is 3.
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// A stable merge sort of positions 0 .. n - 1 by less(a, b). It never relies on the
// comparison being consistent, so a tolerance that is not transitive cannot take it out of
// bounds.
template <class Less> std::vector<std::size_t> StableOrder(std::size_t n, Less less) {
    // Bottom-up merge: each pass merges runs of width into runs of 2 * width from order into
    // buffer, then swaps the two.
    std::vector<std::size_t> order(n), buffer(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            // The last run may be short or missing: when lo + width >= n, mid equals hi equals n
            // and the run is copied unchanged.
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) buffer[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid) buffer[out++] = order[a++];
            while (b < hi) buffer[out++] = order[b++];
        }
        // Every position of buffer is written in each pass, so after the swap buffer's stale
        // content is fully overwritten in the next one.
        order.swap(buffer);
    }
    return order;
}

} // namespace

// Reached only when at least one side is not real.
int DsCompareNotBothReal(const Value& a, const Value& b) {
    if (a.IsString() && b.IsString()) {
        // Bytes compare as unsigned values.
        const int c = a.StringPart().compare(b.StringPart());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // A string on the left is greater; otherwise -1, so a real a against a string b gives -1.
    return a.IsString() ? 1 : -1;
}

// ---- stack --------------------------------------------------------------------------------------

void CDS_Stack::WriteTo(CStream& s) const {
    s.WriteInt(kStackMarker);
    s.WriteInt(static_cast<std::int32_t>(values.size()));
    WriteValues(s, values);
}

bool CDS_Stack::ReadFrom(CStream& s) {
    if (!ReadMarker(s, kStackMarker)) return false;
    // The least size of a value lets the count be judged against the stream's remaining data; a
    // negative result means the count was refused.
    const std::int32_t n = s.ReadCount(kMinValueSize);
    CDS_Stack fresh;
    if (n < 0 || !ReadValues(s, fresh.values, static_cast<std::size_t>(n))) return false;
    *this = std::move(fresh);
    return true;
}

// ---- queue --------------------------------------------------------------------------------------

void CDS_Queue::Clear() {
    // Drops the spare and dequeued entries too, so the next text form holds only what is enqueued
    // afterwards.
    m_values.clear();
    m_head = m_tail = 0;
}

void CDS_Queue::Enqueue(const Value& v) {
    // Grows 16 entries at a time once the tail reaches the end of the array; the new entries are
    // default Values.
    if (m_tail >= m_values.size()) m_values.resize(m_tail + kGrowth);
    m_values[m_tail++] = v;
}

Value CDS_Queue::Dequeue() {
    // An empty queue returns a default Value and leaves head and tail as they are.
    if (m_head >= m_tail) return Value();
    Value v = m_values[m_head++];
    // Once more than half of the used entries are dequeued ones, the rest moves to the front.
    // The entries after the new tail keep their old values.
    if (m_head >= 17 && 2 * m_head > m_tail) {
        std::copy(m_values.begin() + static_cast<std::ptrdiff_t>(m_head),
                  m_values.begin() + static_cast<std::ptrdiff_t>(m_tail), m_values.begin());
        m_tail -= m_head;
        m_head = 0;
    }
    return v;
}

Value CDS_Queue::Head() const {
    // Head() and Tail() give a default Value on an empty queue, as Dequeue does.
    return m_head < m_tail ? m_values[m_head] : Value();
}

Value CDS_Queue::Tail() const {
    return m_head < m_tail ? m_values[m_tail - 1] : Value();
}

void CDS_Queue::WriteTo(CStream& s) const {
    s.WriteInt(kQueueMarker);
    // Tail is written before head, and ReadFrom must read them in that order.
    s.WriteInt(static_cast<std::int32_t>(m_tail));
    s.WriteInt(static_cast<std::int32_t>(m_head));
    // The whole array is written, dequeued and spare entries included, so this length can exceed
    // Size().
    s.WriteInt(static_cast<std::int32_t>(m_values.size()));
    WriteValues(s, m_values);
}

bool CDS_Queue::ReadFrom(CStream& s) {
    if (!ReadMarker(s, kQueueMarker)) return false;
    const std::int32_t tail = s.ReadInt();
    const std::int32_t head = s.ReadInt();
    const std::int32_t length = s.ReadCount(kMinValueSize);
    // Requires 0 <= head <= tail <= length; for example, head 7 with tail 5 is refused.
    if (s.err() || head < 0 || head > tail || length < 0 || tail > length) return false;
    CDS_Queue fresh;
    // Head and tail are set only after all the values have read.
    if (!ReadValues(s, fresh.m_values, static_cast<std::size_t>(length))) return false;
    fresh.m_head = static_cast<std::size_t>(head);
    fresh.m_tail = static_cast<std::size_t>(tail);
    *this = std::move(fresh);
    return true;
}

// ---- list ---------------------------------------------------------------------------------------

void CDS_List::Sort(bool ascending, double precision) {
    // Insertion sort. Ascending moves an element forward while its predecessor is greater, so
    // equal elements keep their order; descending moves it while its predecessor is less or
    // equal, so equal elements end up reversed.
    for (std::size_t i = 1; i < values.size(); ++i) {
        Value v = std::move(values[i]);
        std::size_t j = i;
        while (j > 0) {
            // For ascending [2, 1]: v is 1, DsCompare(2, 1) is 1, which does not break, so 2
            // shifts right and the list becomes [1, 2].
            const int c = DsCompare(values[j - 1], v, precision);
            // Values within the precision compare equal, so with ascending order they stop beside
            // each other and never pass one another.
            if (ascending ? c <= 0 : c > 0) break;
            values[j] = std::move(values[j - 1]);
            --j;
        }
        // v goes into the gap that the shifts left at j.
        values[j] = std::move(v);
    }
}

void CDS_List::WriteTo(CStream& s) const {
    s.WriteInt(kListMarker);
    s.WriteInt(static_cast<std::int32_t>(values.size()));
    WriteValues(s, values);
}

bool CDS_List::ReadFrom(CStream& s) {
    // The same layout and checks as the stack, under the list's own marker.
    if (!ReadMarker(s, kListMarker)) return false;
    const std::int32_t n = s.ReadCount(kMinValueSize);
    CDS_List fresh;
    if (n < 0 || !ReadValues(s, fresh.values, static_cast<std::size_t>(n))) return false;
    *this = std::move(fresh);
    return true;
}

// ---- map ----------------------------------------------------------------------------------------

std::size_t CDS_Map::BlockOf(std::size_t i) const {
    // The last block whose first position is at most i.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), i);
    // upper_bound finds the first start greater than i, and the block before it is the one holding
    // i; with starts [0, 256, 384] and i = 300 this gives block 1, offset 44. It needs at least
    // one block, which is why Insert handles the empty map first.
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
}

void CDS_Map::Insert(std::size_t i, Pair pair) {
    if (m_blocks.empty()) {
        // An empty map has no block for BlockOf to find, so the first pair goes through Append.
        Append(std::move(pair));
        return;
    }
    const std::size_t b = BlockOf(i);
    std::vector<Pair>& block = m_blocks[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(i - m_starts[b]), std::move(pair));
    // Every later block now begins one position further on.
    for (std::size_t k = b + 1; k < m_starts.size(); ++k) ++m_starts[k];
    ++m_size;
    // Splits a block of 257 into 128 and 129, and the new block starts at m_starts[b] + 128.
    if (block.size() > kBlockSize) {
        // The upper half becomes a block of its own.
        const std::size_t half = block.size() / 2;
        std::vector<Pair> upper(std::make_move_iterator(block.begin() + static_cast<std::ptrdiff_t>(half)),
                                std::make_move_iterator(block.end()));
        block.resize(half);
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
        m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(b + 1), m_starts[b] + half);
    }
}

void CDS_Map::Append(Pair pair) {
    // Opens a new block only when the last one is full, and its start is the size before this pair
    // is added.
    if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
        m_blocks.emplace_back();
        m_starts.push_back(m_size);
    }
    m_blocks.back().push_back(std::move(pair));
    ++m_size;
}

// i must be below Size().
void CDS_Map::Erase(std::size_t i) {
    const std::size_t b = BlockOf(i);
    std::vector<Pair>& block = m_blocks[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(i - m_starts[b]));
    for (std::size_t k = b + 1; k < m_starts.size(); ++k) --m_starts[k];
    --m_size;
    // Removes a block as soon as it empties, so no block is ever empty.
    if (block.empty()) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
        m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

template <class Pred> std::size_t CDS_Map::Partition(Pred pred) const {
    // Small maps go through PartitionPoint, where Key(i) finds each block separately.
    if (m_size < 8) return PartitionPoint(m_size, [&](std::size_t i) { return pred(Key(i)); });
    // The halving of PartitionPoint, probing the same positions, while the blocks that can hold
    // positions lo .. hi - 1 narrow with the range.
    const auto starts = m_starts.begin();
    std::size_t lo = 0, hi = m_size, blockLo = 0, blockHi = m_blocks.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // The block search is limited to [blockLo, blockHi) but measured from the start of
        // m_starts, so b is a global block index.
        const auto b = static_cast<std::size_t>(std::upper_bound(starts + static_cast<std::ptrdiff_t>(blockLo),
                                                                 starts + static_cast<std::ptrdiff_t>(blockHi), mid) -
                                                starts) -
                       1;
        if (pred(m_blocks[b][mid - m_starts[b]].key)) {
            lo = mid + 1;
            // pred held at mid, so every remaining position lies in block b or later.
            blockLo = b;
        } else {
            hi = mid;
            // pred failed at mid, so every remaining position lies in block b or earlier.
            blockHi = b + 1;
        }
    }
    return lo;
}

std::size_t CDS_Map::CountLess(const Value& key, double precision) const {
    // Gives the position of the first key equal to key, or where key would go.
    return Partition([&](const Value& k) { return DsCompare(k, key, precision) < 0; });
}

std::size_t CDS_Map::CountLessOrEqual(const Value& key, double precision) const {
    // Gives the position just after the last key equal to key.
    return Partition([&](const Value& k) { return DsCompare(k, key, precision) <= 0; });
}

void CDS_Map::Add(const Value& key, const Value& value, double precision) {
    // With keys [1, 2, 2, 3], adding 2 inserts at CountLessOrEqual = 3, after both existing 2s.
    Insert(CountLessOrEqual(key, precision), Pair{key, value});
}

std::optional<std::size_t> CDS_Map::FindFirst(const Value& key, double precision) const {
    // With keys [1, 2, 2, 3], searching for 2 gives at = 1, an equal key; searching for 2.5 gives
    // at = 3, whose key 3 is not equal, so nullopt.
    const std::size_t at = CountLess(key, precision);
    if (at < m_size && DsCompare(Key(at), key, precision) == 0) return at;
    return std::nullopt;
}

void CDS_Map::WriteTo(CStream& s) const {
    s.WriteInt(kMapMarker);
    s.WriteInt(static_cast<std::int32_t>(m_size));
    // All keys are written first, then all values in the same order, matching the two ReadValues
    // calls in ReadFrom.
    for (const auto& block : m_blocks) {
        for (const Pair& p : block) WriteValue(s, p.key);
    }
    for (const auto& block : m_blocks) {
        for (const Pair& p : block) WriteValue(s, p.value);
    }
}

bool CDS_Map::ReadFrom(CStream& s, double precision) {
    if (!ReadMarker(s, kMapMarker)) return false;
    // Each entry holds a key and a value, so it takes at least twice the minimum value size.
    const std::int32_t n = s.ReadCount(2 * kMinValueSize);
    std::vector<Value> keys, values;
    if (n < 0 || !ReadValues(s, keys, static_cast<std::size_t>(n)) ||
        !ReadValues(s, values, static_cast<std::size_t>(n))) {
        return false;
    }
    // Sorting uses the precision in force at read time, and the stable order keeps equal keys in
    // the order they had in the text.
    const auto order = StableOrder(keys.size(), [&](std::size_t a, std::size_t b) {
        return DsCompare(keys[a], keys[b], precision) < 0;
    });
    CDS_Map fresh;
    // Each index appears once in order, so each key and value is moved from exactly once; Append
    // fills blocks up to kBlockSize.
    for (std::size_t i : order) fresh.Append(Pair{std::move(keys[i]), std::move(values[i])});
    *this = std::move(fresh);
    return true;
}

// ---- priority queue -----------------------------------------------------------------------------

std::optional<std::size_t> CDS_Priority::FindValue(const Value& value, double precision) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Returns the first equal value in insertion order.
        if (DsCompare(values[i], value, precision) == 0) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> CDS_Priority::FindMin(double precision) const {
    if (priorities.empty()) return std::nullopt;
    std::size_t best = 0;
    for (std::size_t i = 1; i < priorities.size(); ++i) {
        // The strict comparison keeps the earliest of equal priorities; for [3, 1, 1] the result
        // is 1.
        if (DsCompare(priorities[i], priorities[best], precision) < 0) best = i;
    }
    return best;
}

std::optional<std::size_t> CDS_Priority::FindMax(double precision) const {
    if (priorities.empty()) return std::nullopt;
    std::size_t best = 0;
    for (std::size_t i = 1; i < priorities.size(); ++i) {
        if (DsCompare(priorities[i], priorities[best], precision) > 0) best = i;
    }
    return best;
}

void CDS_Priority::RemoveAt(std::size_t i) {
    // i must be below Size(), and the queue must not be empty.
    const std::size_t last = values.size() - 1;
    if (i != last) {
        // For [a, b, c], RemoveAt(0) leaves [c, b].
        values[i] = std::move(values[last]);
        priorities[i] = std::move(priorities[last]);
    }
    values.pop_back();
    priorities.pop_back();
}

void CDS_Priority::WriteTo(CStream& s) const {
    s.WriteInt(kPriorityMarker);
    s.WriteInt(static_cast<std::int32_t>(values.size()));
    // Priorities are written before values, and ReadFrom reads them in the same order.
    WriteValues(s, priorities);
    WriteValues(s, values);
}

bool CDS_Priority::ReadFrom(CStream& s) {
    if (!ReadMarker(s, kPriorityMarker)) return false;
    const std::int32_t n = s.ReadCount(2 * kMinValueSize);
    CDS_Priority fresh;
    if (n < 0 || !ReadValues(s, fresh.priorities, static_cast<std::size_t>(n)) ||
        !ReadValues(s, fresh.values, static_cast<std::size_t>(n))) {
        return false;
    }
    *this = std::move(fresh);
    return true;
}

// ---- grid ---------------------------------------------------------------------------------------

namespace {

bool GridSizeAllowed(std::int64_t w, std::int64_t h) {
    // Checking each side first keeps w * h within int64: at most 2^24 times 2^24. For example,
    // 5000 by 5000 gives 25,000,000 cells, over the 16,777,216 allowed, so it is refused.
    return w >= 0 && h >= 0 && w <= CDS_Grid::kMaxCells && h <= CDS_Grid::kMaxCells &&
           w * h <= CDS_Grid::kMaxCells;
}

} // namespace

bool CDS_Grid::Resize(std::int64_t w, std::int64_t h) {
    w = std::max<std::int64_t>(w, 0);
    h = std::max<std::int64_t>(h, 0);
    if (!GridSizeAllowed(w, h)) return false;
    // The grid is built fresh, so cells outside the old area start as default Values.
    std::vector<Value> cells(static_cast<std::size_t>(w * h));
    const std::int64_t keepW = std::min<std::int64_t>(w, m_width),
                       keepH = std::min<std::int64_t>(h, m_height);
    for (std::int64_t x = 0; x < keepW; ++x) {
        // The old cell is read at its old height and written at the new one; going from 2x3 to
        // 3x2, cell (1, 1) moves from index 4 to 3.
        for (std::int64_t y = 0; y < keepH; ++y) cells[static_cast<std::size_t>(x * h + y)] = At(x, y);
    }
    m_cells = std::move(cells);
    // Fits in int32, since each side is at most 2^24.
    m_width = static_cast<std::int32_t>(w);
    m_height = static_cast<std::int32_t>(h);
    return true;
}

void CDS_Grid::WriteTo(CStream& s) const {
    s.WriteInt(kGridMarker);
    // No cell count is written; the reader derives it as width times height.
    s.WriteInt(m_width);
    s.WriteInt(m_height);
    WriteValues(s, m_cells);
}

bool CDS_Grid::ReadFrom(CStream& s) {
    if (!ReadMarker(s, kGridMarker)) return false;
    const std::int32_t w = s.ReadInt();
    const std::int32_t h = s.ReadInt();
    if (s.err() || !GridSizeAllowed(w, h)) return false;
    const auto cells = static_cast<std::size_t>(std::int64_t{w} * h);
    // Refuses grids whose cells could not all fit in what remains, before ReadValues allocates
    // space for them.
    if (cells > s.Remaining() / kMinValueSize) return false;
    CDS_Grid fresh;
    if (!ReadValues(s, fresh.m_cells, cells)) return false;
    fresh.m_width = w;
    fresh.m_height = h;
    *this = std::move(fresh);
    return true;
}

// ---- all structures -----------------------------------------------------------------------------

void CDataStructures::Reset() {
    precision = kDefaultPrecision;
    // Clearing the tables lets new structures start again from index 0.
    stacks.Reset();
    queues.Reset();
    lists.Reset();
    maps.Reset();
    priorities.Reset();
    grids.Reset();
}


} // namespace velto
