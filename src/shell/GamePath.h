#pragma once
// Game file names are written for Windows: backslashes, drive letters, a file system that
// ignores case, and bytes of the game's code page. These helpers turn them into paths of the
// host and hold the secure-mode tests on names.

#include "data/Extension.h" // IsPlainFileName: the test secure mode puts on writers

#include <span>
#include <string>
#include <string_view>

namespace velto {

// The name as the host spells it: converted from the code page to UTF-8, every '\' made a
// '/', and a leading drive ("C:") dropped, so "C:save.txt" is relative and "C:\x" is "/x".
std::string HostSpelling(std::string_view gameName, int codepage = 1252);

// HostSpelling, then each component that does not exist as spelled is replaced by an
// existing entry of the same folder whose name differs only in ASCII case. The first
// component with no such entry and everything after it stay as spelled, so a file about to
// be created lands in the existing folder.
std::string ResolveGamePath(std::string_view gameName, int codepage = 1252);
// The same lookup for a path already spelled for the host.
std::string ResolveHostPath(const std::string& spelled);

// Whether the host path, with links resolved, lies inside one of the folders (or is one).
// Empty folders are ignored. Secure mode confines readers to the working, program and
// temporary directories this way.
bool IsInsideFolders(const std::string& hostPath, std::span<const std::string> folders);

} // namespace velto
