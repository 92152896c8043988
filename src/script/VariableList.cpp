/*
 * Keeps one scope's variables as entries in creation order, with an open-addressing hash index
 * from variable index to position that EntryFor, Insert and Rehash keep in step. Slot and EntryFor
 * create missing entries and elements, while Assign and Clear replace the whole state, including
 * the remembered last lookup. WriteTo and ReadFrom move a list through a stream, with WriteValue
 * and ReadValue handling each value.
 */
#include "script/VariableList.h"

#include "data/Stream.h"
#include "script/ScriptLimits.h"

namespace velto {

namespace {

constexpr std::int32_t kListMarker = 440;

// The indexes a stored list may hold: built-in variables (stored under `global.` or
// `local.`) and user variables.
bool IsStorableIndex(std::int32_t index) {
    // Negative indexes and those from kMaxBuiltinVariables up to kFirstUserVariable - 1 are
    // refused.
    return (index >= 0 && index < kMaxBuiltinVariables) || index >= kFirstUserVariable;
}

} // namespace

void CVariableList::Insert(std::int32_t index, std::int32_t pos) {
    std::size_t i = Hash(index, m_mask);
    while (m_slots[i].pos >= 0) i = (i + 1) & m_mask;
    m_slots[i] = HashSlot{index, pos};
}

void CVariableList::Rehash(std::size_t capacity) {
    // A rehash leaves positions unchanged, so m_last stays valid.
    m_slots.assign(capacity, kFree);
    m_mask = capacity - 1;
    for (std::size_t pos = 0; pos < m_entries.size(); ++pos) Insert(m_entries[pos].index, static_cast<std::int32_t>(pos));
}

CVariableList::Entry& CVariableList::EntryFor(std::int32_t index) {
    const std::int32_t found = Lookup(index);
    if (found >= 0) return m_entries[static_cast<std::size_t>(found)];
    m_entries.push_back(Entry{index, Value(), {}});
    // Keeps the capacity at least twice the entry count: the first entry builds 8 slots, and the
    // fifth (5 * 2 > 8) rebuilds 16. Rehash already inserts the new entry, so Insert runs only in
    // the other branch.
    if (m_entries.size() * 2 > m_slots.size()) {
        Rehash(m_slots.empty() ? 8 : m_slots.size() * 2);
    } else {
        Insert(index, static_cast<std::int32_t>(m_entries.size() - 1));
    }
    return m_entries.back();
}

Value& CVariableList::Slot(std::int32_t index, std::int32_t combined) {
    Entry& e = EntryFor(index);
    // Any combined index of 0 or below gives the plain value. For example, 64005 is row 2, column
    // 5, and both the rows and that row grow to reach it, filling with real 0.
    if (combined <= 0) return e.value;
    const auto row = static_cast<std::size_t>(combined / kArraySide);
    const auto column = static_cast<std::size_t>(combined % kArraySide);
    if (e.rows.size() <= row) e.rows.resize(row + 1);
    std::vector<Value>& r = e.rows[row];
    if (r.size() <= column) r.resize(column + 1);
    return r[column];
}

void CVariableList::Assign(const CVariableList& other) {
    if (this == &other) return;
    m_entries = other.m_entries;
    m_slots = other.m_slots;
    m_mask = other.m_mask;
    m_last = other.m_last;
}

void CVariableList::Clear() {
    m_entries.clear();
    m_slots.clear();
    m_mask = 0;
    // Old positions would be stale, so the remembered lookup is dropped too.
    m_last = kFree;
}

void WriteValue(CStream& s, const Value& v) {
    // All three fields are written for either kind, so a real carries an empty string and a string
    // carries a real of 0.
    s.WriteInt(v.kind());
    s.WriteDouble(v.RealPart());
    s.WriteString(v.StringPart());
}

bool ReadValue(CStream& s, Value& v) {
    const std::int32_t kind = s.ReadInt();
    const double real = s.ReadDouble();
    std::string text = s.ReadString();
    // On a stream error or an unknown kind, v is left untouched.
    if (s.err() || (kind != Value::kReal && kind != Value::kString)) return false;
    if (kind == Value::kReal) {
        v.SetReal(real);
    } else {
        v.SetString(text);
    }
    return true;
}

void CVariableList::WriteTo(CStream& s) const {
    s.WriteInt(kListMarker);
    s.WriteInt(static_cast<std::int32_t>(m_entries.size()));
    for (const Entry& e : m_entries) {
        s.WriteInt(e.index);
        WriteValue(s, e.value);
        s.WriteInt(static_cast<std::int32_t>(e.rows.size()));
        for (const std::vector<Value>& row : e.rows) {
            s.WriteInt(static_cast<std::int32_t>(row.size()));
            for (const Value& v : row) WriteValue(s, v);
        }
    }
}

bool CVariableList::ReadFrom(CStream& s) {
    Clear();
    if (s.ReadInt() != kListMarker || s.err()) return false;
    // Every entry takes at least 24 bytes, every element at least 16; counts that cannot fit
    // in what remains, and rows or columns beyond the array limit, mark damaged data.
    const std::int32_t count = s.ReadCount(24);
    if (count < 0) return false;
    for (std::int32_t n = 0; n < count; ++n) {
        const std::int32_t index = s.ReadInt();
        Value plain;
        // Every failure clears the list, so no partly read list is left behind.
        if (s.err() || !IsStorableIndex(index) || !ReadValue(s, plain)) {
            Clear();
            return false;
        }
        // A repeated index replaces the earlier entry, as a lookup from the newest would see it.
        Entry& e = EntryFor(index);
        e.value = std::move(plain);
        e.rows.clear();
        const std::int32_t rows = s.ReadCount(4);
        if (rows < 0 || rows > kArraySide) {
            Clear();
            return false;
        }
        e.rows.resize(static_cast<std::size_t>(rows));
        for (std::vector<Value>& row : e.rows) {
            const std::int32_t elements = s.ReadCount(16);
            if (elements < 0 || elements > kArraySide) {
                Clear();
                return false;
            }
            row.resize(static_cast<std::size_t>(elements));
            for (Value& v : row) {
                if (!ReadValue(s, v)) {
                    Clear();
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace velto
