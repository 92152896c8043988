/*
 * Implements the script functions for stacks, queues, lists, maps, priority queues and grids. Each
 * structure is found by the integer index in its first argument, looked up in its kind's table in
 * DataStructures(). Handlers look up their structure through Get, which reports a missing one; the
 * handler then returns with result untouched. Value comparisons use the shared precision set by
 * ds_set_precision. Grid handlers turn corner or disk arguments into a clipped cell box, walk it
 * with ForCells, and combine, accumulate or search the cells. kDataStructureFunctions maps each
 * function name to its handler and argument count, and DataStructureFunctionRows exposes it.
 */
#include "script/Function_Data_Structures.h"

#include "script/Random.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"
#include "script/Support_Data_Structures.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

// ---- shared helpers -----------------------------------------------------------------------------

template <class T> DsTable<T>& TableOf();
// Each specialization picks one kind's table in DataStructures(), so the template handlers
// (ds_create, ds_destroy, Get and the rest) serve every kind through one definition per operation.
template <> DsTable<CDS_Stack>& TableOf() {
    return DataStructures().stacks;
}
template <> DsTable<CDS_Queue>& TableOf() {
    return DataStructures().queues;
}
template <> DsTable<CDS_List>& TableOf() {
    return DataStructures().lists;
}
template <> DsTable<CDS_Map>& TableOf() {
    return DataStructures().maps;
}
template <> DsTable<CDS_Priority>& TableOf() {
    return DataStructures().priorities;
}
template <> DsTable<CDS_Grid>& TableOf() {
    return DataStructures().grids;
}

// An integer draw below n (n >= 1) from the game's random generator.
std::size_t DrawBelow(std::size_t n) {
    // NextBelow takes a double, and the cast truncates its result. Callers only draw inside loops
    // that run zero times when the size is 0, so n is never 0 here.
    return static_cast<std::size_t>(GameRandom().NextBelow(static_cast<double>(n)));
}

// Read fresh on every call, so a ds_set_precision call changes every later comparison in every
// structure, including those already filled.
double Precision() {
    return DataStructures().precision;
}

// The structure whose index is argument i; null, with the error reported, when there is none.
template <class T> T* Get(ScriptEngine& engine, const FunctionArgs& args, int i = 0) {
    // The error is reported as non-fatal (false), so the script goes on. Each caller treats null
    // as "do nothing".
    T* ds = TableOf<T>().Get(args.argInt(i));
    if (!ds) engine.errors.ReportRuntimeError(msg::kNoDataStructure, false);
    return ds;
}

// A text result; one too long for a string is an error instead.
void SetText(ScriptEngine& engine, Value& result, const std::string& text) {
    // The length is checked before the string value is made. A text that is too long leaves result
    // as the caller passed it.
    if (text.size() > kMaxStringLength) {
        engine.errors.ReportRuntimeError(msg::kStringTooLong, false);
        return;
    }
    result = Value::String(text);
}

// One overload per kind, so ds_read can call a single name for all six. Only the map's reader also
// takes the current precision.
bool ReadText(CDS_Stack& ds, CStream& s) {
    return ds.ReadFrom(s);
}
bool ReadText(CDS_Queue& ds, CStream& s) {
    return ds.ReadFrom(s);
}
bool ReadText(CDS_List& ds, CStream& s) {
    return ds.ReadFrom(s);
}
bool ReadText(CDS_Map& ds, CStream& s) {
    return ds.ReadFrom(s, Precision());
}
bool ReadText(CDS_Priority& ds, CStream& s) {
    return ds.ReadFrom(s);
}
bool ReadText(CDS_Grid& ds, CStream& s) {
    return ds.ReadFrom(s);
}

// A position argument inside 0 .. size - 1 (or 0 .. size when end is allowed).
std::optional<std::size_t> Position(const FunctionArgs& args, int i, std::size_t size,
                                    bool endAllowed = false) {
    // Works in 64 bits, so size + 1 cannot overflow. For size 3 the valid positions are 0..2, or
    // 0..3 when the end is allowed, which lets an insert at 3 append. A position outside the range
    // gives none, and the caller silently does nothing.
    const std::int64_t pos = args.argInt(i);
    const auto limit = static_cast<std::int64_t>(size) + (endAllowed ? 1 : 0);
    if (pos < 0 || pos >= limit) return std::nullopt;
    return static_cast<std::size_t>(pos);
}

// ---- functions every kind has -------------------------------------------------------------------

void ds_set_precision(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Only the magnitude is kept: -0.01 and 0.01 both set the precision to 0.01.
    DataStructures().precision = std::fabs(args.argReal(0));
}

template <class T>
void ds_create(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& result) {
    // Create returns the new structure's index, which becomes the script's handle for it.
    result.SetReal(TableOf<T>().Create());
}

template <class T>
void ds_destroy(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Get is called only to report a missing structure; Destroy then removes the same index from
    // its table.
    if (Get<T>(engine, args)) TableOf<T>().Destroy(args.argInt(0));
}

