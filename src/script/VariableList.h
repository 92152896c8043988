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
        return FindElement(e, combined);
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
    // The position of the entry in m_entries, or -1.
    std::int32_t Lookup(std::int32_t index) const {
        if (m_slots.empty()) return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = (static_cast<std::uint32_t>(index) * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
            const std::int32_t pos = m_slots[i];
            if (pos < 0) return -1;
            if (m_entries[static_cast<std::size_t>(pos)].index == index) return pos;
        }
    }
    static const Value* FindElement(const Entry& e, std::int32_t combined);
    Entry& EntryFor(std::int32_t index);
    void Rehash(std::size_t capacity);

    std::vector<Entry> m_entries;
    // Open addressing with linear probing; each slot holds a position in m_entries or -1.
    // The capacity is a power of two at least twice the number of entries.
    std::vector<std::int32_t> m_slots;
};

// Stored form of one value: kind, real and string.
void WriteValue(CStream& s, const Value& v);
bool ReadValue(CStream& s, Value& v);

} // namespace velto
