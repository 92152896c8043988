/*
 * Stateless text helpers for message boxes and menus: value formatting, line splitting, caption
 * accelerators and integer parsing.
 */
#include "shell/windows/MessageBoxText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velto {

std::string MessageValueText(const Value& value) {
    if (value.IsString()) return std::string(value.StringPart());
    const double x = value.RealPart();
    if (x == 0) return "0";
    // Large enough for "%.0f" of the largest finite double, which has over 300 digits; infinities
    // and NaN take the "%.2f" branch.
    char buf[400];
    if (std::isfinite(x) && std::trunc(x) == x)
        std::snprintf(buf, sizeof buf, "%.0f", x);
    else
        std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

std::vector<std::string> MessageLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only a backslash before # escapes; a lone backslash stays. Example: "a#b\#c" gives "a"
        // and "b#c", and an empty text gives one empty line.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            lines.back() += '#';
            ++i;
        } else if (c == '#' || c == '\n') {
            lines.emplace_back();
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Example: "Save &As" gives "Save As", accelerator 'A' and underline 5; "&&x" gives "&x" and no
// accelerator. A later "&b" still loses its & without becoming the accelerator, and a trailing &
// is kept.
ButtonCaption ParseCaption(std::string_view caption) {
    ButtonCaption out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&' || i + 1 >= caption.size()) {
            out.text += caption[i];
            continue;
        }
        ++i;
        if (caption[i] != '&' && out.accelerator == 0) {
            out.accelerator = caption[i];
            out.underline = static_cast<int>(out.text.size());
        }
        out.text += caption[i];
    }
    return out;
}

bool MatchesAccelerator(char accelerator, char typed) {
    if (accelerator == 0) return false;
    const auto a = static_cast<unsigned char>(accelerator), t = static_cast<unsigned char>(typed);
    return a == t || (std::isalpha(a) && std::tolower(a) == std::tolower(t));
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Digits build up in 64 bits and stop just past 2^31, so long inputs cannot overflow. That
    // bound lets "-2147483648" through, while "2147483648" fails after the sign is applied.
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

} // namespace velto
