/*
 * Starts child processes with posix_spawn, passing the caller's arguments as separate argv entries
 * along with the current environment. Every start first collects finished children. StartProgram
 * then either returns at once, leaving the child to be collected by a later start, or polls until
 * the child ends.
 */
#include "shell/HostProcess.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velto {
namespace {

// Programs that were not waited for are collected whenever another one starts, so they do not
// stay behind as zombies while the game runs.
void ReapFinishedChildren() {
    // waitpid(-1, ..., WNOHANG) collects any ended child without blocking, and returns 0 once only
    // running children remain.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool Spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath, pid_t& pid) {
    // The strings are copied because argv needs non-const char*. argv[0] is the program as passed,
    // so it is "./name" when the name was prefixed.
    std::vector<std::string> owned;
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    return rc == 0;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args, bool wait,
                  const std::function<void()>& whileWaiting) {
    ReapFinishedChildren();
    if (program.empty()) return false;
    pid_t pid = 0;
    bool started = false;
    if (program.find('/') != std::string::npos) {
        started = Spawn(program, args, false, pid);
    } else if (IsExecutableFile(program)) {
        started = Spawn("./" + program, args, false, pid);
    } else {
        started = Spawn(program, args, true, pid);
    }
    if (!started) return false;
    if (!wait) return true;
    while (true) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // Any error other than EINTR also ends the wait. This includes the child having been
        // collected already, for example when whileWaiting starts another program and that start's
        // reaping takes this child.
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (whileWaiting) whileWaiting();
        usleep(50000);
    }
    return true;
}

bool OpenWithDesktop(const std::string& target, const std::vector<std::string>& args) {
    if (target.empty()) return false;
    if (IsExecutableFile(target)) return StartProgram(target, args, false);
    return OpenDocument(target);
}

bool OpenDocument(const std::string& target) {
    if (target.empty() || target.front() == '-') return false;
    ReapFinishedChildren();
    pid_t pid = 0;
    // The opener is found on the search path and is not waited for; a later start collects it.
    return Spawn("xdg-open", {target}, true, pid);
}

} // namespace velto
