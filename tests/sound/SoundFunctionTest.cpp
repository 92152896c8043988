/*
 * Tests the sound and CD functions that games call: how they behave with no sound system, how
 * missing sounds are reported, how sounds are added, replaced, discarded and deleted as resources,
 * and what the CD wrapper sends to a drive. Most tests use a SoundRig for the engine, temporary
 * folder and captured errors; the first builds a bare ScriptEngine with its own error presenter.
 * FakeDrive records each command string and answers from a fixed table, and CCdAudio is built
 * around the callable it returns. In SoundsAsResources each case relies on the changes made by the
 * cases before it.
 */
#include "SoundRig.h"

#include "script/BuiltinUnits.h"
#include "script/Code.h"
#include "sound/CdAudio.h"
#include "sound/Function_Sound.h"
#include "sound/Function_SoundResource.h"
#include "sound/SoundMessages.h"

#include <map>

namespace velto::test {
namespace {

// Reports secure mode, so CommandStringsFromGames can check that MCI_command then reaches no
// drive.
class SecureServices final : public BuiltinServices {
public:
    bool SecureMode() const override { return true; }
};

// Code run outside a game has no sound system: every sound is missing, as on a machine
// without a sound device, and there is no CD drive.
TEST(SoundFunctions, WithoutASoundSystem) {
    ScriptEngine engine;
    // Only the function units are registered, with no SoundRig, so every sound call runs without a
    // sound system.
    RegisterBuiltinUnits(engine, HostUnits{.soundResourceFunctions = RegisterSoundResourceUnit,
                                           .soundFunctions = RegisterSoundUnit});
    // Keeps every error shown and answers Ignore, so the code goes on to return its result after a
    // missing-sound error.
    struct Presenter final : ErrorPresenter {
        std::vector<std::string> shown;
        Choice ShowErrorWindow(std::string_view m, bool) override {
            shown.emplace_back(m);
            return Choice::Ignore;
        }
        void AppendToLog(std::string_view, bool) override {}
    } presenter;
    engine.errors.presenter = &presenter;
    ListWorld world;
    engine.world = &world;
    // The single instance runs each piece of code as both self and other.
    ScriptInstance& self = world.Add(0);
    struct Case {
        const char* code;
        const char* result;
        bool missingSound;
    } cases[] = {
        {"sound_play(0)", "0", true},
        {"sound_loop(3)", "0", true},
        {"sound_volume(0, 1)", "0", true},
        {"sound_effect_echo(0, 1, 2, 3, 4, 5)", "0", true},
        {"sound_3d_set_sound_cone(0, 1, 2, 3, 4, 5, 6)", "0", true},
        {"sound_isplaying(0)", "0", false},
        {"sound_stop_all()", "0", false},
        {"sound_global_volume(1)", "0", false},
        {"cd_present()", "0", false},
        {"cd_number()", "0", false},
        {"cd_play(1, 3)", "0", false},
        {"cd_track_position()", "0", false},
        {"MCI_command('status cdaudio mode')", "", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so each case's errors are checked on their own.
        presenter.shown.clear();
        CCode code(c.code, true);
        ASSERT_TRUE(code.Compile(engine)) << c.code;
        Value result;
        EXPECT_TRUE(engine.Execute(code, &self, &self, result));
        // Results are compared as text: strings as they are, and reals cut to an int, so "0"
        // matches a numeric 0 and "" matches the empty MCI reply.
        EXPECT_EQ(result.IsString() ? std::string(result.StringPart())
                                    : std::to_string(int(result.RealPart())),
                  c.result)
            << c.code;
        // Only calls that name a sound report it missing; queries such as sound_isplaying, global
        // calls and CD calls report nothing.
        const std::vector<std::string> expected =
            c.missingSound ? std::vector<std::string>{std::string(msg::kSoundDoesNotExist)}
                           : std::vector<std::string>{};
        EXPECT_EQ(presenter.shown, expected) << c.code;
    }
}

TEST(SoundFunctions, MissingSoundsInAGame) {
    SoundRig rig;
    rig.Add(SineWav(441, 0.1), kSoundNormal);
    // Four calls give three errors: sound 1, sound -1 and sound 5 do not exist, while
    // sound_stop(0) names the sound that was added.
    rig.Run("sound_play(1); sound_pan(-1, 0); sound_stop(0); sound_effect_set(5, 1)");
    EXPECT_EQ(rig.errors, std::vector<std::string>(3, std::string(msg::kSoundDoesNotExist)));
    rig.errors.clear();
    // Asking whether a missing sound plays gives 0 and no error.
    EXPECT_EQ(rig.Eval("sound_isplaying(1)").RealPart(), 0);
    EXPECT_TRUE(rig.errors.empty());
}

// The sounds as resources: what games ask about them, their samples freed and restored, and
// sounds added, replaced and deleted while the game runs; a deleted sound stops playing.
TEST(SoundFunctions, SoundsAsResources) {
    SoundRig rig;
    rig.Add(SineWav(441, 2), kSoundNormal);
    const std::string tone = rig.temp / "Tone.wav";
    testing::WriteFile(tone, SineWav(882, 2));
    const std::string missing = rig.temp / "missing.wav";

    struct Case {
        std::string code;
        std::string result;
    } cases[] = {
        {"sound_exists(0)", "1"},
        {"sound_exists(1)", "0"},
        {"sound_name(0) == sound_get_name(0)", "1"},
        {"sound_name(7)", "<undefined>"},
        {"sound_get_kind(0)", "0"},
        {"sound_get_kind(7)", "-1"},
        {"sound_get_preload(0)", "1"},
        {"sound_get_preload(-1)", "-1"},
        {"sound_add('" + missing + "', 0, 1)", "-1"},
        {"sound_add('" + tone + "', 1, 0)", "1"},
        {"sound_get_kind(1)", "1"},
        {"sound_get_preload(1)", "0"},
        {"sound_get_name(1)", "__newsound1"},
        {"sound_replace(0, '" + missing + "', 3, 1)", "0"},
        {"sound_get_kind(0)", "0"},
        {"sound_replace(0, '" + tone + "', 3, 0)", "1"},
        {"sound_get_kind(0)", "3"},
        {"sound_delete(0)", "1"},
        {"sound_exists(0)", "0"},
        {"sound_exists(1)", "1"},
    };
    // The cases run in order on one rig: sound_add returns 1 because sound 0 already exists, and
    // deleting sound 0 leaves sound 1 in place.
    for (const Case& c : cases) {
        const Value v = rig.Eval(c.code);
        EXPECT_EQ(v.IsString() ? std::string(v.StringPart()) : std::to_string(int(v.RealPart())), c.result)
            << c.code;
    }
    EXPECT_TRUE(rig.errors.empty());
    // Sound 0 is deleted by now, so replace and delete return 0 and report. Discard and restore of
    // the missing sound add no further errors.
    EXPECT_EQ(rig.Eval("sound_replace(0, '" + tone + "', 0, 1)").RealPart(), 0);
    EXPECT_EQ(rig.Eval("sound_delete(0)").RealPart(), 0);
    rig.Run("sound_discard(0); sound_restore(0)");
    EXPECT_EQ(rig.errors, (std::vector<std::string>{std::string(msg::kReplaceMissingSound),
                                                    std::string(msg::kDeleteMissingSound)}));

    // Discard frees the sample, restore makes it again; deleting a playing sound stops it.
    rig.Run("sound_discard(1)");
    // A discarded sound has no sample, and restore makes a new one with an index of zero or more.
    EXPECT_EQ(rig.Sound(1).sample, -1);
    rig.Run("sound_restore(1)");
    EXPECT_GE(rig.Sound(1).sample, 0);
    rig.Run("sound_loop(1)");
    EXPECT_NEAR(rig.Render(200).Tone(0, 882, 50, 200), 0.5, 0.02);
    rig.Run("sound_delete(1)");
    EXPECT_EQ(rig.Render(100).Peak(0, 0, 100), 0);
}

// A CD drive that answers like one holding a disc of ten tracks, third track playing at
// 2:05, and that records every command.
class FakeDrive {
public:
    std::vector<std::string> commands;
    // The position reply is read as track 3 at 2 min 5 s, which the track and track position cases
    // expect as 3 and 125000 ms.
    std::map<std::string, std::string> replies = {
        {"status cdaudio media present", "true"},  {"status cdaudio number of tracks", "10"},
        {"status cdaudio mode", "playing"},        {"status cdaudio position", "03:02:05:00"},
        {"status cdaudio length wait", "2940000"},
    };

    CdCommandDevice Device() {
        // The callable keeps this, so the FakeDrive must outlive any CCdAudio built on it. A
        // command missing from the table gets an empty reply.
        return [this](std::string_view command) {
            commands.emplace_back(command);
            const auto it = replies.find(std::string(command));
            return it == replies.end() ? std::string() : it->second;
        };
    }
    // The commands other than the presence check and time formats.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        // rfind at position 0 is a prefix test, so every "set cdaudio time ..." command is left
        // out.
        for (const std::string& c : commands)
            if (c != "open cdaudio" && c != "status cdaudio media present" &&
                c.rfind("set cdaudio time", 0) != 0)
                out.push_back(c);
        return out;
    }
};

TEST(CdAudio, CommandsSentToADrive) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<int(CCdAudio&)> call;
        int result;
        Strings actions;
    } cases[] = {
        {"play 3..2 does nothing",
         [](CCdAudio& cd) {
             cd.Play(3, 2);
             return 0;
         },
         0,
         {}},
        {"play 0..99 from the first track to the end",
         [](CCdAudio& cd) {
             // With ten tracks, a last track beyond the disc plays to the end with no "to", and
             // track 0 starts from 1.
             cd.Play(0, 99);
             return 0;
         },
         0,
         {"status cdaudio number of tracks", "play cdaudio from 1"}},
        {"play 2..5 up to the start of 6",
         [](CCdAudio& cd) {
             // The range ends at the start of the next track, so tracks 2 to 5 send "to 6".
             cd.Play(2, 5);
             return 0;
         },
         0,
         {"status cdaudio number of tracks", "play cdaudio from 2 to 6"}},
        {"track", [](CCdAudio& cd) { return cd.Track(); }, 3, {"status cdaudio position"}},
        {"track position",
         [](CCdAudio& cd) { return cd.TrackPosition(); },
         125000,
         {"status cdaudio position"}},
        {"length", [](CCdAudio& cd) { return cd.Length(); }, 2940000, {"status cdaudio length wait"}},
        {"track length beyond the disc",
         [](CCdAudio& cd) { return cd.TrackLength(11); },
         0,
         {"status cdaudio number of tracks"}},
        {"set track position while playing",
         [](CCdAudio& cd) {
             // The expected command "3:2:5" drops the 999 ms below a whole second.
             cd.SetTrackPosition(125999);
             return 0;
         },
         0,
         {"status cdaudio position", "status cdaudio mode", "play cdaudio from 3:2:5"}},
        {"set position",
         [](CCdAudio& cd) {
             cd.SetPosition(5000);
             return 0;
         },
         0,
         {"status cdaudio mode", "play cdaudio from 5000"}},
        {"paused asks twice",
         [](CCdAudio& cd) { return cd.Paused() ? 1 : 0; },
         0,
         {"status cdaudio mode", "status cdaudio mode"}},
        {"door",
         [](CCdAudio& cd) {
             cd.OpenDoor();
             return 0;
         },
         0,
         {"set cdaudio door open"}},
    };
    for (const Case& c : cases) {
        // A new drive and CCdAudio for each case keep the commands of one case out of the next.
        FakeDrive drive;
        CCdAudio cd(drive.Device());
        EXPECT_EQ(c.call(cd), c.result) << c.what;
        EXPECT_EQ(drive.Actions(), c.actions) << c.what;
    }

