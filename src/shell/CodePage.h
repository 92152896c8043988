#pragma once
// Game text is bytes in a Windows code page; at the boundary to the system it becomes UTF-8.

#include <array>
#include <string>
#include <string_view>

namespace velto {

// Converts bytes of the code page (1252, 1251, 932, ...) to UTF-8. A byte the code page
// leaves undefined, or an unknown code page, maps byte for byte to U+0000..U+00FF, as Windows
// maps the holes of code page 1252 to the control characters of the same number.
std::string CodePageToUtf8(std::string_view bytes, int codepage = 1252);

// Converts UTF-8 text to the code page; a character the code page lacks, or a byte that is
// not UTF-8, becomes '?'.
std::string Utf8ToCodePage(std::string_view text, int codepage = 1252);

// The Unicode character of every byte of the code page, for rendering system fonts. Bytes
// that are no character on their own (lead bytes of multi-byte code pages, holes) map to
// the character of the same number.
std::array<char32_t, 256> CodePageCharacters(int codepage = 1252);

} // namespace velto
