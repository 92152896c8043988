#include "SoundRig.h"

#include "sound/MidiSynth.h"
#include "sound/SoundMessages.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <utility>

namespace velto::test {
namespace {

// A sine of amplitude 0.5 at the recording's own level.
const double kFullRms = 0.5 / std::sqrt(2.0);
constexpr double kSilentDb = -90;

double LevelDb(const Rendered& r, int channel) {
    return ToDb(r.Rms(channel, 100, 400) / kFullRms);
}

// Volume, pan and master volume as games set them: the levels the engine keeps (hundredths of
// a decibel) and what is heard on each side, against the recording played at volume 1.
TEST(SoundPlayback, VolumePanAndMasterVolumeSetTheHeardLevel) {
    struct Case {
        const char* setup;
        int volume, pan, master;
        double leftDb, rightDb; // kSilentDb: nothing measurable
    } cases[] = {
        {"", 0, 0, 1000, 0, 0},
        {"sound_volume(0, 0.5)", -4800, 0, 1000, -48, -48},
        {"sound_volume(0, 0)", -9600, 0, 1000, -96, -96},
        {"sound_volume(0, 2)", 0, 0, 1000, 0, 0}, // held to 1: never boosted
        {"sound_volume(0, -3)", -9600, 0, 1000, -96, -96},
        {"sound_pan(0, -1)", 0, -10000, 1000, 0, kSilentDb},
        {"sound_pan(0, 1)", 0, 10000, 1000, kSilentDb, 0},
        {"sound_pan(0, 0.5)", 0, 5000, 1000, -50, 0},
        {"sound_pan(0, 7)", 0, 10000, 1000, kSilentDb, 0},
        {"sound_global_volume(0.5)", 0, 0, -4500, -55, -55},
        {"sound_global_volume(0)", 0, 0, -10000, kSilentDb, kSilentDb},
        {"sound_global_volume(2)", 0, 0, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        SoundRig rig;
        rig.Add(SineWav(441, 1), kSoundNormal);
        rig.Run(c.setup);
        rig.Run("sound_play(0)");
        const Rendered r = rig.Render(500);
        const int sample = rig.Sound(0).sample;
        EXPECT_EQ(rig.system.Engine().VolumeHundredths(sample), c.volume);
        EXPECT_EQ(rig.system.Engine().PanHundredths(sample), c.pan);
        EXPECT_EQ(rig.system.Engine().MasterHundredths(), c.master);
        for (int side = 0; side < 2; ++side) {
            const double expected = side == 0 ? c.leftDb : c.rightDb;
            if (expected == kSilentDb)
                EXPECT_LT(LevelDb(r, side), kSilentDb) << "side " << side;
            else
                EXPECT_NEAR(LevelDb(r, side), expected, 0.5) << "side " << side;
        }
        EXPECT_TRUE(rig.errors.empty());
    }
}

TEST(SoundPlayback, FadeMovesTheVolumeInDecibelsOverTheTime) {
    SoundRig rig;
    rig.Add(SineWav(441, 2), kSoundNormal);
    rig.Run("sound_play(0); sound_fade(0, 0, 1000)");
    const Rendered r = rig.Render(1400);
    // -96 dB spread evenly over one second.
    EXPECT_NEAR(ToDb(r.Rms(0, 230, 270) / kFullRms), -24, 2);
    EXPECT_NEAR(ToDb(r.Rms(0, 480, 520) / kFullRms), -48, 2);
    EXPECT_NEAR(ToDb(r.Rms(1, 1100, 1300) / kFullRms), -96, 1);
    // Back up again from where it is.
    rig.Run("sound_fade(0, 1, 200)");
    const Rendered up = rig.Render(400);
    EXPECT_NEAR(ToDb(up.Rms(0, 250, 350) / kFullRms), 0, 0.5);
}

// Normal sounds sound together; a second background music replaces the first, and so does a
// second multimedia sound, which the single media player plays.
TEST(SoundPlayback, WhichSoundsPlayTogether) {
    struct Case {
        int kind;
        bool firstGoesOn;
    } cases[] = {
        {kSoundNormal, true}, {kSound3D, true}, {kSoundBackground, false}, {kSoundMultimedia, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SoundRig rig;
        rig.Add(SineWav(441, 2), c.kind);
        rig.Add(SineWav(882, 2), c.kind);
        rig.Run("sound_play(0)");
        const double first = rig.Render(200).Tone(0, 441, 50, 200);
        EXPECT_GT(first, 0.25); // a 3D sound is spread over both sides
        rig.Run("sound_play(1)");
        const Rendered after = rig.Render(400);
        EXPECT_NEAR(after.Tone(0, 882, 100, 400), first, 0.01);
        if (c.firstGoesOn) {
            EXPECT_NEAR(after.Tone(0, 441, 100, 400), first, 0.01);
        } else {
            EXPECT_LT(after.Tone(0, 441, 100, 400), 0.001);
        }
        EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), c.firstGoesOn ? 1 : 0);
        EXPECT_EQ(rig.Eval("sound_isplaying(1)").RealPart(), 1);
    }
}

TEST(SoundPlayback, OnceLoopAndStop) {
    SoundRig rig;
    rig.Add(SineWav(500, 0.1), kSoundNormal); // fifty whole cycles
    rig.Run("sound_play(0)");
    EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 1);
    Rendered r = rig.Render(400);
    EXPECT_GT(r.Rms(0, 10, 90), 0.3);
    EXPECT_EQ(r.Peak(0, 150, 400), 0);
    EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 0);

