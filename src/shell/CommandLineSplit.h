#pragma once
// Splits an argument string the way Windows programs split their command line, so that games
// that pass "-x \"two words\"" to execute_program reach the program with the same arguments.

#include <string>
#include <string_view>
#include <vector>

namespace velto {

// Whitespace separates arguments; double quotes group; 2n backslashes before a quote give n
// backslashes and the quote groups, 2n+1 give n backslashes and a literal quote; two quotes in
// a quoted part give a literal quote; other backslashes are literal.
std::vector<std::string> SplitWindowsArguments(std::string_view text);

} // namespace velto
