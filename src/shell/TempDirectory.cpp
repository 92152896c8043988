/*
 * Makes and removes the runner's private temporary directory. Create picks a base folder, and
 * CreateIn draws numbers until an exclusive mkdir succeeds. NewTempFileName creates files inside
 * the directory in the same exclusive way. Delete runs from the destructor and at the start of
 * Create; it empties the tree through directory descriptors and then removes it. Every number
 * comes from the RandomSource given at construction, which by default is KernelRandom.
 */
#include "shell/TempDirectory.h"

#include "shell/HostFiles.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velto {
namespace {

constexpr std::uint32_t kNameNumbers = 100000; // names carry a number below this
constexpr int kMaxAttempts = 1000;             // draws per candidate before giving up on it
constexpr int kMaxDepth = 256;                 // deeper folders are left alone

std::uint32_t KernelRandom() {
    std::uint32_t v = 0;
    // Only a full four-byte read counts; a short or failed read falls through to the clock.
    if (getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
    // Without the kernel source, mix the clock with a counter; still never the game's generator.
    static std::uint32_t counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) * 2654435761u + ++counter * 40503u +
           static_cast<std::uint32_t>(getpid());
}

// The first line of "tempdir.txt" in the folder, without its line end; none without the file.
std::optional<std::string> TempDirFileLine(const std::string& gameFolder) {
    std::ifstream in(JoinPath(gameFolder.empty() ? "." : gameFolder, "tempdir.txt"), std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return HostPath(line);
}

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX);
    // Falls back to "." when getcwd fails, for instance when the path is longer than the buffer.
    if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
    return buf.data();
}

// Empties the directory open as dirFd. The listing uses a duplicate descriptor because closedir
// closes the one that fdopendir took, while dirFd must stay open for fstatat, openat and unlinkat.
// The names are gathered first and removed only after the listing is closed.
void RemoveEntries(int dirFd, int depth) {
    const int listFd = dup(dirFd);
    if (listFd < 0) return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a file, so the link itself is
        // unlinked and its target is left alone.
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // A folder past the depth limit is left in place. Its parents then stay too, since
            // they are not empty.
            if (depth >= kMaxDepth) continue;
            const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                RemoveEntries(sub, depth + 1);
                close(sub);
            }
            // This runs even when the open failed; on a folder that still has entries it simply
            // fails.
            unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

} // namespace

TempDirectory::TempDirectory() : m_random(KernelRandom) {}
TempDirectory::TempDirectory(RandomSource random) : m_random(std::move(random)) {}
TempDirectory::~TempDirectory() {
    Delete();
}

// Example: a draw of 1234567 gives 34567.
std::uint32_t TempDirectory::Number() {
    return m_random() % kNameNumbers;
}

bool TempDirectory::Create(const std::string& gameFolder) {
    // Deleting first means a second Create drops the earlier directory and its files.
    Delete();
    std::string first;
    if (auto line = TempDirFileLine(gameFolder)) {
        first = std::move(*line);
    } else if (const char* env = std::getenv("TMPDIR"); env && *env) {
        first = env; // read whole, however long
    } else {
        first = "/tmp";
    }
    // Example: with no tempdir.txt and TMPDIR unset, the list is /tmp, /tmp and the current
    // directory. The second /tmp is skipped because it was already tried.
    std::vector<std::string> candidates{first, "/tmp", CurrentDirectory()};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].empty()) continue;
        bool tried = false;
        for (std::size_t j = 0; j < i; ++j) tried = tried || candidates[j] == candidates[i];
        if (!tried && CreateIn(candidates[i])) return true;
    }
    m_path.clear();
    m_base.clear();
    return false;
}

bool TempDirectory::CreateIn(const std::string& base) {
    // A base that CreateFolders cannot provide is skipped.
    if (!CreateFolders(base)) return false;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string path = JoinPath(base, "vl_ttt_" + std::to_string(Number()));
        if (mkdir(path.c_str(), 0700) == 0) {
            m_base = base;
            m_path = path;
            return true;
        }
        // Only a name collision draws again; any other error, such as a missing permission, gives
        // up on this base at once.
        if (errno != EEXIST) return false;
    }
    return false;
}

std::string TempDirectory::NewTempFileName(std::string_view suffix) {
    if (m_path.empty()) return {};
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // Example: with Path() /tmp/vl_ttt_42, a draw of 7 and the suffix ".wav", the file is
        // /tmp/vl_ttt_42/a7.wav.
        std::string name = m_path + "/a" + std::to_string(Number());
        name.append(suffix);
        // O_EXCL with O_NOFOLLOW refuses an existing name or link. The new file is closed empty
        // and its name is returned for the caller to write.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

void TempDirectory::Delete() {
    if (m_path.empty()) return;
    // O_NOFOLLOW keeps a link at the path from being followed. The entries are removed before
    // rmdir because rmdir removes only an empty folder.
    const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        RemoveEntries(fd, 0);
        close(fd);
        rmdir(m_path.c_str());
    }
    // The path is forgotten even when removal failed, so a later Delete does nothing.
    m_path.clear();
    m_base.clear();
}

} // namespace velto