template <class T>
void ds_clear(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (T* ds = Get<T>(engine, args)) ds->Clear();
}

template <class T>
void ds_copy(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // The destination is looked up first. When it is missing, the source is not looked up, so only
    // one error is reported. A missing source reports its own error and leaves the destination as
    // it was.
    T* ds = Get<T>(engine, args, 0);
    if (!ds) return;
    const T* source = Get<T>(engine, args, 1);
    // Copying a structure onto itself leaves it as it is.
    if (source && source != ds) *ds = *source;
}

template <class T>
void ds_size(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
             Value& result) {
    // The size is converted to a real because script values carry numbers as reals.
    if (const T* ds = Get<T>(engine, args)) result.SetReal(static_cast<double>(ds->Size()));
}

template <class T>
void ds_empty(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
              Value& result) {
    // Gives 1 for an empty structure and 0 otherwise.
    if (const T* ds = Get<T>(engine, args)) result.SetReal(ds->Size() == 0 ? 1 : 0);
}

template <class T>
void ds_write(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
              Value& result) {
    // DsWriteText serializes the structure. SetText then applies the string length limit, so an
    // oversized text becomes an error rather than a result.
    if (const T* ds = Get<T>(engine, args)) SetText(engine, result, DsWriteText(*ds));
}

// A text that is not valid for this kind leaves the structure unchanged.
template <class T>
void ds_read(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // The structure is checked before any decoding, so a missing one reports an error even when
    // the text is invalid.
    T* ds = Get<T>(engine, args);
    if (!ds) return;
    CStream s;
    // HexToStream decodes the hex text into bytes. When decoding fails, ReadText is not called.
    // The result of ReadText is ignored, so the script is never told whether the read succeeded.
    if (HexToStream(s, args.argString(1))) ReadText(*ds, s);
}

// ---- stack --------------------------------------------------------------------------------------

void ds_stack_push(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // The value in argument 1 is pushed onto the back of values, which serves as the top.
    if (CDS_Stack* ds = Get<CDS_Stack>(engine, args)) ds->values.push_back(args.arg(1));
}

void ds_stack_pop(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                  Value& result) {
    CDS_Stack* ds = Get<CDS_Stack>(engine, args);
    // Popping an empty stack is not an error: result stays untouched.
    if (!ds || ds->values.empty()) return;
    result = std::move(ds->values.back());
    // The value is moved out before pop_back, because pop_back destroys the back element.
    ds->values.pop_back();
}

void ds_stack_top(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                  Value& result) {
    const CDS_Stack* ds = Get<CDS_Stack>(engine, args);
    if (ds && !ds->values.empty()) result = ds->values.back();
}

// ---- queue --------------------------------------------------------------------------------------

void ds_queue_enqueue(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    // Enqueueing, dequeueing and reading the head or tail all go through CDS_Queue's own members.
    // What they do on an empty queue is up to that class.
    if (CDS_Queue* ds = Get<CDS_Queue>(engine, args)) ds->Enqueue(args.arg(1));
}

void ds_queue_dequeue(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    if (CDS_Queue* ds = Get<CDS_Queue>(engine, args)) result = ds->Dequeue();
}

void ds_queue_head(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    if (const CDS_Queue* ds = Get<CDS_Queue>(engine, args)) result = ds->Head();
}

void ds_queue_tail(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    if (const CDS_Queue* ds = Get<CDS_Queue>(engine, args)) result = ds->Tail();
}

// ---- list ---------------------------------------------------------------------------------------

void ds_list_add(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Appends at the end, the same position ds_list_insert reaches with position equal to the
    // size.
    if (CDS_List* ds = Get<CDS_List>(engine, args)) ds->values.push_back(args.arg(1));
}

void ds_list_insert(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    // The end position is allowed here, so a list of size 2 accepts 0, 1 or 2, and 2 appends. An
    // out-of-range position silently changes nothing.
    if (auto pos = Position(args, 1, ds->values.size(), true))
        ds->values.insert(ds->values.begin() + static_cast<std::ptrdiff_t>(*pos), args.arg(2));
}

void ds_list_replace(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    // Only existing positions can be replaced: for a list of size 2, position 2 is rejected.
    if (auto pos = Position(args, 1, ds->values.size())) ds->values[*pos] = args.arg(2);
}

void ds_list_delete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    // Erasing shifts later elements down by one. An out-of-range position deletes nothing.
    if (auto pos = Position(args, 1, ds->values.size()))
        ds->values.erase(ds->values.begin() + static_cast<std::ptrdiff_t>(*pos));
}

void ds_list_find_index(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    const double precision = Precision();
    // The result starts at -1, which is what a script sees when no element matches.
    result.SetReal(-1);
    for (std::size_t i = 0; i < ds->values.size(); ++i) {
        // A linear scan that stops at the first element DsCompare finds equal within the
        // precision. For [1, 2.0001, 2] with precision 0.001, searching for 2 gives index 2; with
        // precision 0.01 it gives 1.
        if (DsCompare(ds->values[i], args.arg(1), precision) == 0) {
            result.SetReal(static_cast<double>(i));
            return;
        }
    }
}

