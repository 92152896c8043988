/*
 * Joins the caption, when present, and the text into one line, written to standard error in one
 * call and flushed at once.
 */
#include "platform/StdErr.h"

#include <cstdio>
#include <string>

namespace velto {

void WriteMessageToStdErr(std::string_view caption, std::string_view text) {
    std::string line;
    if (!caption.empty()) {
        line.append(caption);
        line.append(": ");
    }
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace velto
