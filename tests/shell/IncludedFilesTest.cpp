/*
 * Tests for writing included data files to disk according to their export kind: 0 keeps the data
 * in memory, 1 writes into the temporary directory, 2 into the current directory and 3 into a
 * named folder. The tests also check that held data is freed after an export and that an existing
 * target is only replaced when overwrite is set. Removal deletes only files this run wrote and
 * marked removeAtEnd. In secure mode, paths and folders are refused and reported through the
 * run-time error handler.
 */
#include "shell/IncludedFiles.h"
#include "common/Messages.h"
#include "shell/RuntimeError.h"
#include "shell/SecureMode.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace velto {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own scratch folder as the current directory (export kind 2), with a
// scratch temporary directory, and records the run-time errors reported.
class IncludedFiles : public ::testing::Test {
protected:
    // The current directory is switched to the work folder so that kind 2 writes stay inside it.
    // Fatal errors are recorded with a " (fatal)" suffix.
    void SetUp() override {
        m_oldCwd = fs::current_path();
        fs::current_path(m_work.Path());
        SetRuntimeErrorHandler([this](std::string_view m, bool fatal) {
            errors.push_back(std::string(m) + (fatal ? " (fatal)" : ""));
        });
    }
    // Secure mode and the error handler are global, so they are reset here. The old directory is
    // restored before the fixture's folders are destroyed.
    void TearDown() override {
        SetSecureMode(false);
        SetRuntimeErrorHandler({});
        fs::current_path(m_oldCwd);
    }

    // The file is marked as held and as having data, so export has bytes to write.
    static CDataFile File(const std::string& name, int kind, const std::string& data = "data") {
        CDataFile f;
        f.name = name;
        f.exportKind = kind;
        f.held = f.hasData = true;
        f.data.assign(data.begin(), data.end());
        return f;
    }

    std::string Work(const std::string& name) const { return m_work / name; }
    std::string Temp(const std::string& name) const { return m_temp / name; }
    const std::string& TempDir() const { return m_temp.Path(); }

    std::vector<std::string> errors;

private:
    testing::TempFolder m_work, m_temp;
    fs::path m_oldCwd;
};

