#pragma once
// What the interpreter needs to know about instances. The game runtime's instances derive
// from ScriptInstance and its running room implements InstanceWorld; ListWorld is a small
// stand-alone implementation.

#include "script/VariableList.h"

#include <cstddef>
#include <cstdint>

namespace velto {

// The part of an instance the language reads and writes directly.
struct ScriptInstance {
    std::int32_t id = 0;
    // Set when the instance is destroyed; it stays in the lists until the end of the step but
    // is skipped by every lookup.
    bool destroyed = false;
    CVariableList localVariables;
};

// The instances of the running room, as the instance specifiers see them. Instances are only
// freed between steps, so pointers handed out stay valid while code runs.
class InstanceWorld {
public:
    InstanceWorld() = default;
    InstanceWorld(const InstanceWorld&) = delete;
    InstanceWorld& operator=(const InstanceWorld&) = delete;
    virtual ~InstanceWorld() = default;

    // The room's instance list (`all`), in its current order.
    virtual std::size_t InstanceCount() const = 0;
    virtual ScriptInstance* InstanceAt(std::size_t i) const = 0;
    // The instances that count as instances of an object (its own and its descendants'), in
    // the object's instance order; none for an index that names no object.
    virtual std::size_t ObjectInstanceCount(std::int32_t object) const = 0;
    virtual ScriptInstance* ObjectInstanceAt(std::int32_t object, std::size_t i) const = 0;

    // The instance with that id that is not destroyed, or null. Remembers the positions of the
    // last two hits, so repeated access to the same one or two instances is cheap; otherwise
    // searches from the end of the list, where the newest instances are.
    ScriptInstance* FindInstance(std::int32_t id);

    // The first instance of the list, or of an object, that is not destroyed; null if none.
    ScriptInstance* FirstInstance() const;
    ScriptInstance* FirstObjectInstance(std::int32_t object) const;

private:
    bool HitAt(std::size_t pos, std::int32_t id) const {
        if (pos >= InstanceCount()) return false;
        const ScriptInstance* inst = InstanceAt(pos);
        return inst && inst->id == id && !inst->destroyed;
    }

    std::size_t m_recent = 0;
    std::size_t m_older = 0;
};

} // namespace velto
