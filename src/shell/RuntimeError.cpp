/*
 * Sends each run-time error report to one process-wide handler, or, when that handler is empty, to
 * standard error as one line.
 */
#include "shell/RuntimeError.h"

#include <cstdio>
#include <string>
#include <utility>

namespace velto {
namespace {
RuntimeErrorHandler& Handler() {
    static RuntimeErrorHandler handler;
    return handler;
}
} // namespace

void SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
    Handler() = std::move(handler);
}

void ReportRuntimeError(std::string_view message, bool fatal) {
    if (Handler()) {
        Handler()(message, fatal);
        return;
    }
    // The message and its newline go out in a single write and are flushed at once.
    std::string line(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace velto