TEST_F(IncludedFiles, ExportByKind) {
    struct Case {
        const char* what;
        CDataFile file;
        bool result;
        std::string written; // where the data lands (empty: nowhere)
    };
    // Without held data the export fails, even for kind 0.
    CDataFile notHeld = File("a.txt", 0);
    notHeld.held = false;
    CDataFile folder = File("f.txt", 3);
    // Backslashes in the folder become host separators, and the missing folders are created.
    folder.folder = "out\\deep";
    CDataFile odd = File("o.txt", 7);
    const std::vector<Case> cases = {
        {"not held, even kind 0", notHeld, false, ""},
        {"kind 0 keeps the data", File("k0.txt", 0), true, ""},
        {"kind 1 into a subfolder", File("sub\\dir\\t.txt", 1), true, Temp("sub/dir/t.txt")},
        {"kind 1 may not leave the directory", File("..\\escape.txt", 1), false, ""},
        {"kind 1 absolute", File("/abs.txt", 1), false, ""},
        {"kind 1 drive", File("C:x.txt", 1), false, ""},
        {"kind 2 current directory", File("w.txt", 2), true, Work("w.txt")},
        {"kind 3 folder is created", folder, true, Work("out/deep/f.txt")},
        {"unknown kind", odd, false, ""},
    };
    for (const Case& c : cases) {
        // Each case exports a copy, because export changes held and writtenByThisRun.
        CDataFile f = c.file;
        EXPECT_EQ(ExportIncludedFile(f, TempDir()), c.result) << c.what;
        if (!c.written.empty()) {
            EXPECT_EQ(testing::ReadFile(c.written), "data") << c.what;
        }
        EXPECT_EQ(f.writtenByThisRun, !c.written.empty()) << c.what;
        // Free after export drops the data after every attempt; kind 0 keeps it.
        EXPECT_EQ(f.held, c.file.held && c.file.exportKind == 0) << c.what;
    }
    // The "..\\escape.txt" case must not have written next to the temporary directory.
    EXPECT_FALSE(fs::exists(fs::path(TempDir()).parent_path() / "escape.txt"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(IncludedFiles, ExistingTargetsAndKeepingData) {
    testing::WriteFile(Work("user.txt"), "mine");
    CDataFile keep = File("user.txt", 2);
    // Without overwrite, an existing target is left alone and the export returns false.
    EXPECT_FALSE(ExportIncludedFile(keep, TempDir()));
    EXPECT_EQ(testing::ReadFile(Work("user.txt")), "mine");
    EXPECT_FALSE(keep.held); // dropped even though nothing was written

    CDataFile replace = File("user.txt", 2, "new");
    replace.overwrite = true;
    EXPECT_TRUE(ExportIncludedFile(replace, TempDir()));
    EXPECT_EQ(testing::ReadFile(Work("user.txt")), "new");

    CDataFile kept = File("again.txt", 2);
    // With freeAfterExport off, the data stays held, so a second export succeeds. It needs
    // overwrite because the first export created the file.
    kept.freeAfterExport = false;
    kept.overwrite = true;
    EXPECT_TRUE(ExportIncludedFile(kept, TempDir()));
    EXPECT_TRUE(kept.held);
    EXPECT_TRUE(ExportIncludedFile(kept, TempDir()));
    DiscardIncludedFile(kept);
    // Once the file is discarded, there is no data left to export.
    EXPECT_FALSE(ExportIncludedFile(kept, TempDir()));

    CDataFile noTemp = File("t.txt", 1);
    EXPECT_FALSE(ExportIncludedFile(noTemp, "")); // no temporary directory: nothing in "/"
    EXPECT_FALSE(fs::exists("/t.txt"));
}

TEST_F(IncludedFiles, RemoveDeletesOnlyWhatThisRunWrote) {
    testing::WriteFile(Work("user.txt"), "mine");
    CIncludedFileList list;
    list.push_back(std::make_unique<CDataFile>(File("user.txt", 2))); // target exists: not written
    list.push_back(std::make_unique<CDataFile>(File("ours.txt", 2)));
    list.push_back(nullptr); // an empty slot
    list.push_back(std::make_unique<CDataFile>(File("stay.txt", 2)));
    list.back()->removeAtEnd = false;
    list.push_back(std::make_unique<CDataFile>(File("tmp.txt", 1)));

    // Returns true even though user.txt was already there and was not written.
    EXPECT_TRUE(ExportAllIncludedFiles(list, TempDir()));
    EXPECT_TRUE(fs::exists(Work("ours.txt")));
    EXPECT_TRUE(fs::exists(Temp("tmp.txt")));

    // user.txt existed before the run, so removing it is refused.
    EXPECT_FALSE(RemoveIncludedFile(*list[0], TempDir()));
    EXPECT_TRUE(RemoveIncludedFile(*list[1], TempDir()));
    EXPECT_FALSE(RemoveIncludedFile(*list[1], TempDir())); // gone already
    // Skips the null slot and the entry with removeAtEnd off, removes tmp.txt from the temporary
    // directory, and returns true even though some single removals return false.
    EXPECT_TRUE(RemoveIncludedFiles(list, TempDir()));
    EXPECT_EQ(testing::ReadFile(Work("user.txt")), "mine");
    EXPECT_FALSE(fs::exists(Work("ours.txt")));
    EXPECT_TRUE(fs::exists(Work("stay.txt")));
    EXPECT_FALSE(fs::exists(Temp("tmp.txt")));
}

TEST_F(IncludedFiles, SecureModeRefusesPathsAndFolders) {
    SetSecureMode(true);
    struct Case {
        CDataFile file;
        std::string message;
    };
    CDataFile folder = File("f.txt", 3);
    folder.folder = Work("out");
    const std::vector<Case> cases = {
        {File("sub/x.txt", 2), std::string(msg::kSecureExportTo) + "sub/x.txt"},
        {File("sub\\x.txt", 1), std::string(msg::kSecureExportTo) + "sub\\x.txt"},
        {File("..", 2), std::string(msg::kSecureExportTo) + ".."},
        {File("C:x.txt", 2), std::string(msg::kSecureExportTo) + "C:x.txt"},
        {folder, std::string(msg::kSecureExportDir)},
    };
    // Each refusal reports exactly one message: the path for names with a separator, "..", or a
    // drive, and kSecureExportDir for a folder export.
    for (const Case& c : cases) {
        errors.clear();
        CDataFile f = c.file;
        EXPECT_FALSE(ExportIncludedFile(f, TempDir())) << c.message;
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        EXPECT_TRUE(f.held) << c.message; // a refusal leaves the record as it was
        // Even with writtenByThisRun forced on, removal of a refused name is still refused.
        f.writtenByThisRun = true;
        EXPECT_FALSE(RemoveIncludedFile(f, TempDir())) << c.message;
    }
    // The refused folder export must not have created the folder.
    EXPECT_FALSE(fs::exists(Work("out")));

    // A bare file name in the current directory is still allowed in secure mode.
    CDataFile plain = File("plain.txt", 2);
    EXPECT_TRUE(ExportIncludedFile(plain, TempDir()));
    EXPECT_TRUE(RemoveIncludedFile(plain, TempDir()));
}

TEST_F(IncludedFiles, FindAndGet) {
    CIncludedFileList list;
    list.push_back(std::make_unique<CDataFile>(File("a", 0)));
    list.push_back(std::make_unique<CDataFile>(File("b", 0)));
    list.push_back(std::make_unique<CDataFile>(File("b", 0)));
    // The index of the first match is returned, and the match is case-sensitive.
    EXPECT_EQ(FindIncludedFile(list, "b"), 1);
    EXPECT_EQ(FindIncludedFile(list, "B"), -1);
    EXPECT_EQ(GetIncludedFile(list, 2), list[2].get());
    // Indexes past either end give nullptr.
    EXPECT_EQ(GetIncludedFile(list, 3), nullptr);
    EXPECT_EQ(GetIncludedFile(list, -1), nullptr);
    ClearIncludedFiles(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace velto