    rig.Run("sound_loop(0)");
    r = rig.Render(1000);
    EXPECT_NEAR(r.Tone(0, 500, 0, 1000), 0.5, 0.01); // seamless repeats
    EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 1);

    rig.Run("sound_stop(0)");
    EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 0);
    EXPECT_EQ(rig.Render(200).Peak(0, 0, 200), 0);

    // Two starts overlap, and stop_all ends both.
    rig.Run("sound_loop(0); sound_loop(0)");
    EXPECT_NEAR(rig.Render(300).Tone(0, 500, 0, 300), 1.0, 0.02);
    rig.Run("sound_stop_all()");
    EXPECT_EQ(rig.Render(200).Peak(0, 0, 200), 0);
}

// A 3D sound falls off as minimum distance / distance, and not beyond the maximum distance.
TEST(SoundPlayback, ThreeDimensionalSoundFallsOffWithDistance) {
    struct Case {
        const char* setup;
        double db; // against the sound at distance 1
    } cases[] = {
        {"sound_3d_set_sound_position(0, 0, 0, 10)", -20},
        {"sound_3d_set_sound_position(0, 0, 0, 100)", -40},
        {"sound_3d_set_sound_distance(0, 10, 1000); sound_3d_set_sound_position(0, 0, 0, 10)", 0},
        {"sound_3d_set_sound_distance(0, 1, 5); sound_3d_set_sound_position(0, 0, 0, 100)", -14},
        // Only 3D sounds have a place.
        {"sound_pan(0, 1)", 0},
    };
    auto both = [](const Rendered& r) { return std::hypot(r.Rms(0, 100, 400), r.Rms(1, 100, 400)); };
    SoundRig near;
    near.Add(SineWav(441, 1), kSound3D);
    near.Run("sound_3d_set_sound_position(0, 0, 0, 1); sound_play(0)");
    const double reference = both(near.Render(500));
    ASSERT_GT(reference, 0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        SoundRig rig;
        rig.Add(SineWav(441, 1), kSound3D);
        rig.Run("sound_3d_set_sound_position(0, 0, 0, 1)");
        rig.Run(c.setup);
        rig.Run("sound_play(0)");
        EXPECT_NEAR(ToDb(both(rig.Render(500)) / reference), c.db, 0.5);
    }
}

TEST(SoundPlayback, MidiPlaysThroughTheSynthesizerAtTheMusicTempo) {
    if (FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    for (double tempo : {1.0, 2.0}) {
        SCOPED_TRACE(tempo);
        SoundRig rig;
        rig.Add(MidiFile({69, 72}, 2), kSoundBackground, ".mid"); // two notes of one second
        ASSERT_EQ(rig.Sound(0).kind, kSoundBackground);
        rig.Run("sound_background_tempo(" + std::to_string(tempo) + "); sound_play(0)");
        const Rendered r = rig.Render(1500);
        EXPECT_GT(r.Tone(0, 440, 100, 400), 0.005); // the first note is an A
        // At double tempo the piece of two seconds is over after one.
        EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), tempo == 1 ? 1 : 0);
    }
}

