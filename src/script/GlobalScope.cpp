/*
 * Keeps the global variable list with one byte per user variable name recording a `globalvar`
 * declaration, and writes both to and reads them from save games.
 */
#include "script/GlobalScope.h"

#include "data/Stream.h"

namespace velto {

namespace {
constexpr std::int32_t kScopeMarker = 700;
constexpr std::size_t kInitialFlags = 10000;
// A flagged name beyond the array lengthens it with this much room to spare.
constexpr std::size_t kFlagSlack = 1000;
} // namespace

void CGlobalScope::Reset() {
    m_list.Clear();
    m_declared.assign(kInitialFlags, 0);
}

void CGlobalScope::DeclareGlobal(std::int32_t index) {
    if (index < kFirstDeclarable) return;
    const auto i = static_cast<std::size_t>(index - kFirstDeclarable);
    // Growing past the needed slot by kFlagSlack avoids resizing for each new name: index 112000
    // needs slot 12000, so 10000 flags grow to 13000.
    if (i >= m_declared.size()) m_declared.resize(i + kFlagSlack, 0);
    m_declared[i] = 1;
    m_list.Ensure(index);
}

void CGlobalScope::WriteTo(CStream& s) const {
    s.WriteInt(kScopeMarker);
    m_list.WriteTo(s);
    s.WriteInt(static_cast<std::int32_t>(m_declared.size()));
    for (std::uint8_t flag : m_declared) s.WriteBool(flag != 0);
}

bool CGlobalScope::ReadFrom(CStream& s) {
    // The flags are reset first, so a failed read leaves the initial flags.
    m_declared.assign(kInitialFlags, 0);
    if (s.ReadInt() != kScopeMarker || s.err()) {
        m_list.Clear();
        return false;
    }
    if (!m_list.ReadFrom(s)) return false;
    const std::int32_t count = s.ReadCount(4);
    if (count < 0) {
        m_list.Clear();
        return false;
    }
    m_declared.assign(static_cast<std::size_t>(count), 0);
    // Fields are read in the order WriteTo wrote them: marker, list, count, then one bool per
    // flag.
    for (std::size_t i = 0; i < m_declared.size(); ++i) m_declared[i] = s.ReadBool() ? 1 : 0;
    return true;
}

} // namespace velto