void ds_list_find_value(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    if (auto pos = Position(args, 1, ds->values.size())) result = ds->values[*pos];
}

void ds_list_sort(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // The boolean argument and the current precision are both handed to CDS_List::Sort.
    if (CDS_List* ds = Get<CDS_List>(engine, args)) ds->Sort(args.argBool(1), Precision());
}

// 8 * size swaps; each draws i, then j, and exchanges the two elements.
void ds_list_shuffle(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    CDS_List* ds = Get<CDS_List>(engine, args);
    if (!ds) return;
    const std::size_t n = ds->values.size();
    // Runs 8 * n swaps: a list of 5 gets 40 swaps from 80 draws. i and j may be equal, which swaps
    // an element with itself. An empty list draws nothing.
    for (std::size_t k = 0; k < 8 * n; ++k) {
        const std::size_t i = DrawBelow(n);
        const std::size_t j = DrawBelow(n);
        std::swap(ds->values[i], ds->values[j]);
    }
}

// ---- map ----------------------------------------------------------------------------------------

void ds_map_add(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // The key, the value and the current precision are passed on; how a key already present is
    // handled is up to CDS_Map::Add.
    if (CDS_Map* ds = Get<CDS_Map>(engine, args)) ds->Add(args.arg(1), args.arg(2), Precision());
}

void ds_map_replace(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    CDS_Map* ds = Get<CDS_Map>(engine, args);
    if (!ds) return;
    // FindFirst matches the key within the precision. A missing key adds nothing: replace only
    // changes an entry that already exists.
    if (auto at = ds->FindFirst(args.arg(1), Precision())) ds->ValueAt(*at) = args.arg(2);
}

void ds_map_delete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    CDS_Map* ds = Get<CDS_Map>(engine, args);
    if (!ds) return;
    // The first entry matching within the precision is erased; a missing key is silently ignored.
    if (auto at = ds->FindFirst(args.arg(1), Precision())) ds->Erase(*at);
}

void ds_map_exists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    // Only the presence of a match counts; the matching position is discarded.
    if (const CDS_Map* ds = Get<CDS_Map>(engine, args))
        result.SetReal(ds->FindFirst(args.arg(1), Precision()) ? 1 : 0);
}

void ds_map_find_value(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    const CDS_Map* ds = Get<CDS_Map>(engine, args);
    if (!ds) return;
    // A missing key leaves result untouched, so the script cannot tell it from a
    // caller-initialized result.
    if (auto at = ds->FindFirst(args.arg(1), Precision())) result = ds->ValueAt(*at);
}

// The largest key less than the given one.
void ds_map_find_previous(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value& result) {
    const CDS_Map* ds = Get<CDS_Map>(engine, args);
    if (!ds) return;
    // With keys 1, 3, 5 at positions 0..2 and argument 4, CountLess gives 2 and Key(1) = 3 is
    // returned. With argument 1 the count is 0, and result stays untouched.
    const std::size_t less = ds->CountLess(args.arg(1), Precision());
    if (less > 0) result = ds->Key(less - 1);
}

// The smallest key greater than the given one.
void ds_map_find_next(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    const CDS_Map* ds = Get<CDS_Map>(engine, args);
    if (!ds) return;
    // With keys 1, 3, 5 and argument 3, CountLessOrEqual gives 2 and Key(2) = 5 is returned. With
    // argument 5 the count is 3, which equals the size, so nothing is found.
    const std::size_t notGreater = ds->CountLessOrEqual(args.arg(1), Precision());
    if (notGreater < ds->Size()) result = ds->Key(notGreater);
}

void ds_map_find_first(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    const CDS_Map* ds = Get<CDS_Map>(engine, args);
    // Position 0 is taken as the first key. An empty map leaves result untouched.
    if (ds && ds->Size() > 0) result = ds->Key(0);
}

void ds_map_find_last(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    const CDS_Map* ds = Get<CDS_Map>(engine, args);
    // The last position holds the last key. The size check keeps Size() - 1 from wrapping around
    // on an empty map.
    if (ds && ds->Size() > 0) result = ds->Key(ds->Size() - 1);
}

// ---- priority queue -----------------------------------------------------------------------------

void ds_priority_add(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    // Argument 1 is the value and argument 2 its priority; CDS_Priority::Add takes them in that
    // order.
    if (CDS_Priority* ds = Get<CDS_Priority>(engine, args)) ds->Add(args.arg(1), args.arg(2));
}

void ds_priority_change_priority(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                                 const FunctionArgs& args, Value&) {
    CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // values and priorities are indexed in parallel, so the index FindValue returns for the value
    // also addresses its priority, which is overwritten in place.
    if (auto at = ds->FindValue(args.arg(1), Precision())) ds->priorities[*at] = args.arg(2);
}

void ds_priority_find_priority(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                               const FunctionArgs& args, Value& result) {
    const CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // Reads the priority stored at the same index as the first matching value.
    if (auto at = ds->FindValue(args.arg(1), Precision())) result = ds->priorities[*at];
}

