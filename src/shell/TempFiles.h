#pragma once
// Files the loader writes into the temporary directory: the D3DX library from the header and
// the files of extension packages.

#include "data/Extension.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velto {

// Writes the D3DX block under its stored name when that is one plain file name, then "loads"
// the library: true when the directory holds a file named D3DX8.dll (letter case ignored, as
// on Windows). The library is never run; a game storing it under another name fails.
bool InstallD3dx(const std::string& name, const std::vector<std::uint8_t>& bytes, const std::string& tempDir);

// Writes the contents of package files of kinds 1 and 4 to tempDir + "/" + folder + "/" +
// file name, creating the folder. Native libraries (kind 1) are not written in secure mode.
// Folder and file names must be plain file names; other files are skipped.
void WritePackageFiles(const std::vector<CExtensionPackage>& packages, const std::string& tempDir);

} // namespace velto
