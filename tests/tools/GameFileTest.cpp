// The plain game file and the bundle: where the data goes and that the runner finds it.

#include "tools/GameFile.h"
#include "tools/PackFixture.h"

#include "data/GameData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace velto {
namespace {

// The game data used by every test here: the marker followed by one more integer. The size checks
// below count this pair as eight bytes.
std::vector<std::uint8_t> Data() {
    CStream s;
    s.WriteInt(kGameMarker);
    s.WriteInt(800);
    return s.TakeBytes();
}

// Overwrites the bytes at offset at with the marker's encoding. The caller must leave room for the
// whole marker after that offset.
void PutMarker(std::vector<std::uint8_t>& bytes, std::size_t at) {
    CStream s;
    s.WriteInt(kGameMarker);
    std::copy(s.Bytes().begin(), s.Bytes().end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(GameFile, PlainFileHasTheDataAtTheFirstMarkerPosition) {
    const std::vector<std::uint8_t> file = MakeGameFile(Data());
    // A plain file puts the data at the first candidate offset, 697344. Its size is that offset
    // plus the eight data bytes.
    ASSERT_EQ(file.size(), 697344u + 8u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "#!/bin/sh");
    // FindGameData reports where the data begins, which is the offset at which it met the marker.
    EXPECT_EQ(FindGameData(CStream(file)), 697344);
}

TEST(GameFile, BundleDataGoesToTheFirstCandidateAfterTheRunner) {
    const struct {
        std::size_t runnerSize;
        std::size_t dataAt;
    } cases[] = {{0, 697344}, {1000, 697344}, {697344, 697344}, {697345, 707344}, {2000000, 2007344}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> runner(c.runnerSize, 0x5A);
        std::vector<std::uint8_t> bundle;
        std::string error;
        ASSERT_TRUE(MakeBundle(runner, Data(), bundle, error)) << error;
        EXPECT_EQ(bundle.size(), c.dataAt + 8) << c.runnerSize;
        // The runner's own bytes come through unchanged at the front of the bundle.
        EXPECT_TRUE(std::equal(runner.begin(), runner.end(), bundle.begin()));
        EXPECT_EQ(FindGameData(CStream(bundle)), static_cast<std::int64_t>(c.dataAt)) << c.runnerSize;
    }
}

TEST(GameFile, RunnerHoldingTheMarkerAtACandidateCannotBeBundled) {
    std::vector<std::uint8_t> runner(800000, 0);
    // Offset 697345 is not on the 697344 + k * 10000 grid, so the search passes over it. The
    // 800000-byte runner's data then lands at 807344.
    PutMarker(runner, 697345); // not a candidate position: harmless
    std::vector<std::uint8_t> bundle;
    std::string error;
    EXPECT_TRUE(MakeBundle(runner, Data(), bundle, error)) << error;
    EXPECT_EQ(FindGameData(CStream(bundle)), 807344);

    // Offset 707344 is a candidate inside the runner. A search would stop there before reaching
    // the appended data, so MakeBundle refuses, explains why, and leaves bundle empty.
    PutMarker(runner, 707344);
    EXPECT_FALSE(MakeBundle(runner, Data(), bundle, error));
    EXPECT_EQ(error,
              "the runner holds the game marker at byte 707344, so data appended to it would never be found");
    EXPECT_TRUE(bundle.empty());
}

// Runs command through the shell and returns all of its standard output, read until end of file.
// status receives pclose's result. If popen fails, the output is empty and status keeps the value
// the caller gave it.
std::string RunAndRead(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

TEST(GameFile, BundledGameRunsItself) {
    test::TempProject p;
    p.Manifest(R"({"gameId": 77, "objects": [{"name": "obj_hero"}], "rooms": [{"name": "rm_start"}]})");
    const std::string output = p.Path("hero");
    // The velto-pack program bundles the velto-run that sits beside it.
    int status = -1;
    // Paths are wrapped in single quotes for the shell. 2>&1 folds the builder's errors into the
    // text, so a failing status shows them.
    const std::string packed = RunAndRead(std::string("'") + VELTO_PACK_PATH + "' '" + p.Dir().string() +
                                              "' -o '" + output + "' --bundle 2>&1",
                                          status);
    ASSERT_EQ(status, 0) << packed;
    const auto perms = std::filesystem::status(output).permissions();
    // The bundle must be executable by its owner so it can be started directly below.
    EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);

    const std::vector<std::uint8_t> runner = test::ReadAll(VELTO_RUN_PATH);
    const std::vector<std::uint8_t> bundle = test::ReadAll(output);
    std::size_t expected = 697344;
    while (expected < runner.size()) expected += 10000;
    EXPECT_EQ(FindGameData(CStream(bundle)), static_cast<std::int64_t>(expected));

    const std::string info = RunAndRead("'" + output + "' --info 2>/dev/null", status);
    EXPECT_EQ(status, 0) << info;
    // Parsing with exceptions turned off yields a discarded value instead of throwing, so invalid
    // output fails the next assertion.
    const nlohmann::json json = nlohmann::json::parse(info, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << info;
    EXPECT_NE(info.find("obj_hero"), std::string::npos) << info;
    EXPECT_NE(info.find("rm_start"), std::string::npos) << info;

    // The same data in a plain game file, given to velto-run.
    ASSERT_EQ(test::RunPack({p.Dir().string(), "-o", p.Path("hero.exe")}).status, 0);
    const std::string plainInfo = RunAndRead(
        std::string("'") + VELTO_RUN_PATH + "' --info '" + p.Path("hero.exe") + "' 2>/dev/null", status);
    EXPECT_EQ(status, 0) << plainInfo;
    // The bundle running itself and velto-run reading the plain file must print the same
    // information.
    EXPECT_EQ(plainInfo, info);
}

} // namespace
} // namespace velto