void ds_priority_delete_value(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                              const FunctionArgs& args, Value&) {
    CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // RemoveAt is given the index of the first value that matches within the precision.
    if (auto at = ds->FindValue(args.arg(1), Precision())) ds->RemoveAt(*at);
}

void ds_priority_delete_min(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                            Value& result) {
    CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // FindMin takes the precision, so entries whose priorities are equal within it are treated as
    // ties.
    if (auto at = ds->FindMin(Precision())) {
        // The value is copied into result before RemoveAt, which removes the entry at that index.
        result = ds->values[*at];
        ds->RemoveAt(*at);
    }
}

void ds_priority_find_min(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value& result) {
    const CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // Same lookup as delete_min, but the entry stays in the queue.
    if (auto at = ds->FindMin(Precision())) result = ds->values[*at];
}

void ds_priority_delete_max(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                            Value& result) {
    CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // Mirrors delete_min with FindMax: the value is copied out first, then its entry is removed.
    if (auto at = ds->FindMax(Precision())) {
        result = ds->values[*at];
        ds->RemoveAt(*at);
    }
}

void ds_priority_find_max(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value& result) {
    const CDS_Priority* ds = Get<CDS_Priority>(engine, args);
    if (!ds) return;
    // Reads the value of the entry FindMax picks, without removing it.
    if (auto at = ds->FindMax(Precision())) result = ds->values[*at];
}

// ---- grid: cells, regions and disks -------------------------------------------------------------

// Inclusive cell ranges; empty when lo > hi.
struct CellBox {
    // The defaults (x2 = -1 < x1 = 0) make an empty box, so ForCells runs no iteration for a
    // default CellBox.
    std::int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// The region between two corners given in any order, rounded and clipped to the grid. A
// coordinate without an integer makes it empty.
CellBox Region(const CDS_Grid& g, const FunctionArgs& args, int first) {
    const std::int32_t a = args.argInt(first), b = args.argInt(first + 1);
    const std::int32_t c = args.argInt(first + 2), d = args.argInt(first + 3);
    // Any corner without an integer makes the whole region empty, not just that edge.
    if (a == kInvalidInt32 || b == kInvalidInt32 || c == kInvalidInt32 || d == kInvalidInt32) return {};
    // Sorts each corner pair, then clips. On a grid 10 wide, a = 12 and c = -3 give x 0..9. a = 15
    // and c = 20 give x1 = 15 > x2 = 9, which is empty. 64-bit arithmetic keeps Width() - 1 = -1
    // on a zero-width grid from overflowing and makes that box empty.
    return CellBox{std::max<std::int64_t>(std::min(a, c), 0), std::max<std::int64_t>(std::min(b, d), 0),
                   std::min<std::int64_t>(std::max(a, c), std::int64_t{g.Width()} - 1),
                   std::min<std::int64_t>(std::max(b, d), std::int64_t{g.Height()} - 1)};
}

// A disk: the cells whose offset from the centre (xm, ym) is at most r, in the box
// floor(xm - r) .. ceil(xm + r) by floor(ym - r) .. ceil(ym + r) clipped to the grid.
struct Disk {
    double xm = 0, ym = 0, r = 0;
    CellBox box;
    // Squared distances avoid a square root. A cell exactly at distance r is inside.
    bool Holds(std::int64_t x, std::int64_t y) const {
        const double dx = static_cast<double>(x) - xm, dy = static_cast<double>(y) - ym;
        return dx * dx + dy * dy <= r * r;
    }
};

Disk DiskOf(const CDS_Grid& g, const FunctionArgs& args, int first) {
    // The box starts empty, so every early return below yields a disk with no cells.
    Disk d{args.argReal(first), args.argReal(first + 1), args.argReal(first + 2), {}};
    // A NaN or infinite centre or radius returns the empty box, before any rounding or cast could
    // misbehave.
    if (!std::isfinite(d.xm) || !std::isfinite(d.ym) || !std::isfinite(d.r)) return d;
    // Clamped as reals first, so the conversions stay in range.
    const double x1 = std::max(std::floor(d.xm - d.r), 0.0);
    const double y1 = std::max(std::floor(d.ym - d.r), 0.0);
    const double x2 = std::min(std::ceil(d.xm + d.r), static_cast<double>(g.Width()) - 1);
    const double y2 = std::min(std::ceil(d.ym + d.r), static_cast<double>(g.Height()) - 1);
    // Clipping can cross the bounds, for example with a centre far left of the grid. The box then
    // stays empty.
    if (x1 > x2 || y1 > y2) return d;
    d.box = CellBox{static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1),
                    static_cast<std::int64_t>(x2), static_cast<std::int64_t>(y2)};
    return d;
}

