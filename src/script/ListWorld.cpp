/*
 * Keeps every instance with its object in one vector in creation order. The per-object count, the
 * per-object lookup and the reverse lookup each scan the whole list, so their cost grows with the
 * number of instances.
 */
#include "script/ListWorld.h"

namespace velto {

ScriptInstance& ListWorld::Add(std::int32_t object) {
    auto inst = std::make_unique<ScriptInstance>();
    // Pre-incrementing from 100000 makes the first id 100001.
    inst->id = ++m_lastId;
    m_instances.push_back(Item{std::move(inst), object});
    return *m_instances.back().instance;
}

std::size_t ListWorld::ObjectInstanceCount(std::int32_t object) const {
    std::size_t n = 0;
    for (const Item& item : m_instances) n += item.object == object ? 1 : 0;
    return n;
}

ScriptInstance* ListWorld::ObjectInstanceAt(std::int32_t object, std::size_t i) const {
    for (const Item& item : m_instances) {
        if (item.object != object) continue;
        if (i == 0) return item.instance.get();
        --i;
    }
    return nullptr;
}

std::int32_t ListWorld::ObjectOf(const ScriptInstance& inst) const {
    for (const Item& item : m_instances) {
        if (item.instance.get() == &inst) return item.object;
    }
    return -1;
}

} // namespace velto
