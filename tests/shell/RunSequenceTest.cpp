// The preparation steps: their loading texts in order, and the first failing step stopping
// the sequence with its message.

#include "shell/RunSequence.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeUnits.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Holds a minimal game and an engine with the built-in units registered. Prepare records progress
// as "percent text", the runtime's message boxes as "box:" and the setup's messages as "message:".
// The callbacks capture the sequence by reference, so it must outlive each Prepare call.
struct Sequence {
    CGameData game = fixture::MinimalGame();
    ScriptEngine engine;
    std::vector<std::string> seen; // progress texts with their percentages, and messages
    bool soundShutDown = false;

    Sequence() {
        HostUnits units;
        AddRuntimeUnits(units);
        RegisterBuiltinUnits(engine, units);
    }

    // A fresh GameRuntime is built on every call. graphics defaults to an empty function, and the
    // first test shows preparation still reaches "100 Ready" without it.
    bool Prepare(const std::function<bool()>& graphics = {}) {
        GameRuntime rt(game, engine);
        rt.scriptHost.showMessage = [&](std::string_view text) {
            seen.push_back("box: " + std::string(text));
        };
        RRunSetup setup;
        setup.progress = [&](int percent, std::string_view text) {
            seen.push_back(std::to_string(percent) + " " + std::string(text));
        };
        setup.showMessage = [&](std::string_view text) { seen.push_back("message: " + std::string(text)); };
        setup.prepareGraphics = graphics;
        setup.shutdownSound = [&] { soundShutDown = true; };
        return PrepareGame(rt, setup);
    }
};

// With nothing wrong, each step reports once, in order, with a rising percentage.
TEST(PrepareGame, ShowsEveryStepInOrder) {
    Sequence s;
    EXPECT_TRUE(s.Prepare());
    EXPECT_EQ(s.seen, (std::vector<std::string>{
                          "50 Extracting included files", "55 Preparing extension pacakges",
                          "60 Preparing constants", "61 Preparing triggers", "62 Compiling scripts",
                          "70 Compiling time line actions", "72 Compiling object actions",
                          "80 Preparing sounds", "90 Preparing graphics", "100 Ready"}));
}

// Each case damages one part of the game. Nothing after the failing step reports, and the setup's
// failure message comes last.
TEST(PrepareGame, TheFirstFailingStepEndsIt) {
    struct Case {
        const char* what;
        std::function<void(CGameData&)> damage;
        std::vector<std::string> tail; // what is seen after "55 Preparing extension pacakges"
    };
    const Case cases[] = {
        {"constant",
         [](CGameData& g) {
             // A constant name starting with a digit is rejected. The runtime's box comes before
             // the setup's own message.
             g.constants = {{"1st", "1"}};
         },
         {"60 Preparing constants", "box: Constant name 1st  is not valid.",
          "message: Failed to define the constants."}},
        {"trigger",
         [](CGameData& g) {
             auto t = std::make_unique<CTrigger>();
             t->name = "trg";
             // A condition that cannot be compiled fails the trigger step.
             t->condition = "return (";
             g.triggers.Append("trg", std::move(t));
         },
         {"60 Preparing constants", "61 Preparing triggers", "message: Failed to prepare triggers."}},
        {"script",
         [](CGameData& g) {
             auto script = std::make_unique<CScript>();
             script->code = "x = ;";
             g.scripts.Append("scr", std::move(script));
         },
         {"60 Preparing constants", "61 Preparing triggers", "62 Compiling scripts",
          "message: Failed to compile the scripts."}},
        {"time line",
         [](CGameData& g) {
             auto tl = std::make_unique<CTimeLine>();
             // A moment with code that cannot be compiled fails the time-line step after scripts
             // succeed.
             tl->MomentAt(3).actions.push_back(fixture::CodeAction("x = ;"));
             g.timelines.Append("tl", std::move(tl));
         },
         {"60 Preparing constants", "61 Preparing triggers", "62 Compiling scripts",
          "70 Compiling time line actions", "message: Failed to compile the actions in the time lines."}},
        {"object",
         [](CGameData& g) {
             auto obj = std::make_unique<CObject>();
             // A step event with code that cannot be compiled fails the object step, the last
             // compile step.
             obj->GetOrCreateEvent(ev_step, 0)->actions.push_back(fixture::CodeAction("x = ;"));
             g.objects.Append("obj", std::move(obj));
         },
         {"60 Preparing constants", "61 Preparing triggers", "62 Compiling scripts",
          "70 Compiling time line actions", "72 Compiling object actions",
          "message: Failed to compile the actions in the objects."}},
    };
    for (const Case& c : cases) {
        Sequence s;
        c.damage(s.game);
        EXPECT_FALSE(s.Prepare()) << c.what;
        // No case touches included files or extensions, so every run starts with the same two
        // steps.
        std::vector<std::string> expected = {"50 Extracting included files",
                                             "55 Preparing extension pacakges"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(s.seen, expected) << c.what;
    }
}

// A graphics callback that returns false fails preparation and shuts down the sound that was
// already prepared. It adds no message, so the last line is the graphics progress.
TEST(PrepareGame, FailingGraphicsShutsTheSoundDownWithoutAMessageOfItsOwn) {
    Sequence s;
    EXPECT_FALSE(s.Prepare([] { return false; }));
    EXPECT_TRUE(s.soundShutDown);
    ASSERT_FALSE(s.seen.empty());
    EXPECT_EQ(s.seen.back(), "90 Preparing graphics");
}

TEST(ShutdownGame, ReleasesGraphicsThenSoundThenTheExportedFiles) {
    testing::TempFolder temp;
    Sequence s;
    auto file = std::make_unique<CDataFile>();
    file->name = "level.txt";
    // The file has its data in memory and is marked to be removed at the end.
    file->held = file->hasData = true;
    file->data = fixture::Bytes("level one");
    file->exportKind = 1; // into the temporary directory
    file->removeAtEnd = true;
    s.game.includedFiles.push_back(std::move(file));
    GameRuntime rt(s.game, s.engine);
    RRunSetup setup;
    setup.tempDir = temp.Path();
    setup.shutdownGraphics = [&] { s.seen.push_back("graphics"); };
    setup.shutdownSound = [&] { s.seen.push_back("sound"); };
    // ASSERT is used because the shutdown checks need the file that preparation exports into
    // setup.tempDir.
    ASSERT_TRUE(PrepareGame(rt, setup));
    EXPECT_EQ(testing::ReadFile(temp / "level.txt"), "level one");
    // ShutdownGame calls the graphics callback, then the sound callback, then deletes the exported
    // file.
    ShutdownGame(rt, setup);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"graphics", "sound"}));
    EXPECT_FALSE(std::filesystem::exists(temp / "level.txt"));
}

} // namespace
} // namespace velto
