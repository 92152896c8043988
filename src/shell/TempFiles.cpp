/*
 * Writes extension data into the temporary directory. InstallD3dx stores the library bytes under
 * the given name and then checks the listing for D3DX8.dll in any letter case. WritePackageFiles
 * writes each package's wanted files into a folder named after the package. Names that are not
 * plain file names are skipped, and nothing happens without a temporary directory.
 */
#include "shell/TempFiles.h"

#include "shell/HostFiles.h"
#include "shell/SecureMode.h"

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace velto {
namespace {

// Only the ASCII letters A to Z are folded; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

bool InstallD3dx(const std::string& name, const std::vector<std::uint8_t>& bytes,
                 const std::string& tempDir) {
    if (tempDir.empty()) return false;
    if (IsPlainFileName(name)) WriteWholeFile(JoinPath(tempDir, name), bytes);
    // The result comes from the directory listing, not from the write. A D3DX8.dll already present
    // in any letter case therefore also counts, and a failed write of another name goes unnoticed.
    DIR* dir = opendir(tempDir.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* e = readdir(dir)) {
        if (!EqualsIgnoringCase(e->d_name, "D3DX8.dll")) continue;
        struct stat st {};
        // stat follows links, so a match counts only when it leads to a regular file.
        found = stat(JoinPath(tempDir, e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (found) break;
    }
    closedir(dir);
    return found;
}

void WritePackageFiles(const std::vector<CExtensionPackage>& packages, const std::string& tempDir) {
    if (tempDir.empty()) return;
    for (const CExtensionPackage& package : packages) {
        if (!IsPlainFileName(package.folder)) continue;
        const std::string folder = JoinPath(tempDir, package.folder);
        for (const CExtensionFile& file : package.files) {
            const bool wanted =
                file.kind == kExtOtherFile || (file.kind == kExtNativeLibrary && !SecureMode());
            if (!wanted || !IsPlainFileName(file.fileName)) continue;
            // The package folder is made only once a file is wanted. If it cannot be made, the
            // rest of that package is skipped.
            if (!CreateFolders(folder, 0700)) break;
            WriteWholeFile(JoinPath(folder, file.fileName), file.contents);
        }
    }
}

} // namespace velto
