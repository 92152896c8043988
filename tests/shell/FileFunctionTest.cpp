/*
 * Checks the shell's file functions as games call them: the text number format, binary and text
 * files held in numbered slots, the single file in slot 0, Windows-style names on a case-sensitive
 * file system, secure mode, renaming and copying, finding, name parts and disk space. The two
 * number tests call the writer and reader directly; every other test goes through the fixture in
 * its own scratch directory and reads the reported messages with Errors(), which also clears them.
 */
#include "FileFunctionFixture.h"

#include "shell/FileMessages.h"

#include <cmath>
#include <sys/stat.h>

namespace velto::test {
namespace {

namespace fs = std::filesystem;
using velto::testing::ReadFile;
using velto::testing::WriteFile;

class FileFunctionTest : public FileFunctionFixture {};

// Whole numbers get a leading space and no decimals. Others are first rounded to fifteen
// significant digits and then cut, not rounded, to six decimals: 1.23456789 gives 1.234567, and
// 2.3, held as 2.2999..., becomes 2.30000000000000 before the cut. 0.0000004 cuts to 0 and is
// written as a whole number; 1e15 and -1e300 use the exponent form.
TEST(TextNumberTest, WriterCutsSixDecimalsAfterFifteenDigits) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {3, " 3"},
        {2.5, " 2.500000"},
        {-2.5, " -2.500000"},
        {0.1, " 0.100000"},
        {1.23456789, " 1.234567"},
        {2.3, " 2.300000"}, // not 2.299999: fifteen digits first
        {0.0000004, " 0"},
        {123456789012345.0, " 123456789012345"},
        {1e15, " 1e+15"},
        {-1e300, " -1e+300"},
        {INFINITY, " inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteTextNumber(c.x), c.text) << c.x;
}

// Leading blanks are skipped, a comma counts as a decimal point, and "1.2.5" reads as 1.205.
// Reading stops one past the character that ends the number ("12 34" ends at 3, "\t 7x9" at 4),
// but stops on a line end, as in " -2.5\r\nx", which ends at 5. An empty text gives 0 at 0.
TEST(TextNumberTest, ReaderFollowsTheCharacterRules) {
    struct Case {
        const char* text;
        double value;
        std::size_t end; // where reading stops
    };
    const Case cases[] = {
        {" 2.500000", 2.5, 9}, {" -2.5\r\nx", -2.5, 5}, {"0-5", -5, 3}, {"5-3", 5, 2}, {"1,5", 1.5, 3},
        {"1.2.5", 1.205, 5},   {"\t 7x9", 7, 4},        {"", 0, 0},     {"--4", 4, 3}, {"12 34", 12, 3},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        EXPECT_DOUBLE_EQ(ReadTextNumber(c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
}

// Mode 2 allows both writing and reading. Bytes keep their low eight bits, so 263 is stored as 7
// and -1 as 255. After seeking to 1, three reads give the last three bytes, and a fourth past the
// end gives 0 and reports kErrorReadingByte.
TEST_F(FileFunctionTest, BinaryFileRoundTrip) {
    const double id = Real("file_bin_open", {S("data.bin"), 2.0});
    EXPECT_EQ(id, 1);
    for (double b : {1.0, 255.0, 256.0 + 7, -1.0}) Call("file_bin_write_byte", {id, b});
    EXPECT_EQ(Real("file_bin_size", {id}), 4);
    EXPECT_EQ(Real("file_bin_position", {id}), 4);
    Call("file_bin_seek", {id, 1.0});
    EXPECT_EQ(Real("file_bin_read_byte", {id}), 255);
    EXPECT_EQ(Real("file_bin_read_byte", {id}), 7);
    EXPECT_EQ(Real("file_bin_read_byte", {id}), 255);
    EXPECT_EQ(Real("file_bin_read_byte", {id}), 0);
    EXPECT_EQ(Errors(), Messages{std::string(msg::kErrorReadingByte)});
    Call("file_bin_close", {id});
    EXPECT_EQ(ReadFile(dir / "data.bin"), std::string("\x01\xFF\x07\xFF", 4));

    // Reopening for writing keeps the contents; rewrite empties.
    const double again = Real("file_bin_open", {S("data.bin"), 1.0});
    // Mode 1 writes from the start without truncating, so 'A' replaces only the first byte.
    Call("file_bin_write_byte", {again, 65.0});
    Call("file_bin_close", {again});
    EXPECT_EQ(ReadFile(dir / "data.bin"), std::string("A\xFF\x07\xFF", 4));
    const double third = Real("file_bin_open", {S("data.bin"), 1.0});
    // file_bin_rewrite cuts an open file to zero bytes.
    Call("file_bin_rewrite", {third});
    EXPECT_EQ(Real("file_bin_size", {third}), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FileFunctionTest, BinaryReadOfMissingFileFailsAndCreatesNothing) {
    // Mode 0 only reads, so a missing file gives -1 with an error and nothing is created.
    EXPECT_EQ(Real("file_bin_open", {S("missing.bin"), 0.0}), -1);
    EXPECT_EQ(Errors(), Messages{std::string(msg::kErrorOpeningBinary)});
    EXPECT_FALSE(fs::exists(dir / "missing.bin"));
}

TEST_F(FileFunctionTest, InvalidIdsReportTheirMessages) {
    struct Case {
        const char* function;
        std::string_view message;
    };
    const Case cases[] = {
        {"file_bin_rewrite", msg::kRewriteUnopened},
        {"file_bin_close", msg::kCloseUnopened},
        {"file_bin_seek", msg::kFileNotOpened},
        {"file_bin_size", msg::kFileNotOpened},
        {"file_bin_position", msg::kFileNotOpened},
        {"file_bin_read_byte", msg::kFileNotOpened},
        {"file_bin_write_byte", msg::kFileNotOpened},
        {"file_text_eof", msg::kNotOpenedForReading},
        {"file_text_eoln", msg::kNotOpenedForReading},
        {"file_text_read_string", msg::kNotOpenedForReading},
        {"file_text_readln", msg::kNotOpenedForReading},
        {"file_text_write_string", msg::kNotOpenedForWriting},
        {"file_text_writeln", msg::kNotOpenedForWriting},
        {"file_text_close", msg::kCloseUnexistingText},
    };
    // Each function is tried with 0 and 33, outside the slots 1 to 32, and with 5, a valid slot
    // left closed. The extra 1.0 fills the second argument of the functions that take one.
    for (const Case& c : cases) {
        for (double id : {0.0, 33.0, 5.0}) {
            Call(c.function, {id, 1.0});
            const Messages got = Errors();
            // An id in 1..32 whose slot is closed is ignored by file_text_close.
            if (c.message == msg::kCloseUnexistingText && id == 5.0)
                EXPECT_TRUE(got.empty());
            else
                EXPECT_EQ(got, Messages{std::string(c.message)}) << c.function << " " << id;
        }
    }
    // The single-file functions.
    Call("file_read_string");
    Call("file_eof");
    Call("file_write_real", {1.0});
    EXPECT_EQ(Errors(),
              (Messages{std::string(msg::kNotOpenedForReadingShort), std::string(msg::kNotOpenedForReading),
                        std::string(msg::kNotOpenedForWriting)}));
}

// For each kind of file the 33rd open fails with kTooManyFiles. Closing 7 and then 3 makes the
// next open take 3, the lowest free slot. CloseAllGameFiles empties the table before the other
// kind is tried.
TEST_F(FileFunctionTest, ThirtyThreeFilesExceedTheTableAndFreedSlotsAreReused) {
    for (const char* open : {"file_bin_open", "file_text_open_write"}) {
        std::vector<double> ids;
        for (int i = 1; i <= 32; ++i) ids.push_back(Real(open, {S("f" + std::to_string(i)), 1.0}));
        EXPECT_EQ(ids.front(), 1);
        EXPECT_EQ(ids.back(), 32);
        EXPECT_EQ(Real(open, {S("f33"), 1.0}), -1);
        EXPECT_EQ(Errors(), Messages{std::string(msg::kTooManyFiles)});
        const char* close = open == std::string_view("file_bin_open") ? "file_bin_close" : "file_text_close";
        Call(close, {7.0});
        Call(close, {3.0});
        EXPECT_EQ(Real(open, {S("again"), 1.0}), 3);
        CloseAllGameFiles();
    }
}

TEST_F(FileFunctionTest, TextFileRoundTripWithLineEnds) {
    const double out = Real("file_text_open_write", {S("notes.txt")});
    Call("file_text_write_string", {out, S("hello")});
    // Strings are written as given and numbers with the writer's leading space, so "hello" and
    // 1.23456789 give "hello 1.234567"; writeln adds "\r\n".
    Call("file_text_write_real", {out, 1.23456789});
    Call("file_text_writeln", {out});
    Call("file_text_write_real", {out, -2.0});
    Call("file_text_close", {out});
    EXPECT_EQ(ReadFile(dir / "notes.txt"), "hello 1.234567\r\n -2");

    const double app = Real("file_text_open_append", {S("notes.txt")});
    Call("file_text_writeln", {app});
    Call("file_text_write_string", {app, S("end")});
    Call("file_text_close", {app});

    // file_text_read_string reads up to the line end without passing it, so eoln is 1 until readln
    // moves to the next line. eof is 0 before the last line and 1 once it has been read.
    const double in = Real("file_text_open_read", {S("notes.txt")});
    EXPECT_EQ(Text("file_text_read_string", {in}), "hello 1.234567");
    EXPECT_EQ(Real("file_text_eoln", {in}), 1);
    Call("file_text_readln", {in});
    EXPECT_EQ(Real("file_text_read_real", {in}), -2);
    EXPECT_EQ(Real("file_text_eoln", {in}), 1);
    Call("file_text_readln", {in});
    EXPECT_EQ(Real("file_text_eof", {in}), 0);
    EXPECT_EQ(Text("file_text_read_string", {in}), "end");
    EXPECT_EQ(Real("file_text_eof", {in}), 1);
    EXPECT_TRUE(Errors().empty());

    // Any line end is read.
    WriteFile(dir / "unix.txt", "1.5\nb\rc");
    // A bare "\n" and a bare "\r" each end a line.
    const double u = Real("file_text_open_read", {S("unix.txt")});
    EXPECT_EQ(Real("file_text_read_real", {u}), 1.5);
    Call("file_text_readln", {u});
    EXPECT_EQ(Text("file_text_read_string", {u}), "b");
    Call("file_text_readln", {u});
    EXPECT_EQ(Text("file_text_read_string", {u}), "c");
}

TEST_F(FileFunctionTest, MissingTextFileIsSilent) {
    // A missing file makes file_text_open_read give -1 without a message; only the later use of -1
    // reports. file_open_read does the same for slot 0.
    const double id = Real("file_text_open_read", {S("nothing.txt")});
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(Errors().empty());
    Call("file_text_eof", {id});
    EXPECT_EQ(Errors(), Messages{std::string(msg::kNotOpenedForReading)});
    Call("file_open_read", {S("nothing.txt")});
    Call("file_eof");
    EXPECT_EQ(Errors(), Messages{std::string(msg::kNotOpenedForReading)});
}

TEST_F(FileFunctionTest, SingleFileFunctionsUseSlotZero) {
    Call("file_open_write", {S("one.txt")});
    Call("file_write_string", {S("a")});
    Call("file_writeln");
    Call("file_write_real", {0.1});
    // Opening again closes the first file.
    Call("file_open_append", {S("one.txt")});
    // file_open_append closed the written file first, so "!" follows " 0.100000".
    Call("file_write_string", {S("!")});
    Call("file_close");
    EXPECT_EQ(ReadFile(dir / "one.txt"), "a\r\n 0.100000!");
    // Slot 0 never takes part in the numbered table.
    EXPECT_EQ(Real("file_text_open_read", {S("one.txt")}), 1);
    // Numbered slot 1 stays open while slot 0 reads the same file.
    Call("file_open_read", {S("one.txt")});
    EXPECT_EQ(Text("file_read_string"), "a");
    Call("file_readln");
    EXPECT_EQ(Real("file_read_real"), 0.1);
    EXPECT_EQ(Real("file_eoln"), 1);
    Call("file_close");
    EXPECT_TRUE(Errors().empty());
}

// Names are matched to what is on disk without regard to case, with backslashes as separators and
// a "C:" prefix accepted; "saves" names a folder, so file_exists gives 0 for it.
TEST_F(FileFunctionTest, NamesAreWindowsNames) {
    fs::create_directories(dir / "Saves");
    WriteFile(dir / "Saves/Slot1.TXT", "7");
    const double id = Real("file_text_open_read", {S("saves\\slot1.txt")});
    EXPECT_EQ(Real("file_text_read_real", {id}), 7);
    EXPECT_EQ(Real("file_exists", {S("C:SAVES\\SLOT1.txt")}), 1);
    EXPECT_EQ(Real("directory_exists", {S("saves")}), 1);
    EXPECT_EQ(Real("file_exists", {S("saves")}), 0);
    // A new file goes into the existing folder.
    Call("file_open_write", {S("SAVES\\new.txt")});
    Call("file_close");
    EXPECT_TRUE(fs::exists(dir / "Saves/new.txt"));
}

// In secure mode a writer refuses names with a drive, a separator of either kind or "..", reports
// its message followed by the name (rename joins the names with " into ", copy with " to ") and
// changes nothing on disk.
TEST_F(FileFunctionTest, SecureModeRefusesWritersThatNameAPath) {
    services.secure = true;
    const std::string path = "sub\\x.txt";
    fs::create_directories(dir / "sub");
    struct Case {
        const char* function;
        std::vector<Value> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"file_text_open_write", {S("C:\\x.txt")}, std::string(msg::kSecureWriteFile) + "C:\\x.txt"},
        {"file_text_open_write", {S("C:x.txt")}, std::string(msg::kSecureWriteFile) + "C:x.txt"},
        {"file_text_open_append", {S(path)}, std::string(msg::kSecureAppendFile) + path},
        {"file_open_write", {S("a/b")}, std::string(msg::kSecureWriteFile) + "a/b"},
        {"file_bin_open", {S(path), 1.0}, std::string(msg::kSecureWriteFile) + path},
        {"file_delete", {S(path)}, std::string(msg::kSecureDeleteFile) + path},
        {"file_rename", {S("a"), S("..")}, std::string(msg::kSecureRenameFile) + "a into .."},
        {"file_copy", {S(path), S("b")}, std::string(msg::kSecureCopyFile) + path + " to b"},
        {"directory_create", {S("x\\y")}, std::string(msg::kSecureCreateDirectory) + "x\\y"},
    };
    for (const Case& c : cases) {
        CallWith(c.function, c.args);
        EXPECT_EQ(Errors(), Messages{c.message}) << c.function;
    }
    EXPECT_FALSE(fs::exists(dir / "sub/x.txt"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    // A plain name works.
    const double id = Real("file_text_open_write", {S("plain.txt")});
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(Errors().empty());
}

// Secure mode hides files outside the working and program folders: they read as absent, only
// file_bin_open reports, and the working folder may still be named by an absolute path.
TEST_F(FileFunctionTest, SecureModeConfinesReaders) {
    velto::testing::TempFolder outside;
    WriteFile(outside / "secret.txt", "s");
    WriteFile(dir / "inside.txt", "i");
    services.secure = true;
    const std::string secret = outside / "secret.txt";
    EXPECT_EQ(Real("file_exists", {S(secret)}), 0);
    EXPECT_EQ(Real("file_text_open_read", {S(secret)}), -1);
    EXPECT_EQ(Real("file_bin_open", {S(secret), 0.0}), -1);
    EXPECT_EQ(Errors(), Messages{std::string(msg::kErrorOpeningBinary)});
    EXPECT_EQ(Real("file_attributes", {S(secret), 255.0}), -1);
    EXPECT_EQ(Real("directory_exists", {S(outside.Path())}), 0);
    EXPECT_EQ(Text("file_find_first", {S(outside / "*"), 0.0}), "");
    EXPECT_EQ(Real("file_exists", {S(dir.Path() + "\\inside.txt")}), 1);
    // The program folder counts too.
    services.program = outside.Path();
    EXPECT_EQ(Real("file_exists", {S(secret)}), 1);
}

// Renaming onto an existing name changes neither file. Copying onto the same file, whether named
// in another case or through a symlink, leaves its content, while copying onto another file
// replaces it.
TEST_F(FileFunctionTest, RenameNeverReplacesAndCopyOntoItselfKeepsTheFile) {
    WriteFile(dir / "a.txt", "A");
    WriteFile(dir / "b.txt", "B");
    Call("file_rename", {S("a.txt"), S("b.txt")});
    EXPECT_EQ(ReadFile(dir / "b.txt"), "B");
    EXPECT_EQ(ReadFile(dir / "a.txt"), "A");
    Call("file_rename", {S("a.txt"), S("c.txt")});
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_EQ(ReadFile(dir / "c.txt"), "A");

    Call("file_copy", {S("c.txt"), S("C.TXT")});
    EXPECT_EQ(ReadFile(dir / "c.txt"), "A");
    fs::create_symlink(dir / "c.txt", dir / "link.txt");
    Call("file_copy", {S("c.txt"), S("link.txt")});
    EXPECT_EQ(ReadFile(dir / "c.txt"), "A");
    Call("file_copy", {S("c.txt"), S("b.txt")});
    EXPECT_EQ(ReadFile(dir / "b.txt"), "A");

    Call("file_delete", {S("b.txt")});
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    Call("file_delete", {S("b.txt")}); // failures are silent
    // Deleting a missing file reported nothing; directory_create makes every missing folder on the
    // way.
    Call("directory_create", {S("x\\y\\z")});
    EXPECT_TRUE(fs::is_directory(dir / "x/y/z"));
    EXPECT_TRUE(Errors().empty());
}

// Attribute 0 lists plain files only, 2 adds hidden files, whose names start with '.', and 16 adds
// folders; "*.*" also takes a name without a dot.
TEST_F(FileFunctionTest, FindFilesByMaskAndAttributes) {
    WriteFile(dir / "b.txt", "");
    WriteFile(dir / "A.TXT", "");
    WriteFile(dir / "c.dat", "");
    WriteFile(dir / ".hidden.txt", "");
    WriteFile(dir / "noext", "");
    fs::create_directories(dir / "folder.txt");

    auto all = [&](std::string mask, double attributes) {
        std::vector<std::string> names;
        for (std::string n = Text("file_find_first", {S(mask), attributes}); !n.empty();
             n = Text("file_find_next"))
            names.push_back(n);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(all("*.txt", 0), (Names{"A.TXT", "b.txt"}));
    EXPECT_EQ(all("*.txt", 2), (Names{".hidden.txt", "A.TXT", "b.txt"}));
    EXPECT_EQ(all("*.TXT", 16), (Names{"A.TXT", "b.txt", "folder.txt"}));
    EXPECT_EQ(all("*.*", 0), (Names{"A.TXT", "b.txt", "c.dat", "noext"}));
    // A mask may carry a folder, here the scratch folder joined with a backslash.
    EXPECT_EQ(all(dir.Path() + "\\?.dat", 0), (Names{"c.dat"}));
    EXPECT_EQ(all("nothing*", 0), Names{});
    // Names come back in the game's code page, and such a name opens the file.
    WriteFile(dir / "caf\xC3\xA9.dat", "x");
    EXPECT_EQ(all("caf*", 0), Names{"caf\xE9.dat"});
    EXPECT_EQ(Real("file_exists", {S("caf\xE9.dat")}), 1);

    Text("file_find_first", {S("*.txt"), 0.0});
    // file_find_close ends the search, so file_find_next then gives an empty name.
    Call("file_find_close");
    EXPECT_EQ(Text("file_find_next"), "");

    // file_attributes gives 1 if the file has any attribute in the mask, 0 if none and -1 when it
    // does not exist; a plain file has none of the six.
    EXPECT_EQ(Real("file_attributes", {S("b.txt"), 0.0}), 0);
    EXPECT_EQ(Real("file_attributes", {S("missing"), 0.0}), -1);
    EXPECT_EQ(Real("file_attributes", {S("folder.txt"), 16.0}), 1);
    EXPECT_EQ(Real("file_attributes", {S(".hidden.txt"), 2.0}), 1);
    EXPECT_EQ(Real("file_attributes", {S("b.txt"), 1.0 + 2 + 4 + 8 + 16 + 32}), 0);
    // Clearing the write bits makes the file read-only, attribute 1; the check is skipped when the
    // test runs as root.
    chmod((dir / "c.dat").c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_EQ(Real("file_attributes", {S("c.dat"), 1.0}), 1);
    }
}

// path keeps the trailing separator and dir drops it except at a drive root ("C:\\"); the drive is
// a letter with its colon or a UNC server and share; the extension comes from the last part only,
// so "a/b.c/file" has none and filename_change_ext appends.
TEST_F(FileFunctionTest, FileNameParts) {
    struct Case {
        const char* name;
        const char* file;
        const char* path;
        const char* dir;
        const char* drive;
        const char* ext;
        const char* changed; // extension replaced by ".bak"
    };
    const Case cases[] = {
        {"C:\\games\\save.dat", "save.dat", "C:\\games\\", "C:\\games", "C:", ".dat", "C:\\games\\save.bak"},
        {"C:\\save.dat", "save.dat", "C:\\", "C:\\", "C:", ".dat", "C:\\save.bak"},
        {"C:x.tar.gz", "x.tar.gz", "C:", "C:", "C:", ".gz", "C:x.tar.bak"},
        {"a/b.c/file", "file", "a/b.c/", "a/b.c", "", "", "a/b.c/file.bak"},
        {"noext", "noext", "", "", "", "", "noext.bak"},
        {"\\\\server\\share\\f.txt", "f.txt", "\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share",
         ".txt", "\\\\server\\share\\f.bak"},
        {"", "", "", "", "", "", ".bak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text("filename_name", {S(c.name)}), c.file) << c.name;
        EXPECT_EQ(Text("filename_path", {S(c.name)}), c.path) << c.name;
        EXPECT_EQ(Text("filename_dir", {S(c.name)}), c.dir) << c.name;
        EXPECT_EQ(Text("filename_drive", {S(c.name)}), c.drive) << c.name;
        EXPECT_EQ(Text("filename_ext", {S(c.name)}), c.ext) << c.name;
        EXPECT_EQ(Text("filename_change_ext", {S(c.name), S(".bak")}), c.changed) << c.name;
    }
}

// With no argument or an empty one the working directory's disk is measured; a drive given as "c"
// or "C:\\" is accepted, while "1" gives -1.
TEST_F(FileFunctionTest, DiskSpaceOfTheWorkingDirectory) {
    EXPECT_GT(Real("disk_size"), 0);
    EXPECT_GE(Real("disk_free", {S("")}), 0);
    EXPECT_LE(Real("disk_free", {S("c")}), Real("disk_size", {S("C:\\")}));
    EXPECT_EQ(Real("disk_size", {S("1")}), -1);
}

} // namespace
} // namespace velto::test
