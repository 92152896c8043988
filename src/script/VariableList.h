#pragma once
// CVariableList: the variables of one scope (an instance, the global scope, or the `var`
// locals of one execution), each with its one- and two-dimensional array.
//
// Array addressing uses one combined index: `a`, `a[0]` and `a[0,0]` are 0 (the plain value);
// `a[i]` is i; `a[i,j]` is i * 32000 + j. Any other combined index k is row k / 32000,
// column k % 32000 of the entry's rows, so `a[i]` and `a[0,i]` are the same element.
//
// Entries are kept in the order they were created (the stored form writes them so) and found
// through a small hash index, so a lookup does not scan the list.

#include "script/Value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velto {

class CStream;

// Each written array index lies in 0 .. kArraySide - 1.
inline constexpr std::int32_t kArraySide = 32000;

class CVariableList {
public:
    struct Entry {
        std::int32_t index = 0;
        Value value;                          // the plain value, also element 0
        std::vector<std::vector<Value>> rows; // rows[k / 32000][k % 32000]
    };

    // The value stored under index and combined index, or null when the variable or the
    // element does not exist. Valid until the list is changed.
    const Value* Find(std::int32_t index, std::int32_t combined) const {
        const std::int32_t found = Lookup(index);
        if (found < 0) return nullptr;
        const Entry& e = m_entries[static_cast<std::size_t>(found)];
        if (combined == 0) return &e.value;
        // Unsigned, a negative combined index is beyond every row.
        const auto k = static_cast<std::uint32_t>(combined);
        if (k < static_cast<std::uint32_t>(kArraySide)) {
            // Row 0, where one-dimensional arrays live: no division.
            if (e.rows.empty()) return nullptr;
            const std::vector<Value>& first = e.rows.front();
            return k < first.size() ? &first[k] : nullptr;
        }
        const std::size_t row = k / kArraySide, column = k % kArraySide;
        if (row >= e.rows.size() || column >= e.rows[row].size()) return nullptr;
        return &e.rows[row][column];
    }
    Value* Find(std::int32_t index, std::int32_t combined) {
        return const_cast<Value*>(static_cast<const CVariableList*>(this)->Find(index, combined));
    }
    // The element, created (with every new element and the plain value real 0) when missing.
    // Valid until the list is changed.
    Value& Slot(std::int32_t index, std::int32_t combined);
    void Set(std::int32_t index, std::int32_t combined, Value value) {
        Slot(index, combined) = std::move(value);
    }
    // Creates the variable with the plain value real 0 when it is absent.
    void Ensure(std::int32_t index) { EntryFor(index); }
    bool Contains(std::int32_t index) const { return Lookup(index) >= 0; }

    // Replaces every entry by a deep copy of the other list's entries.
    void Assign(const CVariableList& other);
    void Clear();

    std::size_t Count() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // Stored form (save games): marker 440, count, then per entry the index, the plain value,
    // the number of rows and each row's elements. Reading clears the list first and fails on a
    // wrong marker or damaged data.
    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);

private:
    // A slot of the hash index: the entry's variable index beside its position, so a probe
    // touches nothing else. Free slots have position -1.
    struct HashSlot {
        std::int32_t index;
        std::int32_t pos;
    };
    static constexpr HashSlot kFree{0, -1};

    static std::size_t Hash(std::int32_t index, std::size_t mask) {
        return (static_cast<std::uint32_t>(index) * 0x9E3779B1u) & mask;
    }
    // The position of the entry in m_entries, or -1. The last variable found is remembered:
    // loops mostly use one variable of a list over and over.
    std::int32_t Lookup(std::int32_t index) const {
        if (index == m_last.index && m_last.pos >= 0) return m_last.pos;
        if (m_mask == 0) return -1;
        for (std::size_t i = Hash(index, m_mask);; i = (i + 1) & m_mask) {
            const HashSlot s = m_slots[i];
            if (s.index == index || s.pos < 0) {
                if (s.pos >= 0) m_last = s;
                return s.pos;
            }
        }
    }
    Entry& EntryFor(std::int32_t index);
    void Insert(std::int32_t index, std::int32_t pos);
    void Rehash(std::size_t capacity);

    std::vector<Entry> m_entries;
    // Open addressing with linear probing. The capacity is a power of two at least twice the
    // number of entries (at least 8); m_mask is the capacity - 1, or 0 while there is none.
    std::vector<HashSlot> m_slots;
    std::size_t m_mask = 0;
    // The entry Lookup found last; positions stay until Clear or Assign replaces the entries.
    mutable HashSlot m_last = kFree;
};

// Stored form of one value: kind, real and string.
void WriteValue(CStream& s, const Value& v);
bool ReadValue(CStream& s, Value& v);

} // namespace velto
