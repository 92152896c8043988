// Included files, programs, parameters and the environment, as games reach them.

#include "FileFunctionFixture.h"

#include "platform/Platform.h"
#include "shell/CommandLineSplit.h"
#include "shell/ShellServices.h"

#include <cstdlib>
#include <fstream>

namespace velto::test {
namespace {

// SplitWindowsArguments splits on spaces and tabs. A quote may open in the middle of a word.
// Backslash-quote gives a literal quote. Two backslashes before a quote give one backslash, and
// the quote still toggles. Backslashes before anything else stay as they are. A doubled quote
// inside quotes gives one quote, and an unclosed quote runs to the end.
TEST(CommandLineSplit, WindowsRules) {
    using Args = std::vector<std::string>;
    const struct {
        const char* text;
        Args args;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("two words" x)", {"two words", "x"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"(\"quoted\")", {R"("quoted")"}},
        {R"(x\\"y z")", {R"(x\y z)"}},
        {R"(c:\dir\file)", {R"(c:\dir\file)"}},
        {R"("a ""b"" c")", {R"(a "b" c)"}},
        {R"("unterminated)", {"unterminated"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitWindowsArguments(c.text), c.args) << c.text;
}

// The fixture adds a shell and an included-file list to the file-function fixture.
class ProgramFunctionTest : public FileFunctionFixture {
protected:
    // Members initialise in declaration order, so platform exists before shell is built over it.
    // The included files, temporary directory and engine services are wired here, before any Call,
    // so the game functions reach this fixture's state.
    ProgramFunctionTest() : shell(*platform, 1252) {
        shell.includedFiles = &files;
        shell.tempDirectory = dir.Path();
        engine.services = &shell;
    }
    // A file counts as existing when it can be opened for reading.
    static bool Exists(const std::string& name) { return std::ifstream(name).good(); }

    std::unique_ptr<Platform> platform = CreateNullPlatform();
    ShellServices shell;
    CIncludedFileList files;
};

TEST_F(ProgramFunctionTest, ProgramsGetTheirArgumentsWithoutAShell) {
    // The argument text is split by the Windows rules and handed straight to the program. The
    // quoted "x; touch y" arrives as one file name, so the semicolon never starts a second command
    // and no "y" appears.
    Call("execute_program", {S("touch"), S("\"x; touch y\" plain"), 1});
    EXPECT_TRUE(Exists("x; touch y"));
    EXPECT_TRUE(Exists("plain"));
    EXPECT_FALSE(Exists("y"));
    EXPECT_TRUE(Errors().empty());

    // A program that cannot be started adds one error that names it.
    Call("execute_program", {S("no-such-program-here"), S(""), 1});
    EXPECT_EQ(Errors(), Messages{"Cannot execute no-such-program-here"});

    // In secure mode both execute_program and execute_shell refuse before running anything. Each
    // adds the same message, and no file is made.
    shell.secureMode = true;
    Call("execute_program", {S("touch"), S("z"), 1});
    Call("execute_shell", {S("touch"), S("z")});
    EXPECT_FALSE(Exists("z"));
    EXPECT_EQ(Errors(), (Messages{"In Secure mode you cannot execute program touch",
                                  "In Secure mode you cannot execute program touch"}));
}

TEST_F(ProgramFunctionTest, ParametersAndEnvironment) {
    // parameter_count leaves out entry 0, the program path, so three entries give 2. Parameters
    // are held as UTF-8 and returned in the shell's code page 1252. The two bytes C3 A9 of "é"
    // therefore come back as the single byte E9. Indices outside 0..2 give "".
    shell.parameters = {"/games/space.exe", "-level", "caf\xC3\xA9"};
    EXPECT_EQ(Real("parameter_count"), 2);
    EXPECT_EQ(Text("parameter_string", {0}), "/games/space.exe");
    EXPECT_EQ(Text("parameter_string", {2}), "caf\xE9"); // in the game's code page
    EXPECT_EQ(Text("parameter_string", {3}), "");
    EXPECT_EQ(Text("parameter_string", {-1}), "");

    // setenv overwrites any earlier value. An unset name and an empty name both read as "".
    setenv("VELTO_TEST_VALUE", "here", 1);
    EXPECT_EQ(Text("environment_get_variable", {S("VELTO_TEST_VALUE")}), "here");
    EXPECT_EQ(Text("environment_get_variable", {S("VELTO_NO_SUCH_VALUE")}), "");
    EXPECT_EQ(Text("environment_get_variable", {S("")}), "");
}

TEST_F(ProgramFunctionTest, IncludedFiles) {
    // A held file with data in memory is the source that the export and discard calls work on.
    auto file = std::make_unique<CDataFile>();
    file->name = "notes.txt";
    file->held = true;
    file->hasData = true;
    file->data = {'h', 'i'};
    file->exportKind = 0;
    files.push_back(std::move(file));

    // Exporting to a location writes the copy under the given name. Each of the three calls on a
    // name not in the list only adds an error.
    Call("export_include_file_location", {S("notes.txt"), S("copy.txt")});
    EXPECT_TRUE(Exists("copy.txt"));
    Call("export_include_file", {S("missing.txt")});
    Call("export_include_file_location", {S("missing.txt"), S("x.txt")});
    Call("discard_include_file", {S("missing.txt")});
    EXPECT_EQ(Errors(), (Messages{"Trying to export non-existing file.", "Trying to export non-existing file.",
                                  "Trying to discard non-existing file."}));

    // In secure mode exporting to a chosen location is refused with its own message, and nothing
    // is written.
    shell.secureMode = true;
    Call("export_include_file_location", {S("notes.txt"), S("other.txt")});
    EXPECT_FALSE(Exists("other.txt"));
    EXPECT_EQ(Errors(), Messages{"In secure mode you cannot export a file to a location."});

    // Discarding frees the held bytes, but the entry stays in the list, so files[0] is still
    // valid.
    Call("discard_include_file", {S("notes.txt")});
    EXPECT_TRUE(files[0]->data.empty());
}

} // namespace
} // namespace velto::test
