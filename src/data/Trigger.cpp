/*
 * Stores a trigger as a version int, then name, condition, moment and constant name, and writes
 * them in the order they are read.
 */
#include "data/Trigger.h"

namespace velto {

namespace {
constexpr std::int32_t kTriggerVersion = 800;
} // namespace

bool CTrigger::ReadTrigger(CStream& s) {
    *this = CTrigger{};
    if (s.ReadInt() != kTriggerVersion) return false;
    name = s.ReadString();
    condition = s.ReadString();
    moment = s.ReadInt();
    constantName = s.ReadString();
    return true;
}

void CTrigger::WriteTrigger(CStream& s) const {
    s.WriteInt(kTriggerVersion);
    s.WriteString(name);
    s.WriteString(condition);
    s.WriteInt(moment);
    s.WriteString(constantName);
}

} // namespace velto
