#pragma once
// The global scope: one variable list plus, per user variable name, whether `globalvar` has
// declared it, so that a plain reference to that name means the global variable.

#include "script/VariableList.h"

#include <cstdint>
#include <vector>

namespace velto {

class CGlobalScope {
public:
    CGlobalScope() { Reset(); }

    // At game start: no variables and no declared names.
    void Reset();

    CVariableList& Variables() { return m_list; }
    const CVariableList& Variables() const { return m_list; }

    // False for built-in indexes and for names never declared.
    bool IsDeclaredGlobal(std::int32_t index) const {
        // Unsigned, an index below the first declarable one is beyond every flag.
        const std::size_t i = static_cast<std::uint32_t>(index) - static_cast<std::uint32_t>(kFirstDeclarable);
        return i < m_declared.size() && m_declared[i] != 0;
    }
    // Executing `globalvar`: flags the name and creates the variable (real 0) when absent.
    // Built-in indexes are ignored.
    void DeclareGlobal(std::int32_t index);

    // Stored form (save games): marker 700, the list, the flag count and each flag.
    void WriteTo(CStream& s) const;
    bool ReadFrom(CStream& s);

private:
    static constexpr std::int32_t kFirstDeclarable = 100000;

    CVariableList m_list;
    std::vector<std::uint8_t> m_declared; // a byte per flag: read on every plain variable access
};

} // namespace velto