// Sound files that cannot be read give silence: the engine hands them to the media player as
// files, which cannot play them either.
TEST(SoundPlayback, DamagedFilesGiveSilence) {
    const std::vector<std::uint8_t> wav = SineWav(441, 0.2);
    std::vector<std::uint8_t> garbage(3000);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    std::vector<std::uint8_t> wrongHeader = wav;
    wrongHeader[0] = 'X';
    std::vector<std::uint8_t> badFormat = wav;
    badFormat[20] = 0x34; // an unknown sample format
    badFormat[21] = 0x12;
    const std::vector<std::uint8_t> midi = MidiFile({60});
    std::vector<std::uint8_t> midiLongTrack = midi;
    midiLongTrack[21] = 0x7F; // the track claims more bytes than follow
    std::vector<std::uint8_t> midiBadEvent = midi;
    midiBadEvent[26] = 0xF2; // a system message where the first note starts
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fileType;
    } cases[] = {
        {"empty", {}, ".wav"},
        {"header cut short", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30), ".wav"},
        {"wrong header", wrongHeader, ".wav"},
        {"unknown sample format", badFormat, ".wav"},
        {"garbage", garbage, ".ogg"},
        {"MIDI header only", std::vector<std::uint8_t>(midi.begin(), midi.begin() + 14), ".mid"},
        {"MIDI track longer than the file", midiLongTrack, ".mid"},
        {"MIDI with a bad event", midiBadEvent, ".mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRig rig;
        rig.Add(c.bytes, kSoundNormal, c.fileType);
        const CSound& sound = rig.Sound(0);
        // Played from a temporary file with the sound's bytes.
        EXPECT_EQ(sound.kind, kSoundMultimedia);
        EXPECT_FALSE(sound.hasData);
        EXPECT_EQ(testing::ReadFile(sound.tempFile), std::string(c.bytes.begin(), c.bytes.end()));
        rig.Run("sound_loop(0); sound_volume(0, 1); sound_effect_set(0, 2)");
        EXPECT_EQ(rig.Render(300).Peak(0, 0, 300), 0);
        EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 0);
        EXPECT_TRUE(rig.messages.empty());
        EXPECT_TRUE(rig.errors.empty());
    }
}

// A multimedia sound plays from its temporary file through the media player, at full volume
// whatever the sound's volume and without its effects.
TEST(SoundPlayback, MultimediaSoundPlaysFromItsFile) {
    SoundRig rig;
    const int index = rig.Add(SineWav(441, 1), kSoundMultimedia, ".wav/../../escape");
    const CSound& sound = rig.Sound(index);
    // A file type that could name a folder does not become part of the name.
    EXPECT_EQ(std::filesystem::path(sound.tempFile).parent_path(), rig.temp.Path());
    EXPECT_EQ(std::filesystem::path(sound.tempFile).filename(), "a1");
    rig.Run("sound_volume(0, 0); sound_effect_set(0, se_gargle); sound_play(0)");
    EXPECT_NEAR(rig.Render(500).Tone(0, 441, 100, 400), 0.5, 0.01);
    EXPECT_EQ(rig.Eval("sound_isplaying(0)").RealPart(), 1);
    rig.Run("sound_stop(0)");
    EXPECT_EQ(rig.Render(100).Peak(0, 0, 100), 0);
}

TEST(SoundPlayback, MusicFileNameTooLongForThePlayer) {
    SoundRig rig;
    const std::string longName = rig.temp / (std::string(130, 'm') + ".wav");
    testing::WriteFile(longName, SineWav(441, 0.5));
    auto sound = std::make_unique<CSound>();
    sound->kind = kSoundMultimedia;
    sound->tempFile = longName;
    rig.sounds.Append("long", std::move(sound));
    rig.Run("sound_play(0)");
    EXPECT_EQ(rig.messages, std::vector<std::string>{std::string(msg::kMusicNameTooLong)});
    EXPECT_EQ(rig.Render(200).Peak(0, 0, 200), 0);
}

