/*
 * Registers function rows so that a row's position is its function index, and maps each name to
 * its index for lookup.
 */
#include "script/Functions.h"

namespace velto {

void FunctionRegistry::Register(const FunctionRow& row) {
    // emplace keeps an existing key, so a duplicate name still gets a row, but Find returns the
    // first index.
    m_byName.emplace(std::string(row.name), static_cast<std::int32_t>(m_rows.size()));
    m_rows.push_back(row);
}

std::optional<std::int32_t> FunctionRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) return std::nullopt;
    return it->second;
}

} // namespace velto