// Calls f(x, y) for the cells of a box (x ascending, then y ascending) that pass keep;
// stops when f returns false.
template <class Keep, class F> void ForCells(const CellBox& box, Keep keep, F f) {
    // The x-outer, y-inner order decides which cell the find functions report first when several
    // match.
    for (std::int64_t x = box.x1; x <= box.x2; ++x) {
        for (std::int64_t y = box.y1; y <= box.y2; ++y) {
            // keep runs first, so f never sees a cell outside the disk. f returning false ends
            // both loops at once.
            if (keep(x, y) && !f(x, y)) return;
        }
    }
}

template <class F> void ForRegion(const CellBox& box, F f) {
    // A region keeps every cell of its box.
    ForCells(
        box, [](std::int64_t, std::int64_t) { return true; }, f);
}

template <class F> void ForDisk(const Disk& disk, F f) {
    // A disk keeps only the box cells that Holds accepts, which cuts the box's corners off.
    ForCells(
        disk.box, [&](std::int64_t x, std::int64_t y) { return disk.Holds(x, y); }, f);
}

enum class Combine { Set, Add, Multiply };

// Set makes the cell v; add adds reals, concatenates strings and otherwise makes the cell v;
// multiply multiplies reals and otherwise changes nothing. False when a concatenation would
// be too long (the cell is then unchanged).
bool CombineInto(Value& cell, const Value& v, Combine op) {
    switch (op) {
    // Set replaces the cell whatever the two types are.
    case Combine::Set:
        cell = v;
        return true;
    // For example, 2 + 3 gives 5, "ab" + "cd" gives "abcd", and a real cell plus "x" becomes "x".
    case Combine::Add:
        if (cell.IsReal() && v.IsReal()) {
            cell.SetReal(cell.RealPart() + v.RealPart());
        } else if (cell.IsString() && v.IsString()) {
            const std::string_view a = cell.StringPart(), b = v.StringPart();
            // The length is checked before any buffer is allocated, so a failed concatenation
            // leaves the cell untouched.
            if (a.size() + b.size() > kMaxStringLength) return false;
            // The builder is sized exactly, and both halves are copied in before Finish makes the
            // value.
            StringBuilder joined(a.size() + b.size());
            std::copy(a.begin(), a.end(), joined.data());
            std::copy(b.begin(), b.end(), joined.data() + a.size());
            cell = joined.Finish();
        } else {
            cell = v;
        }
        return true;
    case Combine::Multiply:
        // A mixed or string pair is left untouched, and this still counts as success.
        if (cell.IsReal() && v.IsReal()) cell.SetReal(cell.RealPart() * v.RealPart());
        return true;
    }
    // Reached only for a Combine value outside the three named ones.
    return true;
}

// Reports the first failed combination of one call.
struct CombineReport {
    // One report is made per call, so a region with many overlong concatenations gives one error.
    // The other cells are still combined.
    ScriptEngine& engine;
    bool reported = false;
    void Apply(Value& cell, const Value& v, Combine op) {
        if (!CombineInto(cell, v, op) && !reported) {
            engine.errors.ReportRuntimeError(msg::kStringTooLong, false);
            reported = true;
        }
    }
};

// ---- grid functions -----------------------------------------------------------------------------

// Sizes below 0 count as 0; a grid too large is an error and gives -1.
void ds_grid_create(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    // The grid is built outside the table, so a failed Resize never adds an entry and no index is
    // used up.
    CDS_Grid grid;
    if (!grid.Resize(args.argInt(0), args.argInt(1))) {
        engine.errors.ReportRuntimeError(msg::kGridTooLarge, false);
        result.SetReal(-1);
        return;
    }
    result.SetReal(DataStructures().grids.Add(std::move(grid)));
}

void ds_grid_resize(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args);
    // Only a failed resize is reported. A missing grid was already reported by Get.
    if (g && !g->Resize(args.argInt(1), args.argInt(2)))
        engine.errors.ReportRuntimeError(msg::kGridTooLarge, false);
}

void ds_grid_width(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    if (const CDS_Grid* g = Get<CDS_Grid>(engine, args)) result.SetReal(g->Width());
}

void ds_grid_height(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    if (const CDS_Grid* g = Get<CDS_Grid>(engine, args)) result.SetReal(g->Height());
}

void ds_grid_clear(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Every cell gets a copy of argument 1, whatever its type.
    if (CDS_Grid* g = Get<CDS_Grid>(engine, args))
        std::fill(g->Cells().begin(), g->Cells().end(), args.arg(1));
}

template <Combine op>
void ds_grid_combine(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    const std::int32_t x = args.argInt(1), y = args.argInt(2);
    // A cell outside the grid is silently skipped. The temporary CombineReport reports at most
    // this one failure.
    if (g->Contains(x, y)) CombineReport{engine}.Apply(g->At(x, y), args.arg(3), op);
}

template <Combine op>
void ds_grid_combine_region(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                            Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    CombineReport report{engine};
    // Arguments 1..4 are the corners and argument 5 is the value. The lambda returns true, so
    // every cell in the region is visited.
    ForRegion(Region(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        report.Apply(g->At(x, y), args.arg(5), op);
        return true;
    });
}

