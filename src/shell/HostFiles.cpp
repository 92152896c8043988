/*
 * Turns game file names into host paths and does the file work on them with POSIX calls, keeping
 * no state between calls. ContainedRelativePath builds on HostPath to refuse names that could
 * leave a folder and to normalise the rest. JoinPath puts such a name under a folder, and
 * CreateFolders, PathExists and WriteWholeFile act on the result.
 */
#include "shell/HostFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {

std::string HostPath(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::optional<std::string> ContainedRelativePath(std::string_view name) {
    const std::string path = HostPath(name);
    if (path.empty() || path.front() == '/') return std::nullopt;
    if (path.find('\0') != std::string::npos) return std::nullopt;
    // "C:name" and "C:\name" name a drive, not something inside the folder.
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;
    std::string out;
    std::size_t start = 0;
    // The bound is <= so the text after the last slash is still a component. A trailing slash
    // yields an empty part, which is dropped. Example: "a\.\b\" becomes "a/./b/", and the parts
    // "a", ".", "b", "" give "a/b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out.push_back('/');
            out.append(part);
        }
        start = end + 1;
    }
    // Names made only of slashes and dots, such as "./", leave nothing and are refused.
    if (out.empty()) return std::nullopt;
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string s(folder);
    if (!s.empty() && s.back() != '/') s.push_back('/');
    s.append(name);
    return s;
}

bool CreateFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st {};
    // When something that is not a folder exists at the path, the result is false and nothing is
    // created.
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Create each missing prefix in turn; a prefix that exists already is fine.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/') continue;
        const std::string prefix = path.substr(0, pos);
        if (mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    }
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    // lstat, not stat: a link whose target is missing still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A write interrupted by a signal is retried, and a short write continues from where
            // it stopped.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) ok = false;
    return ok;
}

} // namespace velto
