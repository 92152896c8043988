/*
 * Tests the ini functions through the file-function fixture, which calls them by name and collects
 * their messages. The number reader and writer are checked directly. An open file is then read,
 * written and deleted from, comparing its whole text after each step. Further tests check that
 * names able to add lines are refused, that each function reports a message when no file is open
 * or the path leaves the folder, and that damaged files never stop a read, write and read-back.
 */
#include "FileFunctionFixture.h"

#include "shell/FileMessages.h"
#include "shell/IniFile.h"

#include <cmath>

namespace velto::test {
namespace {

namespace fs = std::filesystem;
using velto::testing::ReadFile;
using velto::testing::WriteFile;

class IniFunctionTest : public FileFunctionFixture {};

// The reader takes the longest number it can from the start and stops at the first character it
// cannot use. So "2.5.7" gives 2.5, "1.5e1.2" gives 15 and " 7" gives 0. A comma counts as the
// decimal point. As the cases show, a minus flips the sign wherever it stands, so "--3" gives 3
// and "3-" gives -3, while a plus ends the number, so "1e+5" gives 1.
TEST(IniNumberTest, ReaderAndWriter) {
    struct Case {
        const char* text;
        double value;
    };
    const Case read[] = {
        {"2.5", 2.5},   {"2,5", 2.5},   {"-2.5", -2.5},  {"1E3", 1000}, {"1e-2", 0.01},
        {"2.5.7", 2.5}, {"1e2e3", 100}, {"1.5e1.2", 15}, {"12abc", 12}, {"", 0},
        {"--3", 3},     {"3-", -3},     {"1e+5", 1},     {" 7", 0},
    };
    for (const Case& c : read) EXPECT_DOUBLE_EQ(ReadIniNumber(c.text), c.value) << c.text;

    // Ordinary values are written as plain decimals. Large and small ones use an "E" form with at
    // least two exponent digits ("1E-07"), and 15 significant digits survive. Each written text
    // must read back to the same value.
    const Case written[] = {{"2.5", 2.5},
                            {"-0.1", -0.1},
                            {"1E20", 1e20},
                            {"1E-07", 1e-7},
                            {"123456789012345", 123456789012345.0}};
    for (const Case& c : written) {
        EXPECT_EQ(WriteIniNumber(c.value), c.text);
        EXPECT_DOUBLE_EQ(ReadIniNumber(WriteIniNumber(c.value)), c.value) << c.text;
    }
}

TEST_F(IniFunctionTest, WritesReadsAndDeletes) {
    WriteFile(dir / "game.ini", "; kept comment\n[Player]\nName = Ann\n\n[Other]\nx=1\n");
    // "GAME.INI" opens game.ini, so the file name is matched without regard to case.
    Call("ini_open", {S("GAME.INI")});
    // Sections and keys also match in any case, and the spaces around "=" are dropped. A missing
    // key returns the default passed in.
    EXPECT_EQ(Text("ini_read_string", {S("player"), S("NAME"), S("none")}), "Ann");
    EXPECT_EQ(Text("ini_read_string", {S("player"), S("age"), S("none")}), "none");
    EXPECT_EQ(Real("ini_read_real", {S("other"), S("x"), 5.0}), 1);
    EXPECT_EQ(Real("ini_read_real", {S("other"), S("y"), 2.25}), 2.25);
    Call("ini_write_real", {S("Player"), S("Score"), 12.5});
    Call("ini_write_string", {S("New"), S("k"), S("v")});
    // Rewriting an existing key replaces its line with the new spelling and no spaces ("Name =
    // Ann" becomes "name=Bo"). A new key goes at the end of its section, before the blank line. A
    // new section is added at the end after a blank line. The comment stays, and every line ends
    // in CR LF.
    Call("ini_write_string", {S("player"), S("name"), S("Bo")});
    EXPECT_EQ(
        ReadFile(dir / "game.ini"),
        "; kept comment\r\n[Player]\r\nname=Bo\r\nScore=12.5\r\n\r\n[Other]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(Real("ini_key_exists", {S("PLAYER"), S("score")}), 1);
    EXPECT_EQ(Real("ini_section_exists", {S("new")}), 1);
    // Deleting a key removes its line. Deleting a section removes its header, its keys and the
    // blank line after them.
    Call("ini_key_delete", {S("player"), S("score")});
    Call("ini_section_delete", {S("other")});
    EXPECT_EQ(Real("ini_key_exists", {S("player"), S("score")}), 0);
    EXPECT_EQ(Real("ini_section_exists", {S("other")}), 0);
    EXPECT_EQ(ReadFile(dir / "game.ini"), "; kept comment\r\n[Player]\r\nname=Bo\r\n\r\n[New]\r\nk=v\r\n");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(Errors().empty());
}

// A section or key name holding a bracket, a line break or "=" is refused with one kIniBadName
// message per call. Line breaks inside a value become spaces, one for each character ("\r\n" gives
// two), so the value cannot start a section.
TEST_F(IniFunctionTest, NamesThatWouldAddLinesAreRefusedAndValuesStayOneLine) {
    Call("ini_open", {S("s.ini")});
    Call("ini_write_string", {S("a]\r\n[b"), S("k"), S("v")});
    Call("ini_write_string", {S("a"), S("k=x"), S("v")});
    Call("ini_write_real", {S("a"), S("k\n"), 1.0});
    EXPECT_EQ(Errors(), Messages(3, std::string(msg::kIniBadName)));
    Call("ini_write_string", {S("a"), S("name"), S("x\r\n[admin]\nrights=1")});
    EXPECT_EQ(ReadFile(dir / "s.ini"), "[a]\r\nname=x  [admin] rights=1\r\n");
    EXPECT_EQ(Real("ini_section_exists", {S("admin")}), 0);
}

TEST_F(IniFunctionTest, MessagesWithoutAFileAndForPaths) {
    struct Case {
        const char* function;
        std::string_view message;
    };
    const Case cases[] = {
        {"ini_read_string", msg::kIniReadUndefined},   {"ini_read_real", msg::kIniReadUndefined},
        {"ini_key_exists", msg::kIniReadUndefined},    {"ini_section_exists", msg::kIniReadUndefined},
        {"ini_write_string", msg::kIniWriteUndefined}, {"ini_write_real", msg::kIniWriteUndefined},
        {"ini_key_delete", msg::kIniChangeUndefined},  {"ini_section_delete", msg::kIniChangeUndefined},
    };
    // Before any ini_open, each function reports the message for its kind: reading, writing or
    // changing.
    for (const Case& c : cases) {
        CallWith(c.function, {S("s"), S("k"), S("v")});
        EXPECT_EQ(Errors(), Messages{std::string(c.message)}) << c.function;
    }
    // Names with a folder separator, a drive prefix, or no name at all are refused, and no folder
    // is created for them.
    for (const char* name : {"sub/x.ini", "sub\\x.ini", "C:x.ini", ""}) {
        Call("ini_open", {S(name)});
        EXPECT_EQ(Errors(), Messages{std::string(msg::kIniNotInProgramDirectory)}) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "sub"));
}

TEST_F(IniFunctionTest, DamagedFilesNeverCrash) {
    // Explicit lengths keep the embedded zero bytes. Each round must still write and read back
    // "v", and ini_close ends it before the next text.
    const std::string damaged[] = {
        std::string("[unclosed\n=novalue\n]\n[]\n=\n[x]\nk", 26),
        std::string("\0\0[\0]\r\r\n\n=k=v", 14),
        std::string(100000, '['),
    };
    for (const std::string& text : damaged) {
        WriteFile(dir / "d.ini", text);
        Call("ini_open", {S("d.ini")});
        Text("ini_read_string", {S(""), S(""), S("")});
        Real("ini_read_real", {S("x"), S("k"), 0.0});
        Call("ini_write_string", {S("x"), S("k"), S("v")});
        EXPECT_EQ(Text("ini_read_string", {S("x"), S("k"), S("")}), "v");
        Call("ini_section_delete", {S("")});
        Call("ini_close");
    }
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace velto::test
