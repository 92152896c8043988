/*
 * Tests the extension section: the byte substitution applied to stored file contents, the plain
 * file-name check, the splitting of code files into sections for each function, and reading and
 * writing whole package sections. Sections are built either from sample package objects or byte by
 * byte through Layout, PutPackage and Laid, which follow the stored field order so each case can
 * change a single field. Readers must consume a section exactly and refuse bad versions, ids,
 * names and short data. A read followed by a write must reproduce the bytes.
 */
#include "data/Extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace velto {
namespace {

// Copies the characters of a string into a byte vector so that text can serve as file contents.
std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The table must depend only on its seed, must be a permutation of all 256 byte values and must
// never equal the identity.
TEST(ExtensionFileData, SubstitutionTableIsTheDocumentedPermutation) {
    std::array<std::uint8_t, 256> identity{};
    // Fills the identity table 0, 1, ..., 255; a sorted permutation must equal it.
    std::iota(identity.begin(), identity.end(), std::uint8_t{0});
    // Each seed, the extremes of the 32-bit range included, is checked for a table that repeats on
    // a second call, differs from the identity and holds every byte value once.
    for (std::uint32_t seed : {0u, 1u, 2u, 12345u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        std::array<std::uint8_t, 256> t = ExtensionSubstitutionTable(seed);
        EXPECT_EQ(t, ExtensionSubstitutionTable(seed)) << seed;
        EXPECT_NE(t, identity) << seed;
        std::sort(t.begin(), t.end());
        EXPECT_EQ(t, identity) << seed; // every value exactly once
    }
    // Different seeds must give different tables.
    EXPECT_NE(ExtensionSubstitutionTable(1), ExtensionSubstitutionTable(2));
    // Values of the exchange sequence described with the function; builders and runners of
    // other versions must keep deriving these.
    const auto t1 = ExtensionSubstitutionTable(1);
    // Fixed expected entries from both ends of the table, so any change in how a table is derived
    // from its seed fails here.
    EXPECT_EQ((std::vector<int>{t1[0], t1[1], t1[2], t1[3], t1[252], t1[253], t1[254], t1[255]}),
              (std::vector<int>{3, 52, 209, 67, 69, 51, 219, 8}));
    const auto t2 = ExtensionSubstitutionTable(0xDEADBEEF);
    EXPECT_EQ((std::vector<int>{t2[0], t2[1], t2[2], t2[3], t2[255]}),
              (std::vector<int>{243, 101, 18, 197, 95}));
}

// Encoding keeps byte 0 and maps each later byte through the seed's table; decoding must undo this
// exactly.
TEST(ExtensionFileData, DecodingInvertsEncodingAndKeepsTheFirstByte) {
    std::vector<std::uint8_t> plain(600);
    // Because 7 and 256 share no factor and the buffer holds 600 bytes, i * 7 reaches every byte
    // value; for example i = 37 gives 259, which wraps to 3.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    for (std::uint32_t seed : {0u, 99u, 0xFFFFFFFFu}) {
        std::vector<std::uint8_t> bytes = plain;
        EncodeExtensionFileData(bytes, seed);
        // The first byte is left as it was by encoding.
        EXPECT_EQ(bytes[0], plain[0]);
        const auto t = ExtensionSubstitutionTable(seed);
        // Checks that every later byte is the table entry for the plain byte at the same position.
        for (std::size_t i = 1; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], t[plain[i]]) << i;
        DecodeExtensionFileData(bytes, seed);
        EXPECT_EQ(bytes, plain) << seed;
    }
    std::vector<std::uint8_t> none;
    DecodeExtensionFileData(none, 5); // nothing to do, and nothing goes wrong
}

