#pragma once
// A stand-alone set of instances: a list in creation order, each instance belonging to one
// object (no parents). Used to run code outside a game room and by the tests.

#include "script/Instance.h"

#include <memory>
#include <vector>

namespace velto {

class ListWorld final : public InstanceWorld {
public:
    // Appends an instance of the object with the next id (100001, 100002, ...).
    ScriptInstance& Add(std::int32_t object);

    std::size_t InstanceCount() const override { return m_instances.size(); }
    ScriptInstance* InstanceAt(std::size_t i) const override {
        return i < m_instances.size() ? m_instances[i].instance.get() : nullptr;
    }
    std::size_t ObjectInstanceCount(std::int32_t object) const override;
    ScriptInstance* ObjectInstanceAt(std::int32_t object, std::size_t i) const override;

    std::int32_t ObjectOf(const ScriptInstance& inst) const;

private:
    struct Item {
        std::unique_ptr<ScriptInstance> instance;
        std::int32_t object;
    };
    std::vector<Item> m_instances;
    std::int32_t m_lastId = 100000;
};

} // namespace velto
