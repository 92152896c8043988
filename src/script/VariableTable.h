#pragma once
// The variable index space: built-in variables (0 .. 499, in registration order) and user
// variable names (100000 + their position in the name table). Names are resolved to indexes
// while compiling; running code only ever sees indexes.

#include "script/ScriptLimits.h"
#include "script/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velto {

class ScriptEngine;
struct ScriptInstance;

// Built-in variable access. The instance is the one the specifier chose (global variables
// ignore it); index is the combined array index (variables that are no arrays ignore it).
// Getters never fail; a setter returns false when the assignment is refused.
using BuiltinGetter = void (*)(ScriptEngine& engine, ScriptInstance& instance, std::int32_t index,
                               Value& out);
using BuiltinSetter = bool (*)(ScriptEngine& engine, ScriptInstance& instance, std::int32_t index,
                               const Value& value);

// One row of a unit's built-in variable table.
struct BuiltinVariableRow {
    std::string_view name;
    BuiltinGetter get;
    BuiltinSetter set; // null for read-only variables
    bool isArray;
};

struct BuiltinVariable {
    std::string name;
    BuiltinGetter get;
    BuiltinSetter set;
    bool isArray;
    bool CanAssign() const { return set != nullptr; }
};

class VariableTable {
public:
    // Appends a built-in variable; false (and nothing added) when the table is full.
    bool RegisterBuiltin(const BuiltinVariableRow& row);
    std::size_t BuiltinCount() const { return m_builtins.size(); }
    // Null for an index that is no registered built-in variable.
    const BuiltinVariable* Builtin(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < m_builtins.size()
                   ? &m_builtins[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    // A built-in variable of that exact name (first registered wins), else the user name's
    // index, entered into the name table when new. Never fails.
    std::int32_t Resolve(std::string_view name);
    std::optional<std::int32_t> FindBuiltin(std::string_view name) const;
    std::size_t UserNameCount() const { return m_userNames.size(); }

    // For messages and the debug window.
    std::string NameOf(std::int32_t index) const;

    static bool IsBuiltinIndex(std::int32_t index) { return index < kFirstUserVariable; }

private:
    std::vector<BuiltinVariable> m_builtins;
    std::unordered_map<std::string, std::int32_t> m_builtinByName;
    std::vector<std::string> m_userNames;
    std::unordered_map<std::string, std::int32_t> m_userByName;
};

// Named constants (built-in ones first, then the game's); the newest definition of a name wins.
class ConstantTable {
public:
    void Add(std::string_view name, Value value) {
        m_constants.insert_or_assign(std::string(name), std::move(value));
    }
    const Value* Find(std::string_view name) const {
        auto it = m_constants.find(std::string(name));
        return it == m_constants.end() ? nullptr : &it->second;
    }
    std::size_t Count() const { return m_constants.size(); }

private:
    std::unordered_map<std::string, Value> m_constants;
};

} // namespace velto
