/*
 * Maps the file names a game passes, written in Windows form, onto host paths. HostSpelling drops
 * a drive letter, converts the name from the code page and turns backslashes into slashes.
 * ResolveHostPath then corrects the case of each component that does not exist as spelled by
 * searching its folder. IsInsideFolders reports whether a path lies inside one of a set of folders
 * once both are made absolute and canonical.
 */
#include "shell/GamePath.h"

#include "shell/CodePage.h"

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace velto {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    struct stat st;
    // Uses lstat, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

// Only ASCII letters fold, so the UTF-8 bytes of accented letters must match exactly.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The entry of folder whose name matches name without regard to case; empty when none.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
    // An empty folder means the current directory; the first match in readdir order wins.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        if (EqualIgnoringAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Compares whole path elements, so /games/a/save.txt is inside /games/a, but /games/ab is not.
bool IsInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        // A trailing separator makes an empty last element; it matches anything.
        if (f->empty() && std::next(f) == folder.end()) return true;
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

} // namespace

std::string HostSpelling(std::string_view gameName, int codepage) {
    if (gameName.size() >= 2 && gameName[1] == ':' &&
        ((gameName[0] >= 'A' && gameName[0] <= 'Z') || (gameName[0] >= 'a' && gameName[0] <= 'z')))
        gameName.remove_prefix(2);
    std::string path = CodePageToUtf8(gameName, codepage);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string ResolveGamePath(std::string_view gameName, int codepage) {
    return ResolveHostPath(HostSpelling(gameName, codepage));
}

std::string ResolveHostPath(const std::string& spelled) {
    if (spelled.empty() || Exists(spelled)) return spelled;

    std::string result;
    std::size_t start = 0;
    if (spelled[0] == '/') {
        result = "/";
        start = 1;
    }
    bool matching = true;
    while (start <= spelled.size()) {
        std::size_t end = spelled.find('/', start);
        if (end == std::string::npos) end = spelled.size();
        const std::string_view part = std::string_view(spelled).substr(start, end - start);
        std::string chosen(part);
        // Once a component cannot be found even ignoring case, matching stops and the rest keeps
        // its spelling, because nothing below a missing folder can exist; dot components are never
        // searched.
        if (matching && !part.empty() && part != "." && part != "..") {
            const std::string exact = result + chosen;
            if (!Exists(exact)) {
                const std::string other = FindIgnoringCase(result, part);
                if (other.empty())
                    matching = false;
                else
                    chosen = other;
            }
        }
        result += chosen;
        // Restores each separator, so a trailing slash survives as an empty last part.
        if (end < spelled.size()) result += '/';
        start = end + 1;
    }
    return result;
}

bool IsInsideFolders(const std::string& hostPath, std::span<const std::string> folders) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    if (ec) return false;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code fec;
        const fs::path base = fs::weakly_canonical(fs::absolute(folder, fec), fec);
        if (!fec && IsInside(resolved, base)) return true;
    }
    return false;
}

} // namespace velto
