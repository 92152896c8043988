/*
 * Exercises TempDirectory: where it is created (TMPDIR, the first line of tempdir.txt in the game
 * folder, or /tmp when that folder cannot be made), its private mode, refusal of names that
 * already exist, exclusive creation of new file names, and removal that deletes symlinks without
 * following them. ScopedEnv fixes TMPDIR for each test, Sequence feeds predictable numbers in
 * place of random ones, and Mode reads the permission bits.
 */
#include "shell/TempDirectory.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace velto {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    // The previous value is kept so the destructor can put it back, or unset the variable if there
    // was none. m_name keeps the caller's pointer, so the name must outlive the object, as string
    // literals do.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Numbers in a given order, then counting up from 1000.
TempDirectory::RandomSource Sequence(std::vector<std::uint32_t> numbers) {
    // The list and the next index sit behind a shared_ptr, so every copy of the returned lambda
    // advances the same counter.
    auto state = std::make_shared<std::pair<std::vector<std::uint32_t>, std::size_t>>(std::move(numbers), 0);
    return [state] {
        auto& [list, next] = *state;
        // For example, Sequence({5}) yields 5, then 1001 and 1002, because next keeps counting
        // past the end of the list.
        return next < list.size() ? list[next++] : static_cast<std::uint32_t>(1000 + next++);
    };
}

// lstat describes a link itself, not its target, and the mask keeps the permission, setuid, setgid
// and sticky bits. If lstat fails, st stays zeroed and the result is 0.
unsigned Mode(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(TempDirectory, IsCreatedPrivateUnderTmpdir) {
    testing::TempFolder base, game;
    ScopedEnv env("TMPDIR", base.Path());
    std::string path;
    {
        TempDirectory temp;
        ASSERT_TRUE(temp.Create(game.Path()));
        path = temp.Path();
        EXPECT_EQ(temp.BaseFolder(), base.Path());
        const std::string name = fs::path(path).filename().string();
        // rfind at position 0 tests for the prefix; the seven characters after it are skipped to
        // read the number, which must be below 100000.
        ASSERT_EQ(name.rfind("vl_ttt_", 0), 0u) << name;
        EXPECT_LT(std::stoul(name.substr(7)), 100000u);
        EXPECT_EQ(fs::path(path).parent_path().string(), base.Path());
        EXPECT_EQ(Mode(path), 0700u);
    }
    EXPECT_FALSE(fs::exists(path)); // deleted with the object
}

TEST(TempDirectory, NeverAdoptsAnExistingName) {
    testing::TempFolder base, game;
    ScopedEnv env("TMPDIR", base.Path());
    fs::create_directory(base / "vl_ttt_5");
    testing::WriteFile(base / "vl_ttt_5/planted.dll", "x");
    // vl_ttt_5 already exists, so the source draws 5, then 100005, then 7. Ending at vl_ttt_7
    // shows both earlier draws were refused, and deleting afterwards leaves the existing folder's
    // file in place.
    TempDirectory temp(Sequence({5, 100005, 7}));
    ASSERT_TRUE(temp.Create(game.Path()));
    EXPECT_EQ(temp.Path(), base / "vl_ttt_7");
    temp.Delete();
    EXPECT_TRUE(fs::exists(base / "vl_ttt_5/planted.dll"));
}

TEST(TempDirectory, BaseFolderComesFromTempdirTxtThenFallsBack) {
    testing::TempFolder base, game;
    ScopedEnv env("TMPDIR", base.Path());
    // The first line counts, backslashes are separators and missing folders are made.
    testing::WriteFile(game / "tempdir.txt", base.Path() + "\\made\\here\r\nsecond line\r\n");
    {
        TempDirectory temp;
        ASSERT_TRUE(temp.Create(game.Path()));
        EXPECT_EQ(temp.BaseFolder(), base.Path() + "/made/here");
    }
    // A folder that cannot be made (below a file) gives way to /tmp.
    testing::WriteFile(base / "file", "x");
    testing::WriteFile(game / "tempdir.txt", base.Path() + "/file/sub\n");
    TempDirectory temp;
    ASSERT_TRUE(temp.Create(game.Path()));
    // Falls back to /tmp itself, not to TMPDIR, even though TMPDIR is set.
    EXPECT_EQ(temp.BaseFolder(), "/tmp");
}

TEST(TempDirectory, NewFileNamesAreCreatedExclusively) {
    testing::TempFolder base, game;
    ScopedEnv env("TMPDIR", base.Path());
    // 1 names the directory. 42 gives a42.wav, the second 42 collides with that now-existing file,
    // and 43 is used next.
    TempDirectory temp(Sequence({1, 42, 42, 43}));
    ASSERT_TRUE(temp.Create(game.Path()));
    const std::string first = temp.NewTempFileName(".wav");
    EXPECT_EQ(first, temp.Path() + "/a42.wav");
    // The file is created empty with mode 0600, so the name is already taken when it is returned.
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(Mode(first), 0600u);
    EXPECT_EQ(temp.NewTempFileName(".wav"), temp.Path() + "/a43.wav"); // 42 is taken

    TempDirectory none;
    EXPECT_EQ(none.Path(), "");
    EXPECT_EQ(none.NewTempFileName(".wav"), ""); // no directory: nothing lands in the root
    none.Delete();                               // and deleting does nothing
}

TEST(TempDirectory, DeleteRemovesLinksNotTheirTargets) {
    testing::TempFolder base, game, outside;
    ScopedEnv env("TMPDIR", base.Path());
    testing::WriteFile(outside / "keep.txt", "precious");
    TempDirectory temp;
    ASSERT_TRUE(temp.Create(game.Path()));
    const std::string dir = temp.Path();
    fs::create_directories(dir + "/sub/deeper");
    testing::WriteFile(dir + "/sub/deeper/f.bin", "x");
    testing::WriteFile(dir + "/top.txt", "x");
    // Directory links at the top and in a subfolder, plus a link to a file, all pointing outside;
    // their targets must survive Delete.
    fs::create_directory_symlink(outside.Path(), dir + "/dirlink");
    fs::create_directory_symlink(outside.Path(), dir + "/sub/dirlink");
    fs::create_symlink(outside / "keep.txt", dir + "/filelink");
    temp.Delete();
    // symlink_status does not follow links, so a leftover link would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir)));
    EXPECT_EQ(temp.Path(), "");
    EXPECT_EQ(testing::ReadFile(outside / "keep.txt"), "precious");
}

} // namespace
} // namespace velto
