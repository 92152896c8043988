/*
 * Exercises the registry game functions over a store kept as a single text file under the test's
 * scratch folder. Values round-trip bit for bit, and reads of another type or size give defaults.
 * Names stay data within the game's key, and each root is its own tree. Secure mode blocks only
 * the ext writers, the secure-mode setting is read back from stored values, and damaged files
 * neither crash the reader nor lose entries that still parse.
 */
#include "FileFunctionFixture.h"

#include "shell/FileMessages.h"
#include "shell/RegistryStore.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace velto::test {
namespace {

namespace fs = std::filesystem;
using velto::testing::ReadFile;
using velto::testing::WriteFile;

// Points the store at a folder of the test's scratch folder.
class RegistryTest : public FileFunctionFixture {
protected:
    // The store is expected inside the config home that m_config sets up. The first test checks
    // that DefaultPath resolves to this exact path.
    std::string StorePath() const { return dir / "config/velto/registry"; }

private:
    // The fixture builds this with dir/config for every test, so each test's store is its own.
    ScopedConfigHome m_config{dir / "config"};
};

// Comparing raw bits tells -0.0 from 0.0 and lets NaN equal itself, where == would get both of
// these wrong.
std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

TEST_F(RegistryTest, GameValuesRoundTrip) {
    EXPECT_EQ(RegistryStore::DefaultPath(), StorePath());
    // These values fail if the store formats reals lossily: 0.1 is inexact in decimal, -0.0 has a
    // sign, 1e-310 is subnormal, and infinity and NaN have no plain decimal form.
    const double reals[] = {0.1,
                            -0.0,
                            1e-310,
                            123456789.125,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double x : reals) {
        Call("registry_write_real", {S("Value"), x});
        // The value is written as "Value" and read as "VALUE", which shows that value names ignore
        // case.
        EXPECT_EQ(Bits(Real("registry_read_real", {S("VALUE")})), Bits(x)) << x;
    }
    // The string holds '=', CR LF, brackets, '%' and a NUL. Its length of 11 is given explicitly.
    // These characters would break the line-based file shown below unless the store escapes them.
    Call("registry_write_string", {S("name"), S(std::string("a=b\r\n[c]%\0z", 11))});
    EXPECT_EQ(Text("registry_read_string", {S("Name")}), std::string("a=b\r\n[c]%\0z", 11));
    // registry_exists gives 1 or 0. A missing name reads as "" or 0 without an error.
    EXPECT_EQ(Real("registry_exists", {S("NAME")}), 1);
    EXPECT_EQ(Real("registry_exists", {S("other")}), 0);
    EXPECT_EQ(Text("registry_read_string", {S("other")}), "");
    EXPECT_EQ(Real("registry_read_real", {S("other")}), 0);
    // The game's key, with the ext functions.
    EXPECT_EQ(Real("registry_exists_ext", {S("software\\VELTO\\4711\\"), S("value")}), 1);
    // The store is one file; no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "config/velto"), fs::directory_iterator()), 1);
    // None of these calls, including the reads of missing names, added an error.
    EXPECT_TRUE(Errors().empty());
}

// Values are never converted: a string "12" reads as real 0, and a real reads as string "". The
// hand-written file has binary entries of 2 and 9 bytes. Both read as real 0, yet "short" still
// exists.
TEST_F(RegistryTest, ValuesOfAnotherTypeOrSizeReadAsDefaults) {
    Call("registry_write_string", {S("s"), S("12")});
    Call("registry_write_real", {S("r"), 12.0});
    EXPECT_EQ(Real("registry_read_real", {S("s")}), 0);
    EXPECT_EQ(Text("registry_read_string", {S("r")}), "");
    WriteFile(StorePath(),
              "[HKEY_CURRENT_USER\\Software\\Velto\\4711]\nb short=0102\nb long=000000000000F03F00\n");
    EXPECT_EQ(Real("registry_read_real", {S("short")}), 0);
    EXPECT_EQ(Real("registry_read_real", {S("long")}), 0);
    EXPECT_EQ(Real("registry_exists", {S("short")}), 1);
}

// The names carry "..\\..", a "]" newline "[" header and a newline with another entry. None of
// them creates the preferences Warning value or turns secure mode on, so a name cannot leave the
// game's key or forge lines. The traversal name reads back under itself, ignoring case.
TEST_F(RegistryTest, NamesAreDataAndRootsAreSeparate) {
    Call("registry_write_string", {S("..\\..\\Version 8\\Preferences"), S("x")});
    Call("registry_write_string",
         {S("]\n[HKEY_CURRENT_USER\\Software\\Velto\\Version 8\\Preferences"), S("x")});
    Call("registry_write_string", {S("evil\ns Warning=1"), S("x")});
    Call("registry_set_root", {0.0});
    EXPECT_EQ(Real("registry_exists_ext", {S("\\Software\\Velto\\Version 8\\Preferences"), S("Warning")}), 0);
    EXPECT_FALSE(SecureModeFromRegistry(RegistryStore()));
    EXPECT_EQ(Text("registry_read_string", {S("..\\..\\version 8\\preferences")}), "x");

    // Each root is its own tree; unknown roots are the current user's.
    for (double root : {0.0, 1.0, 2.0, 3.0}) {
        // Under each root 0..3, Software\\Test\\root is set to that root's own number.
        Call("registry_set_root", {root});
        Call("registry_write_real_ext", {S("Software\\Test"), S("root"), root});
    }
    // Roots 7 and -1 fall back to the current user (root 0), so they read 0. The key is matched
    // ignoring case and leading or trailing backslashes.
    for (double root : {0.0, 1.0, 2.0, 3.0, 7.0, -1.0}) {
        Call("registry_set_root", {root});
        // For example, root 2 expects 2, while root 7 expects 0.
        const double expected = root >= 0 && root <= 3 ? root : 0;
        EXPECT_EQ(Real("registry_read_real_ext", {S("\\SOFTWARE\\test\\"), S("ROOT")}), expected) << root;
    }
    // A string written under root 1 is not visible from root 0.
    Call("registry_set_root", {1.0});
    Call("registry_write_string_ext", {S("Software\\Test"), S("s"), S("machine")});
    EXPECT_EQ(Text("registry_read_string_ext", {S("Software\\Test"), S("s")}), "machine");
    Call("registry_set_root", {0.0});
    EXPECT_EQ(Real("registry_exists_ext", {S("Software\\Test"), S("s")}), 0);
    EXPECT_TRUE(Errors().empty());
}

// With secure mode on, each ext write adds kSecureRegistryWrite followed by the key and stores
// nothing. registry_write_real still writes into the game's own key.
TEST_F(RegistryTest, SecureModeRefusesOnlyTheExtWriters) {
    services.secure = true;
    Call("registry_write_string_ext", {S("Software\\X"), S("a"), S("b")});
    Call("registry_write_real_ext", {S("Software\\Y"), S("a"), 1.0});
    EXPECT_EQ(Errors(), (Messages{std::string(msg::kSecureRegistryWrite) + "Software\\X",
                                  std::string(msg::kSecureRegistryWrite) + "Software\\Y"}));
    EXPECT_EQ(Real("registry_exists_ext", {S("Software\\X"), S("a")}), 0);
    Call("registry_write_real", {S("a"), 2.0});
    EXPECT_EQ(Real("registry_read_real", {S("a")}), 2);
    EXPECT_TRUE(Errors().empty());
}

// SecureModeFromRegistry reads Warning and VeltoRunning under the preferences key, ignoring the
// case of the name. Warning set to a real 1 or a four-byte 1 turns secure mode on. A VeltoRunning
// of 0 turns it off even with Warning 1. VeltoRunning alone does not turn it on, but together with
// it a string Warning counts.
TEST_F(RegistryTest, SecureModeSetting) {
    const std::string key = "\\Software\\Velto\\Version 8\\Preferences";
    struct Case {
        std::vector<std::pair<const char*, RegistryValue>> values;
        bool secure;
    };
    const RegistryValue yes = {RegistryValue::Type::Binary, RealBytes(1)};
    const RegistryValue no = {RegistryValue::Type::Binary, RealBytes(0)};
    const RegistryValue dword = {RegistryValue::Type::Binary, std::string("\x01\0\0\0", 4)};
    const RegistryValue text = {RegistryValue::Type::String, "true"};
    const std::vector<Case> cases = {
        {{}, false},
        {{{"Warning", yes}}, true},
        {{{"Warning", no}}, false},
        {{{"warning", dword}}, true},
        {{{"Warning", text}, {"VeltoRunning", yes}}, true},
        {{{"Warning", yes}, {"VeltoRunning", no}}, false},
        {{{"VeltoRunning", yes}}, false},
    };
    // Each case gets a fresh store file, store0, store1 and so on, so values never carry over. n
    // is incremented before printing, so failures are labelled from 1.
    int n = 0;
    for (const Case& c : cases) {
        RegistryStore store(dir / ("store" + std::to_string(n++)));
        for (const auto& [name, value] : c.values) store.Write(RegistryRoot::CurrentUser, key, name, value);
        EXPECT_EQ(SecureModeFromRegistry(store), c.secure) << n;
    }
}

// The damaged texts hold junk lines, empty headers, bad escapes and hex, an unknown type letter,
// NUL bytes, an entry before any header, hex of odd length and 100000 '[' characters.
TEST_F(RegistryTest, DamagedStoresNeverCrashAndKeepWhatReads) {
    const std::string damaged[] = {
        "garbage\n[\n]\n[%zz]\ns =\nb x=0G\ns %4=1\nq y=2\n",
        std::string("\0\0\0[]\ns a", 10),
        "s orphan=1\n[HKEY_CURRENT_USER\\Software\\Velto\\4711]\ns kept=yes\nb bad=123\n",
        std::string(100000, '['),
    };
    for (const std::string& text : damaged) {
        WriteFile(StorePath(), text);
        // The results are ignored; these reads only have to finish on damaged input.
        Text("registry_read_string", {S("kept")});
        Real("registry_read_real", {S("bad")});
        // A write must still succeed over each damaged file and read back.
        Call("registry_write_real", {S("new"), 3.0});
        EXPECT_EQ(Real("registry_read_real", {S("new")}), 3);
        // Only the third text has a valid section. Its good entry survives, while the malformed
        // binary entry is dropped entirely.
        if (text.find("kept") != std::string::npos) {
            EXPECT_EQ(Text("registry_read_string", {S("kept")}), "yes");
            EXPECT_EQ(Real("registry_exists", {S("bad")}), 0);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace velto::test