// A sound that is discarded, replaced or deleted stops first; a failed replacement leaves the
// sound as it was.
TEST(SoundPlayback, DiscardAndReplaceStopTheSoundFirst) {
    SoundRig rig;
    rig.Add(SineWav(441, 2), kSoundNormal);
    CSound& sound = rig.Sound(0);
    rig.Run("sound_loop(0)");
    rig.Render(100);
    rig.system.Discard(sound);
    EXPECT_EQ(sound.sample, -1);
    EXPECT_EQ(rig.Render(100).Peak(0, 0, 100), 0);
    // Playing it again makes it playable on demand.
    rig.Run("sound_play(0)");
    EXPECT_NEAR(rig.Render(200).Tone(0, 441, 50, 200), 0.5, 0.02);

    EXPECT_FALSE(rig.system.LoadFromFile(sound, rig.temp / "missing.wav", kSoundNormal, true));
    EXPECT_TRUE(sound.hasData);
    EXPECT_EQ(sound.kind, kSoundNormal);
    EXPECT_NEAR(rig.Render(200).Tone(0, 441, 0, 200), 0.5, 0.02); // still playing

    const std::string other = rig.temp / "Other.WAV";
    testing::WriteFile(other, SineWav(882, 1));
    ASSERT_TRUE(rig.system.LoadFromFile(sound, other, kSoundBackground, false));
    EXPECT_EQ(sound.fileName, "Other.WAV");
    EXPECT_EQ(sound.fileType, ".WAV");
    EXPECT_EQ(sound.kind, kSoundBackground);
    EXPECT_FALSE(sound.preload);
    EXPECT_EQ(sound.sample, -1); // not preloaded
    EXPECT_EQ(rig.Render(100).Peak(0, 0, 100), 0);
    rig.Run("sound_play(0)");
    EXPECT_NEAR(rig.Render(200).Tone(0, 882, 50, 200), 0.5, 0.02);
}

// Without an output device the game goes on silently: one message, then every sound is a
// multimedia sound that plays nowhere. Headless runs ask for no device and get no message.
TEST(SoundPlayback, NoDevice) {
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        AudioOpener none = [] { return std::unique_ptr<AudioDevice>(); };
        SoundRig rig(wanted ? none : AudioOpener());
        rig.system.Start(); // a second start says nothing more
        rig.Add(SineWav(441, 0.5), kSoundNormal);
        rig.Add(SineWav(441, 0.5), kSound3D);
        EXPECT_EQ(rig.Sound(0).kind, kSoundMultimedia);
        EXPECT_FALSE(rig.Sound(1).tempFile.empty());
        rig.Run(
            "sound_play(0); sound_loop(1); sound_volume(1, 0.5); sound_3d_set_sound_position(1, 1, 2, 3)");
        EXPECT_EQ(rig.Eval("sound_isplaying(0) + sound_isplaying(1)").RealPart(), 0);
        EXPECT_TRUE(rig.errors.empty());
        const std::vector<std::string> told = {std::string(msg::kNoSoundDevice)};
        EXPECT_EQ(rig.messages, wanted ? told : std::vector<std::string>{});
    }
}

} // namespace
} // namespace velto::test

namespace velto::test {
namespace {

// A device that plays on its own, as speakers do: every queued chunk has played by the time
// it is asked about.
class SelfPlayingDevice final : public AudioDevice {
public:
    std::atomic<int> queued{0};

    int SampleRate() const override { return kRate; }
    bool IsLoopback() const override { return false; }
    void Render(std::span<float>) override {}
    Voice CreateVoice(bool) override { return ++m_lastVoice; }
    void DestroyVoice(Voice) override {}
    bool Queue(Voice, std::span<const float>, int) override {
        ++queued;
        ++m_pending;
        return true;
    }
    int TakePlayed(Voice) override { return std::exchange(m_pending, 0); }
    void Play(Voice) override {}
    void Stop(Voice) override { m_pending = 0; }
    bool IsPlaying(Voice) override { return true; }
    void SetGain(Voice, float) override {}
    void SetPosition(Voice, AudioVector) override {}
    void SetVelocity(Voice, AudioVector) override {}
    void SetDistance(Voice, float, float) override {}
    void SetCone(Voice, AudioVector, float, float, float) override {}

private:
    Voice m_lastVoice = 0;
    int m_pending = 0;
};

// With a device of its own the engine keeps feeding the voices while the game does nothing.
TEST(SoundPlayback, TheEngineFeedsADeviceByItself) {
    SelfPlayingDevice* device = nullptr;
    SoundRig rig([&device] {
        auto d = std::make_unique<SelfPlayingDevice>();
        device = d.get();
        return std::unique_ptr<AudioDevice>(std::move(d));
    });
    ASSERT_NE(device, nullptr);
    rig.Add(SineWav(441, 0.5), kSoundNormal);
    rig.Run("sound_loop(0)");
    const int atStart = device->queued;
    for (int i = 0; i < 1000 && device->queued < atStart + 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(device->queued, atStart + 20);
    rig.system.Shutdown();
}

} // namespace
} // namespace velto::test
