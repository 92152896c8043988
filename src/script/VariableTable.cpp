/*
 * Assigns variable indexes and maps them back to names. Built-ins get their registration position,
 * user names get kFirstUserVariable plus their position in the name table, and NameOf looks up
 * either kind.
 */
#include "script/VariableTable.h"

#include "script/ScriptMessages.h"

namespace velto {

bool VariableTable::RegisterBuiltin(const BuiltinVariableRow& row) {
    if (m_builtins.size() >= static_cast<std::size_t>(kMaxBuiltinVariables)) return false;
    // The index is the count before the append, so built-ins are numbered 0, 1, 2 in registration
    // order.
    const auto index = static_cast<std::int32_t>(m_builtins.size());
    m_builtins.push_back(BuiltinVariable{std::string(row.name), row.get, row.set, row.isArray});
    m_builtinByName.emplace(std::string(row.name), index); // keeps the first of equal names
    return true;
}

std::optional<std::int32_t> VariableTable::FindBuiltin(std::string_view name) const {
    auto it = m_builtinByName.find(std::string(name));
    if (it == m_builtinByName.end()) return std::nullopt;
    return it->second;
}

std::int32_t VariableTable::Resolve(std::string_view name) {
    // A name matching a built-in never enters the user table. A repeated user name gets back its
    // first index.
    if (auto builtin = FindBuiltin(name)) return *builtin;
    std::string key(name);
    auto it = m_userByName.find(key);
    if (it != m_userByName.end()) return it->second;
    const std::int32_t index = kFirstUserVariable + static_cast<std::int32_t>(m_userNames.size());
    m_userNames.push_back(key);
    m_userByName.emplace(std::move(key), index);
    return index;
}

std::string VariableTable::NameOf(std::int32_t index) const {
    // Negative indexes also land here and, like unregistered ones, get the unknown built-in name.
    if (IsBuiltinIndex(index)) {
        const BuiltinVariable* b = Builtin(index);
        return b ? b->name : std::string(msg::kUnknownBuiltinName);
    }
    const std::int64_t pos = std::int64_t{index} - kFirstUserVariable;
    // pos is at least 0 here. User indexes past the name table get the unknown variable name.
    if (pos < static_cast<std::int64_t>(m_userNames.size()))
        return m_userNames[static_cast<std::size_t>(pos)];
    return std::string(msg::kUnknownVariableName);
}

} // namespace velto
