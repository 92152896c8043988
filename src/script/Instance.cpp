#include "script/Instance.h"

namespace velto {

ScriptInstance* InstanceWorld::FindInstance(std::int32_t id) {
    if (HitAt(m_recent, id)) return InstanceAt(m_recent);
    if (HitAt(m_older, id)) return InstanceAt(m_older);
    // An id may appear twice while an instance that changed object is still in the list
    // (destroyed, with its successor carrying the same id); the live one is wanted.
    for (std::size_t pos = InstanceCount(); pos-- > 0;) {
        if (HitAt(pos, id)) {
            m_older = m_recent;
            m_recent = pos;
            return InstanceAt(pos);
        }
    }
    return nullptr;
}

ScriptInstance* InstanceWorld::FirstInstance() const {
    const std::size_t n = InstanceCount();
    for (std::size_t i = 0; i < n; ++i) {
        ScriptInstance* inst = InstanceAt(i);
        if (inst && !inst->destroyed) return inst;
    }
    return nullptr;
}

ScriptInstance* InstanceWorld::FirstObjectInstance(std::int32_t object) const {
    const std::size_t n = ObjectInstanceCount(object);
    for (std::size_t i = 0; i < n; ++i) {
        ScriptInstance* inst = ObjectInstanceAt(object, i);
        if (inst && !inst->destroyed) return inst;
    }
    return nullptr;
}

} // namespace velto
