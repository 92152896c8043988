#pragma once
// File names from the game data on the host: separators, names that must stay inside a
// folder, folder creation and whole-file writes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velto {

// A Windows file name with its backslashes turned into slashes.
std::string HostPath(std::string_view name);

// A name that must stay inside the folder it is joined to: relative, without a drive prefix
// ("C:"), without ".." components and without NUL. Subfolders are allowed. Returns the name
// with slashes, empty and "." components dropped; none when it is refused or names nothing.
std::optional<std::string> ContainedRelativePath(std::string_view name);

// Joins a folder and a relative name with one slash.
std::string JoinPath(std::string_view folder, std::string_view name);

// Creates the folder and any missing parents; true when it exists as a folder afterwards.
bool CreateFolders(const std::string& path, unsigned mode = 0777);

// Whether anything (file, folder, link) exists at path.
bool PathExists(const std::string& path);

// Creates or replaces the file with the bytes; false on any failure.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace velto
