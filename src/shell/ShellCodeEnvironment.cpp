/*
 * Resolves a game file name by the game's path rules before the base class reads it; empty names
 * read nothing.
 */
#include "shell/ShellCodeEnvironment.h"

#include "shell/GamePath.h"

namespace velto {

std::optional<std::string> ShellCodeEnvironment::ReadGameFile(std::string_view name) {
    if (name.empty()) return std::nullopt;
    return CodeEnvironment::ReadGameFile(ResolveGamePath(name, m_codepage));
}

} // namespace velto
