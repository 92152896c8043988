/*
 * Reads and writes a script record: the int version 800, then the source code as a string.
 */
#include "data/Script.h"

namespace velto {

namespace {
constexpr std::int32_t kScriptVersion = 800;
} // namespace

bool CScript::ReadScript(CStream& s) {
    // Cleared first, so a record with the wrong version leaves no code behind.
    code.clear();
    if (s.ReadInt() != kScriptVersion) return false;
    code = s.ReadString();
    return true;
}

void CScript::WriteScript(CStream& s) const {
    s.WriteInt(kScriptVersion);
    s.WriteString(code);
}

} // namespace velto