template <Combine op>
void ds_grid_combine_disk(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    CombineReport report{engine};
    // Arguments 1..3 are the centre and radius and argument 4 is the value.
    ForDisk(DiskOf(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        report.Apply(g->At(x, y), args.arg(4), op);
        return true;
    });
}

// (id, source, x1, y1, x2, y2, xpos, ypos): each cell of the source region lands at the same
// offset from (xpos, ypos) as it has from the region's top-left corner. The source cells are
// taken before any is changed, so a grid may be combined with a part of itself.
template <Combine op>
void ds_grid_combine_grid_region(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                                 const FunctionArgs& args, Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args, 0);
    if (!g) return;
    const CDS_Grid* source = Get<CDS_Grid>(engine, args, 1);
    if (!source) return;
    // The box is clipped to the source grid. The destination is checked cell by cell below.
    const CellBox box = Region(*source, args, 2);
    // left and top come from the unclipped corners, so clipping does not shift the copy. With x1 =
    // -2 and x2 = 3, source cell 0 lands at xpos + 2, as it would without clipping.
    const std::int64_t left = std::min(args.argInt(2), args.argInt(4));
    const std::int64_t top = std::min(args.argInt(3), args.argInt(5));
    const std::int32_t xpos = args.argInt(6), ypos = args.argInt(7);
    // A destination corner without an integer makes the call do nothing, with no error.
    if (xpos == kInvalidInt32 || ypos == kInvalidInt32) return;
    struct Piece {
        std::int64_t x, y;
        Value v;
    };
    std::vector<Piece> pieces;
    // Each value is copied into pieces before any cell is written. Destinations outside g are
    // dropped here.
    ForRegion(box, [&](std::int64_t x, std::int64_t y) {
        const std::int64_t dx = xpos + (x - left), dy = ypos + (y - top);
        if (g->Contains(dx, dy)) pieces.push_back({dx, dy, source->At(x, y)});
        return true;
    });
    CombineReport report{engine};
    // Writes happen only after the whole region has been read, so overlapping source and
    // destination in the same grid do not see their own changes.
    for (const Piece& p : pieces) report.Apply(g->At(p.x, p.y), p.v, op);
}

void ds_grid_get(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    const CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    const std::int32_t x = args.argInt(1), y = args.argInt(2);
    // Outside the grid, result stays untouched.
    if (g->Contains(x, y)) result = g->At(x, y);
}

// Statistics over the real cells only. The maximum starts at -100000000 and the minimum at
// 100000000, so a range without real cells yields those.
enum class Statistic { Sum, Max, Min, Mean };

struct Accumulator {
    Statistic kind;
    // Non-real cells are skipped by Add. A region of only strings, or an empty region, yields
    // these starting extremes for max and min.
    double sum = 0, max = -100000000, min = 100000000;
    std::size_t count = 0;
    void Add(const Value& v) {
        if (!v.IsReal()) return;
        const double x = v.RealPart();
        sum += x;
        if (x > max) max = x;
        if (x < min) min = x;
        ++count;
    }
    double Result() const {
        switch (kind) {
        case Statistic::Sum:
            return sum;
        case Statistic::Max:
            return max;
        case Statistic::Min:
            return min;
        case Statistic::Mean:
            // With no real cells the mean is 0, not a division by zero.
            return count ? sum / static_cast<double>(count) : 0;
        }
        return 0;
    }
};

template <Statistic kind>
void ds_grid_get_statistic(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                           Value& result) {
    const CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    // Each template instance fixes which of the four results Result returns.
    Accumulator acc{kind};
    ForRegion(Region(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        acc.Add(g->At(x, y));
        return true;
    });
    // The statistic is always set, even for an empty region, unlike the find functions.
    result.SetReal(acc.Result());
}

template <Statistic kind>
void ds_grid_get_disk_statistic(ScriptEngine& engine, ScriptInstance&, ScriptInstance&,
                                const FunctionArgs& args, Value& result) {
    const CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    Accumulator acc{kind};
    ForDisk(DiskOf(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        acc.Add(g->At(x, y));
        return true;
    });
    result.SetReal(acc.Result());
}

// The first cell equal to the value (x ascending, then y): exists gives 1, or its x or y;
// none gives 0.
enum class Found { Exists, X, Y };

template <Found what> void SetFound(Value& result, bool found, std::int64_t x, std::int64_t y) {
    if (!found) return;
    // Exists gives 1, X the cell's x and Y its y. When nothing is found, result stays untouched.
    result.SetReal(what == Found::Exists ? 1.0 : static_cast<double>(what == Found::X ? x : y));
}

template <Found what>
void ds_grid_value_find(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    const double precision = Precision();
    bool found = false;
    std::int64_t fx = 0, fy = 0;
    ForRegion(Region(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        // Cells not equal within the precision continue the walk. The first match records its
        // coordinates and stops the walk by returning false.
        if (DsCompare(g->At(x, y), args.arg(5), precision) != 0) return true;
        found = true, fx = x, fy = y;
        return false;
    });
    SetFound<what>(result, found, fx, fy);
}

