// velto-run as a program: --info, playing the data appended to itself, and what a run leaves
// behind in the working and temporary directories.

#include "support/GameFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace velto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built runner on a game file the fixture writes. TMPDIR points at the test folder, so
// the runner's temporary directory is made there, and counting the folder's entries at the end
// shows whether it was removed.
TEST(Runner, InfoDescribesTheGame) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "full.exe", fixture::GameFile(fixture::FullGame()));
    const auto r =
        testing::RunProgram(VELTO_RUN_PATH, {"--info", folder / "full.exe"}, {}, {{"TMPDIR", folder.Path()}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // With no callback and exceptions turned off, parse returns a discarded value instead of
    // throwing, so malformed output fails the next assertion with the output printed.
    const json j = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;

    EXPECT_EQ(j["version"], 800);
    EXPECT_EQ(j["debug"], false);
    EXPECT_EQ(j["game_id"], 4242);
    EXPECT_EQ(j["guid"], "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    EXPECT_EQ(j["settings"]["scaling"], 0);
    EXPECT_EQ(j["settings"]["loadingImage"], false);
    EXPECT_EQ(j["help"]["caption"], "About the game");
    EXPECT_EQ(j["library_init_codes"], 1);
    EXPECT_EQ(j["room_order"], json::array({0, 1}));

    const json& sprite = j["sprites"].at(0);
    EXPECT_EQ(sprite["name"], "spr_h\u00e9ro"); // Windows-1252 0xE9 is U+00E9
    EXPECT_EQ(sprite["subimages"], 2);
    EXPECT_EQ(sprite["width"], 4);
    EXPECT_EQ(sprite["height"], 3);
    EXPECT_EQ(sprite["xorigin"], 1);
    EXPECT_EQ(sprite["bbox"], json::array({1, 0, 3, 2}));
    EXPECT_EQ(j["backgrounds"].at(0)["width"], 8);
    EXPECT_EQ(j["sounds"].at(0)["file_name"], "beep.wav");
    EXPECT_EQ(j["sounds"].at(0)["volume"], 0.5);
    EXPECT_EQ(j["paths"].at(0)["points"], 3);
    EXPECT_EQ(j["paths"].at(0)["length"], 150.0);
    EXPECT_EQ(j["scripts"].at(0)["name"], "scr_double");
    EXPECT_EQ(j["fonts"].at(0)["font_name"], "Arial");
    EXPECT_EQ(j["timelines"].at(0)["moments"], 1);

    // Empty slots are left out; the indices say where each resource is.
    ASSERT_EQ(j["objects"].size(), 2u);
    EXPECT_EQ(j["objects"][0]["events"], 2);
    // The second listed object reports index 2, so a gap in the slots was skipped, and its parent
    // is given as the slot index 0.
    EXPECT_EQ(j["objects"][1]["index"], 2);
    EXPECT_EQ(j["objects"][1]["parent"], 0);
    EXPECT_EQ(j["rooms"][0]["caption"], "First room");
    EXPECT_EQ(j["rooms"][0]["instances"], 2);
    EXPECT_EQ(j["rooms"][0]["tiles"], 1);
    ASSERT_EQ(j["triggers"].size(), 1u);
    EXPECT_EQ(j["triggers"][0]["constant_name"], "TRIG_EDGE");
    // The constant's value comes back as the text "3", not as a number.
    EXPECT_EQ(j["constants"], json::parse(R"([{"name":"MAX_LIVES","value":"3"}])"));
    EXPECT_EQ(j["included_files"], json::parse(R"([{"name":"readme.txt","export_kind":0,"size":7}])"));
    EXPECT_EQ(j["extension_packages"], json::parse(R"([{"name":"tools","files":2}])"));

    // The temporary directory is gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// Builds a self-contained game: the runner's own bytes, zero padding, then the game data starting
// at a marker position. Started with no file argument, the runner has to find the data inside
// itself.
TEST(Runner, PlaysTheDataAppendedToItself) {
    testing::TempFolder folder;
    std::vector<std::uint8_t> exe;
    {
        const std::string runner = testing::ReadFile(VELTO_RUN_PATH);
        exe.assign(runner.begin(), runner.end());
    }
    // Marker positions are kFirstMarkerPosition plus whole multiples of kMarkerStep, and the loop
    // picks the first one at or past the runner's end so the data never overwrites runner bytes.
    // For example, with a first position of 1000, a step of 500 and 2200 runner bytes, it moves
    // 1000, 1500, 2000, 2500 and stops at 2500.
    std::size_t position = kFirstMarkerPosition;
    while (position < exe.size()) position += kMarkerStep;
    // GameFile is told the position and its result is sliced from that offset, so the appended
    // bytes sit at the offset they were laid out for.
    const std::vector<std::uint8_t> data = fixture::GameFile(fixture::MinimalGame(), position);
    exe.resize(position); // the runner's bytes, then zero padding up to the data
    exe.insert(exe.end(), data.begin() + static_cast<std::ptrdiff_t>(position), data.end());
    const std::string path = folder / "My Game.exe";
    testing::WriteFile(path, exe);
    // The written copy must be executable to be started; owner_all gives the owner read, write and
    // execute.
    fs::permissions(path, fs::perms::owner_all);

    // No file argument is given, so the game can only come from the executable itself.
    const auto r = testing::RunProgram(path, {"--info"}, {}, {{"TMPDIR", folder.Path()}});
    EXPECT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out, nullptr, false);
    EXPECT_EQ(j["room_order"], json::array({0})) << r.out;

    // Messages carry the executable's name as the caption.
    testing::WriteFile(
        path, std::vector<std::uint8_t>(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(position)));
    // Cut back to the runner and its padding, the file holds no game, so the run exits with 1 and
    // the caption is the file name without .exe.
    const auto bad = testing::RunProgram(path, {"--info"}, {}, {{"TMPDIR", folder.Path()}});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "My Game: Error: Not a valid game file.\n");
}

TEST(Runner, ExportsIncludedFilesAndRemovesOnlyItsOwn) {
    testing::TempFolder folder, tmp;
    CGameData game = fixture::MinimalGame();
    // Debug mode turns on the loading-step messages checked at the end.
    game.debugMode = true;
    auto add = [&game](const std::string& name, bool removeAtEnd, bool overwrite) {
        auto f = std::make_unique<CDataFile>();
        f->name = name;
        f->held = f->hasData = true;
        f->data = fixture::Bytes("from the game");
        f->removeAtEnd = removeAtEnd;
        f->overwrite = overwrite;
        game.includedFiles.push_back(std::move(f));
    };
    add("keep.txt", false, false);
    // user.txt is also marked for removal, but the player's file already exists and overwrite is
    // off, so the game never writes it and must not delete it: only files the run itself created
    // are removed.
    add("gone.txt", true, false);
    add("user.txt", true, false);
    testing::WriteFile(folder / "user.txt", "the player's own");
    testing::WriteFile(folder / "game.exe", fixture::GameFile(game));

    // The working directory defaults to the game's folder, wherever the runner starts.
    const auto r =
        testing::RunProgram(VELTO_RUN_PATH, {"--headless", "--fast", "--steps", "1", folder / "game.exe"},
                            tmp.Path(), {{"TMPDIR", tmp.Path()}});
    // The runner starts in tmp, yet the exported files are looked for in the game's folder.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::ReadFile(folder / "keep.txt"), "from the game");
    EXPECT_FALSE(fs::exists(folder / "gone.txt"));
    EXPECT_EQ(testing::ReadFile(folder / "user.txt"), "the player's own");
    EXPECT_TRUE(fs::is_empty(tmp.Path())); // the temporary directory went at exit

    // Debug mode prints each loading step.
    EXPECT_NE(r.err.find("[  5%] Loading triggers\n"), std::string::npos) << r.err;
    // The percentage is right-aligned in three characters inside the brackets.
    EXPECT_NE(r.err.find("[ 49%] Loading room order\n"), std::string::npos) << r.err;
}

} // namespace
} // namespace velto
