#pragma once
// Writing characters as UTF-8, the encoding of everything that leaves the runner (window
// captions, file names, the clipboard).

#include <cstdint>
#include <string>

namespace velto {

// Appends a character's UTF-8 bytes; a value that is not a character (a surrogate, a negative
// value or one beyond U+10FFFF) appends nothing.
inline void AppendUtf8(std::string& out, std::int64_t codePoint) {
    if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) return;
    const auto c = static_cast<std::uint32_t>(codePoint);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A character's UTF-8 bytes (nothing for a value that is not a character).
inline std::string Utf8Of(std::int64_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

} // namespace velto
