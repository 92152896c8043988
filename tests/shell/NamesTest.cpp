// Names between the game and the system: the application title and 8-bit text as UTF-8.

#include "shell/CodePage.h"
#include "shell/HostFiles.h"
#include "shell/Loader.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// ApplicationTitle keeps only the last path component, splitting on either slash, and drops only
// the final extension. So "my.game.v2.exe" keeps its inner dots, and the ".." earlier in
// "/proc/self/../game" plays no part.
TEST(Names, ApplicationTitleIsTheFileNameWithoutFolderAndExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/games/space.exe", "space"},    {"C:\\games\\space.exe", "space"}, {"space", "space"},
        {"my.game.v2.exe", "my.game.v2"}, {"/proc/self/../game", "game"},
    };
    // Streaming the path into the expectation labels any failure with the input that caused it.
    for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitle(path), title) << path;
}

// In code page 1252, 0xE9 becomes U+00E9 and 0x80 becomes the euro sign. Code page 932 reads two
// bytes as one character. An unknown code page maps each byte to the code point of the same value.
TEST(Names, CodePageTextBecomesUtf8) {
    struct Case {
        std::string bytes;
        int codepage;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain", 1252, "plain"},
        {"caf\xE9 \x80", 1252, "caf\u00e9 \u20ac"},
        {"\x81\x8D", 1252, "\u0081\u008d"}, // the holes of 1252 keep their numbers
        {"\xCF\xF0\xE8", 1251, "\u041f\u0440\u0438"},
        {"\x82\xA0", 932, "\u3042"},
        {"\x82", 932, "\u0082"},   // a sequence cut short
        {"\xE9", 99999, "\u00e9"}, // unknown code page: byte for byte
    };
    // Each case is labelled with its input bytes, so a failure shows which conversion went wrong.
    for (const Case& c : cases) EXPECT_EQ(CodePageToUtf8(c.bytes, c.codepage), c.utf8) << c.bytes;
}

// CodePageCharacters gives a table indexed by byte value. It agrees with CodePageToUtf8 on single
// bytes, including the 1252 holes and the unknown page.
TEST(Names, CodePageCharactersForFonts) {
    const auto w1252 = CodePageCharacters(1252);
    EXPECT_EQ(w1252['A'], U'A');
    EXPECT_EQ(w1252[0x80], U'\u20ac');
    EXPECT_EQ(w1252[0xE9], U'\u00e9');
    EXPECT_EQ(w1252[0x81], U'\u0081');
    const auto w1251 = CodePageCharacters(1251);
    EXPECT_EQ(w1251[0xCF], U'\u041f');
    EXPECT_EQ(CodePageCharacters(932)[0x82], U'\u0082'); // a lead byte alone
    EXPECT_EQ(CodePageCharacters(99999)[0xE9], U'\u00e9');
}

// ContainedRelativePath turns backslashes into slashes and drops "." and empty components. It
// gives nullopt for a path that climbs above its start, is absolute, has a drive letter (with or
// without a separator), is empty or only ".", or holds a NUL. The NUL case is built with an
// explicit length of 3 so the literal does not end at the NUL.
TEST(Names, ContainedRelativePaths) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"a.txt", "a.txt"},
        {"sub\\dir\\a.txt", "sub/dir/a.txt"},
        {"./x//y", "x/y"},
        {"..", std::nullopt},
        {"a\\..\\..\\b", std::nullopt},
        {"/etc/x", std::nullopt},
        {"C:x", std::nullopt},
        {"c:\\x", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ContainedRelativePath(name), expected) << name;
}

} // namespace
} // namespace velto