    // Without a disc nothing but the presence check is sent.
    FakeDrive empty;
    // With the presence check answering false, Play, Stop and Number send nothing more, and Number
    // gives 0.
    empty.replies["status cdaudio media present"] = "false";
    CCdAudio cd(empty.Device());
    cd.Play(1, 2);
    cd.Stop();
    EXPECT_EQ(cd.Number(), 0);
    EXPECT_EQ(empty.Actions(), Strings{});
}

// A game's command strings reach the drive only when they are CD commands, and never in
// secure mode.
TEST(CdAudio, CommandStringsFromGames) {
    FakeDrive drive;
    SoundRig rig;
    // Puts the fake drive in place of the rig's CD audio, so the game's MCI_command calls reach
    // it.
    rig.system.Cd() = CCdAudio(drive.Device());
    EXPECT_EQ(rig.Eval("MCI_command('status cdaudio mode')").StringPart(), "playing");
    // The upper-case command does reach the drive, as the list below shows, but it is not in the
    // reply table, so the reply is empty.
    EXPECT_EQ(rig.Eval("MCI_command('STATUS CDAUDIO number of tracks')").StringPart(), "");
    EXPECT_EQ(rig.Eval("MCI_command('open c:\\x.wav type waveaudio alias w')").StringPart(), "");
    // A "save" command never reaches the drive, even though it names cdaudio.
    EXPECT_EQ(rig.Eval("MCI_command('save cdaudio x.wav')").StringPart(), "");
    EXPECT_EQ(drive.commands,
              (std::vector<std::string>{"status cdaudio mode", "STATUS CDAUDIO number of tracks"}));
    EXPECT_EQ(rig.Eval("cd_number()").RealPart(), 10);

    SecureServices secure;
    // Once the services report secure mode, even a command that worked before gives "" and reaches
    // no drive.
    rig.engine.services = &secure;
    drive.commands.clear();
    EXPECT_EQ(rig.Eval("MCI_command('status cdaudio mode')").StringPart(), "");
    EXPECT_TRUE(drive.commands.empty());
}

} // namespace
} // namespace velto::test
