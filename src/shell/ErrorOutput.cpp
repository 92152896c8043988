#include "shell/ErrorOutput.h"
#include "shell/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

// Opens the log for writing without following a link at its name. An existing file is opened
// as it is; a missing one is created exclusively, so nothing planted between the two attempts
// gets written through. Non-blocking, so a FIFO under that name cannot stall the game.
int OpenLog(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = open(path.c_str(), kFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::string ErrorOutput::WindowLines(std::string_view message) {
    std::string lines;
    lines.reserve(message.size() + 1);
    for (char c : message) {
        if (c == '\n') continue;
        lines.push_back(c == '\r' ? '\n' : c);
    }
    lines.push_back('\n');
    return lines;
}

ErrorPresenter::Choice ErrorOutput::ShowErrorWindow(std::string_view message, bool canIgnore) {
    const std::string lines = WindowLines(message);
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
    return canIgnore ? Choice::Ignore : Choice::Abort;
}

void ErrorOutput::AppendToLog(std::string_view message, bool truncate) {
    const int fd = OpenLog(m_logPath);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const bool ready = truncate ? ftruncate(fd, 0) == 0 : lseek(fd, 0, SEEK_END) >= 0;
        if (ready) {
            std::string record(message);
            record.append("\r\n\r\n\r\n");
            WriteAll(fd, record);
        }
    }
    close(fd);
}

} // namespace velto
