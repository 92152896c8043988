#include "shell/CodePage.h"

#include "common/Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace velto {
namespace {

void AppendLatin1(std::string& out, unsigned char c) {
    AppendUtf8(out, c);
}

} // namespace

std::string CodePageToUtf8(std::string_view bytes, int codepage) {
    std::string out;
    out.reserve(bytes.size());
    const std::string from = "CP" + std::to_string(codepage);
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : bytes) AppendLatin1(out, static_cast<unsigned char>(c));
        return out;
    }
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An undefined or incomplete sequence: take its first byte as it is.
            AppendLatin1(out, static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string Utf8ToCodePage(std::string_view text, int codepage) {
    std::string out;
    out.reserve(text.size());
    const std::string to = "CP" + std::to_string(codepage);
    iconv_t cd = iconv_open(to.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the code page lacks, or bytes that are not UTF-8: one '?' for the
            // character (its continuation bytes are skipped with it).
            out.push_back('?');
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    return out;
}

std::array<char32_t, 256> CodePageCharacters(int codepage) {
    std::array<char32_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = CodePageToUtf8(std::string(1, static_cast<char>(b)), codepage);
        const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
        char32_t c = static_cast<char32_t>(b);
        // One character of one to three UTF-8 bytes (a single byte never maps beyond U+FFFF).
        if (utf8.size() == 1) {
            c = u[0];
        } else if (utf8.size() == 2) {
            c = static_cast<char32_t>((u[0] & 0x1F) << 6 | (u[1] & 0x3F));
        } else if (utf8.size() == 3) {
            c = static_cast<char32_t>((u[0] & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F));
        }
        table[static_cast<std::size_t>(b)] = c;
    }
    return table;
}

} // namespace velto
