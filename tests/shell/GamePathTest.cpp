#include "shell/GamePath.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace velto {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(GamePathTest, SpellingTranslatesSeparatorsDrivesAndCodePage) {
    struct Case {
        std::string game;
        std::string host;
    };
    const std::vector<Case> cases = {
        {"save.txt", "save.txt"},
        {"data\\levels\\1.txt", "data/levels/1.txt"},
        {"C:save.txt", "save.txt"},
        {"c:\\games\\x.ini", "/games/x.ini"},
        {"/home/u/game\\save.txt", "/home/u/game/save.txt"},
        {"1:x", "1:x"},                     // only a letter makes a drive
        {"caf\xE9.txt", "caf\xC3\xA9.txt"}, // Windows-1252 e acute
    };
    for (const Case& c : cases) EXPECT_EQ(HostSpelling(c.game), c.host) << c.game;
}

TEST(GamePathTest, ResolveFindsEntriesWithoutRegardToCase) {
    TempFolder dir;
    fs::create_directories(dir / "Data/Levels");
    testing::WriteFile(dir / "Data/Levels/One.TXT", "1");
    testing::WriteFile(dir / "Data/one.txt", "exact");

    const std::string base = dir.Path();
    EXPECT_EQ(ResolveGamePath(base + "\\DATA\\levels\\one.txt"), base + "/Data/Levels/One.TXT");
    // An exact spelling wins over a near one.
    EXPECT_EQ(ResolveGamePath(base + "/Data/one.txt"), base + "/Data/one.txt");
    // A missing file keeps its spelling but lands in the existing folder.
    EXPECT_EQ(ResolveGamePath(base + "\\data\\New\\File.txt"), base + "/Data/New/File.txt");
    EXPECT_EQ(ResolveGamePath(""), "");
}

TEST(GamePathTest, ConfinementResolvesDotsAndLinks) {
    TempFolder work;
    TempFolder outside;
    testing::WriteFile(outside / "secret.txt", "x");
    fs::create_directories(work / "sub");
    fs::create_symlink(outside.Path(), work / "link");
    const std::vector<std::string> folders = {"", work.Path()};

    EXPECT_TRUE(IsInsideFolders(work / "sub/file.txt", folders));
    EXPECT_TRUE(IsInsideFolders(work.Path(), folders));
    EXPECT_TRUE(IsInsideFolders(work / "missing/deeper.txt", folders));
    EXPECT_FALSE(IsInsideFolders(work / "sub/../../x", folders));
    EXPECT_FALSE(IsInsideFolders(work / "link/secret.txt", folders));
    EXPECT_FALSE(IsInsideFolders(outside / "secret.txt", folders));
    // A folder whose name only starts like the base is outside it.
    EXPECT_FALSE(IsInsideFolders(work.Path() + "x/file", folders));
}

} // namespace
} // namespace velto
