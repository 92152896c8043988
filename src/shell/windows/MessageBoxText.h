#pragma once
// The texts of message boxes: how a value is shown, how a text is cut into lines, the
// accelerator letters of button captions, and how an input box's answer is read as a number.

#include "script/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// A string as it is; a real as an integer when it has no fraction, else with exactly two
// decimals (2.5 shows "2.50"; minus zero shows "0").
std::string MessageValueText(const Value& value);

// The lines of a message: `#` starts a new line and `\#` stands for `#`; carriage returns,
// line feeds and the pair of both also end a line.
std::vector<std::string> MessageLines(std::string_view text);

// Each line wrapped at spaces so that it fits width pixels as measured; a word wider than
// the width keeps a line of its own. Empty lines stay.
template <class Measure>
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width, Measure&& measure);

// The caption as shown (the first `&` that marks a letter is dropped; `&&` shows one `&`)
// and its accelerator: the character after that `&`, or 0 when there is none.
struct ButtonCaption {
    std::string text;
    char accelerator = 0;
    int underline = -1; // the accelerator's position in text
};
ButtonCaption ParseCaption(std::string_view caption);
// Whether a typed character chooses the accelerator (letters compared without case).
bool MatchesAccelerator(char accelerator, char typed);

// An input box's text as a 32-bit integer: blanks around it are ignored, then an optional
// sign and one or more decimal digits; anything else, or a number outside the 32-bit range,
// gives nothing.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// ---- template ----
template <class Measure>
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width, Measure&& measure) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string current;
        std::size_t start = 0;
        bool any = false;
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            const std::string joined = any ? current + " " + word : word;
            if (any && measure(joined) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = joined;
            }
            any = true;
            start = end + 1;
        }
        out.push_back(current);
    }
    return out;
}

} // namespace velto
