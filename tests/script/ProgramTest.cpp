// Language tests in the language: every tests/script/programs/NAME.txt runs through
// `velto-run --run-code`, with the files of the folder NAME.scripts (in name order) as its
// scripts; its standard output must equal NAME.expected. NAME.stderr, when present, holds the
// expected standard error (otherwise it must be empty) and NAME.status the expected exit
// status (otherwise 0).

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(Programs, RunCodeGivesTheExpectedOutput) {
    const fs::path folder = fs::path(VELTO_SOURCE_DIR) / "tests/script/programs";
    std::vector<fs::path> programs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") programs.push_back(entry.path());
    }
    std::sort(programs.begin(), programs.end());
    ASSERT_FALSE(programs.empty());

    testing::TempFolder workdir;
    for (const fs::path& program : programs) {
        auto sibling = [&](const char* extension) {
            return fs::path(program).replace_extension(extension).string();
        };
        const std::string name = program.stem().string();
        std::vector<std::string> args{"--run-code", program.string()};
        const fs::path scripts = fs::path(program).replace_extension(".scripts");
        if (fs::is_directory(scripts)) {
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(scripts)) files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            args.insert(args.end(), files.begin(), files.end());
        }
        const auto r = testing::RunProgram(VELTO_RUN_PATH, args, workdir.Path());
        const int status =
            fs::exists(sibling(".status")) ? std::stoi(testing::ReadFile(sibling(".status"))) : 0;
        EXPECT_EQ(r.status, status) << name << "\n" << r.err;
        EXPECT_EQ(r.out, testing::ReadFile(sibling(".expected"))) << name;
        EXPECT_EQ(r.err, testing::ReadFile(sibling(".stderr"))) << name;
    }
}

} // namespace
} // namespace velto
