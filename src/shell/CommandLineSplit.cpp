/*
 * Splits a command string into arguments in one left-to-right scan, where quoted tracks whether
 * blanks currently belong to the argument.
 */
#include "shell/CommandLineSplit.h"

namespace velto {

std::vector<std::string> SplitWindowsArguments(std::string_view text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (true) {
        while (i < n && blank(text[i])) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !blank(text[i]))) {
            if (text[i] == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                // Only backslashes before a quote are halved. Three backslashes and a quote give
                // one backslash and a literal quote; two give one backslash and leave the quote to
                // toggle quoting.
                if (i < n && text[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (text[i] == '"') {
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(text[i++]);
            }
        }
        // An argument is pushed even when empty, so "" on its own yields one empty argument.
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace velto