template <Found what>
void ds_grid_value_disk_find(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                             Value& result) {
    const CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    const double precision = Precision();
    bool found = false;
    std::int64_t fx = 0, fy = 0;
    ForDisk(DiskOf(*g, args, 1), [&](std::int64_t x, std::int64_t y) {
        // Same search as ds_grid_value_find, limited to the disk's cells, with the value in
        // argument 4.
        if (DsCompare(g->At(x, y), args.arg(4), precision) != 0) return true;
        found = true, fx = x, fy = y;
        return false;
    });
    SetFound<what>(result, found, fx, fy);
}

// 8 * width * height swaps; each draws x1, x2 below the width, then y1, y2 below the height.
void ds_grid_shuffle(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    CDS_Grid* g = Get<CDS_Grid>(engine, args);
    if (!g) return;
    // A zero width or height makes the loop count 0, so DrawBelow is never asked for a draw below
    // 0.
    const std::size_t w = static_cast<std::size_t>(g->Width()), h = static_cast<std::size_t>(g->Height());
    // A 3 by 2 grid gets 48 swaps and 192 draws. Two draws can name the same cell, which leaves it
    // in place.
    for (std::size_t k = 0; k < 8 * w * h; ++k) {
        // The draws happen in this order: x1, x2, y1, y2.
        const std::size_t x1 = DrawBelow(w), x2 = DrawBelow(w);
        const std::size_t y1 = DrawBelow(h), y2 = DrawBelow(h);
        std::swap(g->At(static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1)),
                  g->At(static_cast<std::int64_t>(x2), static_cast<std::int64_t>(y2)));
    }
}

