/*
 * Checks two writers of temporary files. InstallD3dx writes a library's bytes only under the name
 * D3DX8.dll, matched without regard to case. WritePackageFiles writes extension package files into
 * each package's folder. Names with path parts, an empty name, an empty target folder and a
 * package folder of .. write nothing outside the target, and secure mode holds back native
 * libraries.
 */
#include "shell/TempFiles.h"
#include "shell/SecureMode.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(D3dx, WrittenUnderAPlainNameAndFoundWithoutRegardToCase) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    struct Case {
        const char* name;
        bool loads;
    };
    // Only a bare name equal to D3DX8.dll in any case loads; separators of either kind, a parent
    // part or an empty name are refused.
    const Case cases[] = {{"D3DX8.dll", true},      {"d3dx8.DLL", true},      {"other.dll", false},
                          {"..\\D3DX8.dll", false}, {"sub/D3DX8.dll", false}, {"", false}};
    for (const Case& c : cases) {
        testing::TempFolder temp;
        EXPECT_EQ(InstallD3dx(c.name, bytes, temp.Path()), c.loads) << c.name;
        // Looks in the parent folder to confirm nothing was written above temp.
        EXPECT_FALSE(fs::exists(fs::path(temp.Path()).parent_path() / "D3DX8.dll")) << c.name;
    }
    EXPECT_FALSE(InstallD3dx("D3DX8.dll", bytes, ""));
}

TEST(PackageFiles, LibrariesAndOtherFilesGoIntoTheirFolder) {
    CExtensionPackage package;
    package.folder = "pkg";
    for (const auto& [name, kind] :
         std::vector<std::pair<std::string, int>>{{"native.dll", kExtNativeLibrary},
                                                  {"code.vlc", kExtCodeFile},
                                                  {"none", kExtNoData},
                                                  {"data.txt", kExtOtherFile}}) {
        CExtensionFile f;
        f.fileName = name;
        f.kind = kind;
        f.contents = {'x'};
        package.files.push_back(f);
    }
    // A copy whose folder is .. would land in temp's parent; the check for native.dll there shows
    // it was refused.
    CExtensionPackage escaping = package;
    escaping.folder = "..";

    testing::TempFolder temp;
    WritePackageFiles({package, escaping}, temp.Path());
    EXPECT_TRUE(fs::exists(temp / "pkg/native.dll"));
    EXPECT_TRUE(fs::exists(temp / "pkg/data.txt"));
    // Code files and entries with no data are not written out, even though they have contents.
    EXPECT_FALSE(fs::exists(temp / "pkg/code.vlc"));
    EXPECT_FALSE(fs::exists(temp / "pkg/none"));
    EXPECT_FALSE(fs::exists(fs::path(temp.Path()).parent_path() / "native.dll"));

    testing::TempFolder secure;
    // Secure mode is global state, so it is switched off again straight after the call.
    SetSecureMode(true);
    WritePackageFiles({package}, secure.Path());
    SetSecureMode(false);
    EXPECT_FALSE(fs::exists(secure / "pkg/native.dll")); // no native code in secure mode
    EXPECT_TRUE(fs::exists(secure / "pkg/data.txt"));
}

} // namespace
} // namespace velto
