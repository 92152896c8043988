#pragma once

#include <string_view>

namespace velto {

// Writes a message box's text to standard error, one line per message.
void WriteMessageToStdErr(std::string_view caption, std::string_view text);

} // namespace velto