// clang-format off
constexpr FunctionRow kDataStructureFunctions[] = {
    {"ds_set_precision", ds_set_precision, 1},

    {"ds_stack_create", ds_create<CDS_Stack>, 0},
    {"ds_stack_destroy", ds_destroy<CDS_Stack>, 1},
    {"ds_stack_clear", ds_clear<CDS_Stack>, 1},
    {"ds_stack_copy", ds_copy<CDS_Stack>, 2},
    {"ds_stack_size", ds_size<CDS_Stack>, 1},
    {"ds_stack_empty", ds_empty<CDS_Stack>, 1},
    {"ds_stack_push", ds_stack_push, 2},
    {"ds_stack_pop", ds_stack_pop, 1},
    {"ds_stack_top", ds_stack_top, 1},
    {"ds_stack_write", ds_write<CDS_Stack>, 1},
    {"ds_stack_read", ds_read<CDS_Stack>, 2},

    {"ds_queue_create", ds_create<CDS_Queue>, 0},
    {"ds_queue_destroy", ds_destroy<CDS_Queue>, 1},
    {"ds_queue_clear", ds_clear<CDS_Queue>, 1},
    {"ds_queue_copy", ds_copy<CDS_Queue>, 2},
    {"ds_queue_size", ds_size<CDS_Queue>, 1},
    {"ds_queue_empty", ds_empty<CDS_Queue>, 1},
    {"ds_queue_enqueue", ds_queue_enqueue, 2},
    {"ds_queue_dequeue", ds_queue_dequeue, 1},
    {"ds_queue_head", ds_queue_head, 1},
    {"ds_queue_tail", ds_queue_tail, 1},
    {"ds_queue_write", ds_write<CDS_Queue>, 1},
    {"ds_queue_read", ds_read<CDS_Queue>, 2},

    {"ds_list_create", ds_create<CDS_List>, 0},
    {"ds_list_destroy", ds_destroy<CDS_List>, 1},
    {"ds_list_clear", ds_clear<CDS_List>, 1},
    {"ds_list_copy", ds_copy<CDS_List>, 2},
    {"ds_list_size", ds_size<CDS_List>, 1},
    {"ds_list_empty", ds_empty<CDS_List>, 1},
    {"ds_list_add", ds_list_add, 2},
    {"ds_list_insert", ds_list_insert, 3},
    {"ds_list_replace", ds_list_replace, 3},
    {"ds_list_delete", ds_list_delete, 2},
    {"ds_list_find_index", ds_list_find_index, 2},
    {"ds_list_find_value", ds_list_find_value, 2},
    {"ds_list_sort", ds_list_sort, 2},
    {"ds_list_shuffle", ds_list_shuffle, 1},
    {"ds_list_write", ds_write<CDS_List>, 1},
    {"ds_list_read", ds_read<CDS_List>, 2},

    {"ds_map_create", ds_create<CDS_Map>, 0},
    {"ds_map_destroy", ds_destroy<CDS_Map>, 1},
    {"ds_map_clear", ds_clear<CDS_Map>, 1},
    {"ds_map_copy", ds_copy<CDS_Map>, 2},
    {"ds_map_size", ds_size<CDS_Map>, 1},
    {"ds_map_empty", ds_empty<CDS_Map>, 1},
    {"ds_map_add", ds_map_add, 3},
    {"ds_map_replace", ds_map_replace, 3},
    {"ds_map_delete", ds_map_delete, 2},
    {"ds_map_exists", ds_map_exists, 2},
    {"ds_map_find_value", ds_map_find_value, 2},
    {"ds_map_find_previous", ds_map_find_previous, 2},
    {"ds_map_find_next", ds_map_find_next, 2},
    {"ds_map_find_first", ds_map_find_first, 1},
    {"ds_map_find_last", ds_map_find_last, 1},
    {"ds_map_write", ds_write<CDS_Map>, 1},
    {"ds_map_read", ds_read<CDS_Map>, 2},

    {"ds_priority_create", ds_create<CDS_Priority>, 0},
    {"ds_priority_destroy", ds_destroy<CDS_Priority>, 1},
    {"ds_priority_clear", ds_clear<CDS_Priority>, 1},
    {"ds_priority_copy", ds_copy<CDS_Priority>, 2},
    {"ds_priority_size", ds_size<CDS_Priority>, 1},
    {"ds_priority_empty", ds_empty<CDS_Priority>, 1},
    {"ds_priority_add", ds_priority_add, 3},
    {"ds_priority_change_priority", ds_priority_change_priority, 3},
    {"ds_priority_find_priority", ds_priority_find_priority, 2},
    {"ds_priority_delete_value", ds_priority_delete_value, 2},
    {"ds_priority_delete_min", ds_priority_delete_min, 1},
    {"ds_priority_find_min", ds_priority_find_min, 1},
    {"ds_priority_delete_max", ds_priority_delete_max, 1},
    {"ds_priority_find_max", ds_priority_find_max, 1},
    {"ds_priority_write", ds_write<CDS_Priority>, 1},
    {"ds_priority_read", ds_read<CDS_Priority>, 2},

    {"ds_grid_create", ds_grid_create, 2},
    {"ds_grid_destroy", ds_destroy<CDS_Grid>, 1},
    {"ds_grid_copy", ds_copy<CDS_Grid>, 2},
    {"ds_grid_resize", ds_grid_resize, 3},
    {"ds_grid_width", ds_grid_width, 1},
    {"ds_grid_height", ds_grid_height, 1},
    {"ds_grid_clear", ds_grid_clear, 2},
    {"ds_grid_set", ds_grid_combine<Combine::Set>, 4},
    {"ds_grid_add", ds_grid_combine<Combine::Add>, 4},
    {"ds_grid_multiply", ds_grid_combine<Combine::Multiply>, 4},
    {"ds_grid_set_region", ds_grid_combine_region<Combine::Set>, 6},
    {"ds_grid_add_region", ds_grid_combine_region<Combine::Add>, 6},
    {"ds_grid_multiply_region", ds_grid_combine_region<Combine::Multiply>, 6},
    {"ds_grid_set_disk", ds_grid_combine_disk<Combine::Set>, 5},
    {"ds_grid_add_disk", ds_grid_combine_disk<Combine::Add>, 5},
    {"ds_grid_multiply_disk", ds_grid_combine_disk<Combine::Multiply>, 5},
    {"ds_grid_set_grid_region", ds_grid_combine_grid_region<Combine::Set>, 8},
    {"ds_grid_add_grid_region", ds_grid_combine_grid_region<Combine::Add>, 8},
    {"ds_grid_multiply_grid_region", ds_grid_combine_grid_region<Combine::Multiply>, 8},
    {"ds_grid_get", ds_grid_get, 3},
    {"ds_grid_get_sum", ds_grid_get_statistic<Statistic::Sum>, 5},
    {"ds_grid_get_max", ds_grid_get_statistic<Statistic::Max>, 5},
    {"ds_grid_get_min", ds_grid_get_statistic<Statistic::Min>, 5},
    {"ds_grid_get_mean", ds_grid_get_statistic<Statistic::Mean>, 5},
    {"ds_grid_get_disk_sum", ds_grid_get_disk_statistic<Statistic::Sum>, 4},
    {"ds_grid_get_disk_max", ds_grid_get_disk_statistic<Statistic::Max>, 4},
    {"ds_grid_get_disk_min", ds_grid_get_disk_statistic<Statistic::Min>, 4},
    {"ds_grid_get_disk_mean", ds_grid_get_disk_statistic<Statistic::Mean>, 4},
    {"ds_grid_value_exists", ds_grid_value_find<Found::Exists>, 6},
    {"ds_grid_value_x", ds_grid_value_find<Found::X>, 6},
    {"ds_grid_value_y", ds_grid_value_find<Found::Y>, 6},
    {"ds_grid_value_disk_exists", ds_grid_value_disk_find<Found::Exists>, 5},
    {"ds_grid_value_disk_x", ds_grid_value_disk_find<Found::X>, 5},
    {"ds_grid_value_disk_y", ds_grid_value_disk_find<Found::Y>, 5},
    {"ds_grid_shuffle", ds_grid_shuffle, 1},
    {"ds_grid_write", ds_write<CDS_Grid>, 1},
    {"ds_grid_read", ds_read<CDS_Grid>, 2},
};
// clang-format on

} // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const FunctionRow> DataStructureFunctionRows() {
    return kDataStructureFunctions;
}

} // namespace velto