// Accepts names that only begin or end with dots, and names with spaces.
TEST(ExtensionFileData, PlainFileNames) {
    for (const char* ok : {"a", "lib.dll", "my folder", "..x", "x..", "temp12"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    using namespace std::string_view_literals;
    // Rejects the empty name, "." and "..", any slash, backslash or colon, and an embedded NUL;
    // the sv literals are needed so that "a\0b" keeps its three characters.
    for (std::string_view bad : {""sv, "."sv, ".."sv, "a/b"sv, "a\\b"sv, "c:x"sv, "x:"sv, "/"sv, "a\0b"sv})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// Code files are cut into sections that start at #define lines, and each section becomes the code
// of the matching function.
TEST(ExtensionCodeFile, SplitsIntoFunctionsByDefineLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> codes; // of the functions ext_a, ext_b, alias_a (external "a"), plain "c"
    };
    // The cases show that the name after #define is trimmed of spaces and tabs and that text
    // before the first #define is ignored. Lines end only at CR LF, the section's lines are joined
    // with CR LF and no trailing CR LF is kept. A section whose name matches no function, such as
    // b, is dropped. Section a reaches alias_a through its external name, while ext_a, which has
    // no external name, is reached by its own name.
    const Case cases[] = {
        {"two sections, names trimmed, lines joined with CR LF",
         "ignored\r\n#define   a \t\r\nx = 1;\r\nreturn x;\r\n#define b\r\n\r\nreturn 2;\r\n",
         {"", "", "x = 1;\r\nreturn x;", ""}},
        {"external names pick the section",
         "#define ext_a\r\nreturn 1;\r\n#define c\r\nreturn 3;\r\n",
         {"return 1;", "", "", "return 3;"}},
        {"no define line gives no code", "return 1;\r\nreturn 2;\r\n", {"", "", "", ""}},
        {"the last line without a carriage return is dropped",
         "#define c\r\nx = 1;\r\nreturn x;",
         {"", "", "", "x = 1;"}},
        {"line feeds alone end no line", "#define c\nreturn 1;\n", {"", "", "", ""}},
        {"line feeds are dropped inside lines", "#define c\r\nre\nturn 1;\r\n", {"", "", "", "return 1;"}},
        {"an empty section gives empty code", "#define c\r\n#define ext_b\r\nb;\r\n", {"", "b;", "", ""}},
    };
    // Each case starts from the same four functions, so the result lists their codes in a fixed
    // order.
    for (const Case& c : cases) {
        CExtensionFile file;
        file.kind = kExtCodeFile;
        file.contents = Bytes(c.text);
        for (const auto& [name, external] :
             {std::pair{"ext_a", ""}, {"ext_b", ""}, {"alias_a", "a"}, {"c", ""}}) {
            CExtensionFunction f;
            f.name = name;
            f.externalName = external;
            f.code = "old code"; // emptied first, whether or not a section names it
            file.functions.push_back(f);
        }
        // Every function's code is replaced, which is why a function that no section names ends up
        // with empty code.
        SplitCodeFile(file);
        std::vector<std::string> codes;
        for (const auto& f : file.functions) codes.push_back(f.code);
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

// Builds a function whose argument types and result type are all 1; callType 12 is the value that
// PutPackage also stores.
CExtensionFunction Function(std::string name, int id, int argumentCount, std::string external = "") {
    CExtensionFunction f;
    f.name = std::move(name);
    f.externalName = std::move(external);
    f.id = id;
    f.argumentCount = argumentCount;
    f.callType = 12;
    f.argumentTypes.fill(1);
    f.resultType = 1;
    return f;
}

// Two packages covering every file kind: a native library with data, functions and a constant, a
// code file, a file without data and an other file. The second package has an explicit folder, a
// large id and six arguments.
std::vector<CExtensionPackage> SamplePackages() {
    CExtensionPackage one;
    one.name = "Tools";
    one.seed = 77; // no folder stored: the folder comes from the seed
    CExtensionFile lib;
    lib.fileName = "tools.dll";
    lib.kind = kExtNativeLibrary;
    lib.initFunction = "tools_init";
    lib.contents.resize(3000);
    // 3000 bytes that wrap through many byte values, so the round trip of encoded library data is
    // checked over a long block.
    for (std::size_t i = 0; i < lib.contents.size(); ++i) lib.contents[i] = static_cast<std::uint8_t>(i * 31);
    lib.functions.push_back(Function("tools_init", 3, 0));
    lib.functions.push_back(Function("tools_add", 4, 2));
    // One argument of type 2 shows that a function with fewer than five arguments keeps its types
    // as stored.
    lib.functions[1].argumentTypes[1] = 2;
    lib.constants.push_back({"TOOLS_VERSION", "3"});
    CExtensionFile code;
    code.fileName = "tools.vlc";
    code.kind = kExtCodeFile;
    code.contents = Bytes("#define twice\r\nreturn argument0 * 2;\r\n");
    // The code section twice reaches tools_twice only through the external name.
    code.functions.push_back(Function("tools_twice", 0, 1, "twice"));
    CExtensionFile none;
    none.fileName = "actions";
    none.kind = kExtNoData;
    CExtensionFile other;
    other.fileName = "readme.txt";
    other.kind = kExtOtherFile;
    other.contents = Bytes("hello");
    one.files = {lib, code, none, other};

    CExtensionPackage two;
    two.name = "Two";
    // A stored folder is kept as it is, unlike the first package whose folder is derived from the
    // seed.
    two.folder = "two_files";
    two.seed = 0xDEADBEEF;
    CExtensionFile empty;
    empty.fileName = "empty.dat";
    empty.kind = kExtOtherFile;
    // Six arguments and result type 7 are changed by reading, as the checks further on show.
    empty.functions.push_back(Function("many", 1000000, 6));
    empty.functions[0].resultType = 7;
    two.files = {empty};
    return {one, two};
}

// A section is written from the samples, read back completely and written again, and the rewrite
// must be stable.
TEST(Extension, SectionRoundTrip) {
    CStream first;
    WriteExtensionPackages(first, SamplePackages());
    first.Seek(0);
    std::vector<CExtensionPackage> packages;
    ASSERT_TRUE(ReadExtensionPackages(first, packages));
    EXPECT_FALSE(first.err());
    // The reader must stop exactly at the end of what the writer produced, with no error and
    // nothing left over.
    EXPECT_EQ(first.Remaining(), 0u);
    ASSERT_EQ(packages.size(), 2u);

    const CExtensionPackage& one = packages[0];
    EXPECT_EQ(one.name, "Tools");
    EXPECT_EQ(one.seed, 77u);
    // With no folder stored, the folder is temp followed by the seed, 77 here, and it is marked as
    // generated.
    EXPECT_EQ(one.folder, "temp77");
    EXPECT_TRUE(one.folderGenerated);
    ASSERT_EQ(one.files.size(), 4u);
    const std::vector<CExtensionPackage> sample = SamplePackages();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(one.files[i].fileName, sample[0].files[i].fileName);
        EXPECT_EQ(one.files[i].kind, sample[0].files[i].kind);
        // File contents, including the encoded library block, come back exactly as given.
        EXPECT_EQ(one.files[i].contents, sample[0].files[i].contents) << i;
    }
    EXPECT_EQ(one.files[0].initFunction, "tools_init");
    EXPECT_EQ(one.files[0].functions[1].name, "tools_add");
    EXPECT_EQ(one.files[0].functions[1].id, 4);
    EXPECT_EQ(one.files[0].functions[1].argumentTypes[0], 1);
    EXPECT_EQ(one.files[0].functions[1].argumentTypes[1], 2);
    EXPECT_EQ(one.files[0].functions[1].resultType, 1);
    EXPECT_EQ(one.files[0].constants[0].name, "TOOLS_VERSION");
    EXPECT_EQ(one.files[0].constants[0].value, "3");
    // The code file's section has been split into the function's code without its trailing CR LF.
    EXPECT_EQ(one.files[1].functions[0].code, "return argument0 * 2;");

    // Five or more arguments take reals only; a result type outside 1..2 is a real.
    const CExtensionFunction& many = packages[1].files[0].functions[0];
    EXPECT_EQ(packages[1].folder, "two_files");
    EXPECT_FALSE(packages[1].folderGenerated);
    EXPECT_EQ(many.id, 1000000);
    EXPECT_TRUE(
        std::all_of(many.argumentTypes.begin(), many.argumentTypes.end(), [](int t) { return t == 2; }));
    EXPECT_EQ(many.resultType, 2);

    // What was read is written back byte for byte (the empty folder name included).
    CStream second;
    // The comparison uses the second and third writes rather than the first, because reading
    // changed the argument and result types of many; after that one read, writing and reading must
    // no longer change anything.
    WriteExtensionPackages(second, packages);
    second.Seek(0);
    std::vector<CExtensionPackage> again;
    ASSERT_TRUE(ReadExtensionPackages(second, again));
    CStream third;
    WriteExtensionPackages(third, again);
    EXPECT_EQ(third.Bytes(), second.Bytes());
}

// A section laid out by hand: one package whose file holds the given function ids, and an
// optional second package with more ids.
struct Layout {
    // Default versions that must all be exactly 700; the rejected cases show that 0, 1, 699, 701
    // and 800 all fail.
    int sectionVersion = 700, packageVersion = 700, fileVersion = 700, functionVersion = 700,
        constantVersion = 700;
    std::string folder = "pack";
    std::string fileName = "f.dll";
    int kind = kExtNoData;
    std::vector<int> ids = {1};
    std::vector<int> secondIds;
    // A negative count writes the real number of packages, one or two; a larger count asks for
    // packages that the bytes do not hold.
    int packageCount = -1; // as many as there are
};

// Writes one package in stored order: version, name, folder, file count 1, then a single file with
// its version, name, kind, two empty strings and its functions. The constant count and one
// constant follow, then a raw block.
void PutPackage(CStream& s, const Layout& l, const std::vector<int>& ids, const std::string& folder) {
    s.WriteInt(l.packageVersion);
    s.WriteString("P");
    s.WriteString(folder);
    s.WriteInt(1);
    s.WriteInt(l.fileVersion);
    s.WriteString(l.fileName);
    s.WriteInt(l.kind);
    s.WriteString("");
    s.WriteString("");
    s.WriteInt(static_cast<int>(ids.size()));
    // Each function holds its version, name, an empty external name, call type 12, id and argument
    // count 1, then 17 argument-type slots of 2 and the result type 2.
    for (int id : ids) {
        s.WriteInt(l.functionVersion);
        s.WriteString("fn" + std::to_string(id));
        s.WriteString("");
        s.WriteInt(12);
        s.WriteInt(id);
        s.WriteInt(1);
        for (int i = 0; i < 17; ++i) s.WriteInt(2);
        s.WriteInt(2);
    }
    s.WriteInt(1);
    s.WriteInt(l.constantVersion);
    s.WriteString("K");
    s.WriteString("1");
    CStream block;
    block.WriteInt(5); // the seed; no file holds data unless kind says so
    // With the default kind, the raw block holds only the seed; a kind that carries data needs the
    // file's bytes here as well.
    s.WriteRawBlock(block);
}

// The section holds its version, the package count, then the first package and, when secondIds is
// not empty, a second package with folder other.
CStream Laid(const Layout& l) {
    CStream s;
    const int count = l.secondIds.empty() ? 1 : 2;
    s.WriteInt(l.sectionVersion);
    s.WriteInt(l.packageCount >= 0 ? l.packageCount : count);
    PutPackage(s, l, l.ids, l.folder);
    if (count == 2) PutPackage(s, l, l.secondIds, "other");
    s.Seek(0);
    return s;
}

// A section laid out by hand must read completely and be written back in the same bytes, so writer
// and layout agree field by field.
TEST(Extension, WriterFollowsTheStoredLayout) {
    CStream laid = Laid(Layout{});
    std::vector<CExtensionPackage> packages;
    ASSERT_TRUE(ReadExtensionPackages(laid, packages));
    EXPECT_EQ(laid.Remaining(), 0u);
    CStream written;
    WriteExtensionPackages(written, packages);
    EXPECT_EQ(written.Bytes(), laid.Bytes());
}

TEST(Extension, RejectedSections) {
    struct Case {
        const char* what;
        std::function<void(Layout&)> change;
    };
    // Each case changes one field of the default layout, which on its own is read without error.
    const Case cases[] = {
        {"section version", [](Layout& l) { l.sectionVersion = 701; }},
        {"package version", [](Layout& l) { l.packageVersion = 0; }},
        {"file version", [](Layout& l) { l.fileVersion = 699; }},
        {"function version", [](Layout& l) { l.functionVersion = 800; }},
        {"constant version", [](Layout& l) { l.constantVersion = 1; }},
        {"negative id",
         [](Layout& l) {
             // A negative id is refused even when it follows a valid one.
             l.ids = {2, -1};
         }},
        {"repeated id",
         [](Layout& l) {
             // An id may not appear twice within one file.
             l.ids = {3, 4, 3};
         }},
        {"id repeated in another package", [](Layout& l) { l.secondIds = {1}; }},
        {"folder ..", [](Layout& l) { l.folder = ".."; }},
        {"folder with a slash", [](Layout& l) { l.folder = "a/b"; }},
        {"folder with a backslash", [](Layout& l) { l.folder = "..\\..\\x"; }},
        {"folder with a drive", [](Layout& l) { l.folder = "C:x"; }},
        {"empty file name", [](Layout& l) { l.fileName = ""; }},
        {"file name ..", [](Layout& l) { l.fileName = ".."; }},
        {"file name with a path", [](Layout& l) { l.fileName = "sub/f.dll"; }},
        {"file data missing", [](Layout& l) { l.kind = kExtNativeLibrary; }},
        {"more packages than the data holds", [](Layout& l) { l.packageCount = 1000; }},
    };
    // Each case starts from a fresh default Layout, so only its own change applies.
    for (const Case& c : cases) {
        Layout l;
        c.change(l);
        CStream in = Laid(l);
        std::vector<CExtensionPackage> packages;
        EXPECT_FALSE(ReadExtensionPackages(in, packages)) << c.what;
    }
    // The same layout with distinct ids over two packages is fine.
    Layout ok;
    // Ids 2 and 7 do not collide with the first package's id 1.
    ok.secondIds = {2, 7};
    CStream in = Laid(ok);
    std::vector<CExtensionPackage> packages;
    EXPECT_TRUE(ReadExtensionPackages(in, packages));
}

// Every prefix shorter than the whole section must either be refused or leave the stream's error
// flag set, so a truncated section is never taken as whole.
TEST(Extension, EveryTruncatedSectionFails) {
    CStream written;
    WriteExtensionPackages(written, SamplePackages());
    const std::vector<std::uint8_t> whole = written.TakeBytes();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // A fresh stream over only the first n bytes.
        CStream in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        std::vector<CExtensionPackage> packages;
        const bool ok = ReadExtensionPackages(in, packages);
        EXPECT_TRUE(!ok || in.err()) << n;
    }
}

} // namespace
} // namespace velto
