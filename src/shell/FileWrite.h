#pragma once
// Writing whole files safely.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace velto {

// Writes all of text to fd, going on after partial writes and interrupted calls.
bool WriteAll(int fd, std::string_view text);

// Replaces the file at path with text: written to a new file beside it, then renamed over
// it, so a crash or a full disk never leaves a half-written file. The file gets mode.
bool ReplaceFile(const std::string& path, std::string_view text, mode_t mode);

} // namespace velto
