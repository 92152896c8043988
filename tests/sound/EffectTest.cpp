#include "SoundRig.h"

#include "sound/EffectDsp.h"

#include <cmath>
#include <functional>

namespace velto::test {
namespace {

// What each effect does to what is heard: the sound, the effect set up by the game's calls,
// and a check of the rendered output (the click's burst is 0.8 high and 2 ms long).
TEST(SoundEffects, EachEffectChangesTheSignal) {
    using Check = std::function<void(const Rendered&)>;
    struct Case {
        const char* setup;
        std::vector<std::uint8_t> sound;
        Check check;
    } cases[] = {
        {"sound_effect_set(0, se_echo); sound_effect_echo(0, 50, 0, 100, 150, 0)", ClickWav(0.3),
         [](const Rendered& r) {
             EXPECT_NEAR(r.Peak(0, 0, 3), 0.4, 0.02);     // the dry half
             EXPECT_NEAR(r.Peak(0, 99, 103), 0.4, 0.02);  // one copy 100 ms later on the left
             EXPECT_NEAR(r.Peak(1, 149, 153), 0.4, 0.02); // and 150 ms later on the right
             EXPECT_LT(r.Peak(0, 10, 95), 1e-3);
             EXPECT_LT(r.Peak(0, 110, 400), 1e-3); // no feedback: no second echo
         }},
        {"sound_effect_set(0, se_echo); sound_effect_echo(0, 50, 50, 100, 100, 0)", ClickWav(0.3),
         [](const Rendered& r) { EXPECT_NEAR(r.Peak(0, 199, 203), 0.2, 0.02); }}, // feedback halves
        {"sound_effect_set(0, se_chorus); sound_effect_chorus(0, 50, 0, 0, 0, 1, 10, 2)", ClickWav(0.3),
         [](const Rendered& r) {
             EXPECT_NEAR(r.Peak(0, 9, 13), 0.4, 0.02);
             EXPECT_LT(r.Peak(0, 3, 9), 1e-3);
         }},
        {"sound_effect_set(0, se_flanger); sound_effect_flanger(0, 50, 0, 0, 0, 1, 3, 2)", ClickWav(0.3),
         [](const Rendered& r) { EXPECT_NEAR(r.Peak(0, 2.9, 5), 0.4, 0.02); }},
        {"sound_effect_set(0, se_gargle); sound_effect_gargle(0, 10, 1)", SineWav(441, 1),
         [](const Rendered& r) {
             // A square wave of 10 Hz switches the sound on and off every 50 ms.
             EXPECT_NEAR(r.Rms(0, 105, 145), 0.354, 0.01);
             EXPECT_LT(r.Rms(0, 155, 195), 1e-3);
         }},
        // Both equaliser bands are inserted; the call changes the first.
        {"sound_effect_set(0, se_equalizer); sound_effect_equalizer(0, 1000, 12, 15)", SineWav(1000, 1, 0.05),
         [](const Rendered& r) { EXPECT_NEAR(ToDb(r.Tone(0, 1000, 200, 500) / 0.05), 15, 0.5); }},
        {"sound_effect_set(0, se_equalizer); sound_effect_equalizer(0, 1000, 12, 15)", SineWav(100, 1, 0.05),
         [](const Rendered& r) { EXPECT_NEAR(ToDb(r.Tone(0, 100, 200, 500) / 0.05), 0, 1); }},
        {"sound_effect_set(0, se_reverb); sound_effect_reverb(0, 0, 0, 1000, 0.5)", ClickWav(0.3),
         [](const Rendered& r) {
             EXPECT_GT(r.Rms(0, 100, 300), 1e-3);                     // the room rings on
             EXPECT_GT(r.Rms(0, 100, 300), 10 * r.Rms(0, 800, 1000)); // and dies away
         }},
        {"sound_effect_set(0, se_reverb); sound_effect_reverb(0, 0, 0, 20, 0.5)", ClickWav(0.3),
         [](const Rendered& r) { EXPECT_LT(r.Rms(0, 300, 500), 1e-4); }}, // a short time ends soon
        {"sound_effect_set(0, se_compressor); sound_effect_compressor(0, 0, 1, 100, -30, 10, 0)",
         SineWav(441, 1, 0.5),
         [](const Rendered& r) {
             // 24 dB above the threshold comes out 2.4 dB above it.
             EXPECT_NEAR(ToDb(r.Tone(0, 441, 200, 800) / 0.5), -21.6, 1.5);
         }},
        {"sound_effect_set(0, se_compressor); sound_effect_compressor(0, 0, 1, 100, -30, 10, 0)",
         SineWav(441, 1, 0.01),
         [](const Rendered& r) { EXPECT_NEAR(ToDb(r.Tone(0, 441, 200, 800) / 0.01), 0, 0.3); }},
        {"sound_effect_set(0, 128)", SineWav(441, 1, 0.5),
         [](const Rendered& r) {
             // Distortion adds odd harmonics.
             EXPECT_GT(r.Tone(0, 3 * 441, 200, 800), 0.1 * r.Tone(0, 441, 200, 800));
         }},
        {"sound_effect_set(0, 256)", ClickWav(0.3),
         [](const Rendered& r) { EXPECT_GT(r.Rms(0, 100, 300), 1e-4); }},
        // A parameter call for an effect that is not in the chain changes nothing.
        {"sound_effect_set(0, se_echo); sound_effect_chorus(0, 50, 0, 0, 0, 1, 10, 2)", ClickWav(0.3),
         [](const Rendered& r) {
             EXPECT_LT(r.Peak(0, 5, 400), 1e-3);
             EXPECT_NEAR(r.Peak(0, 499, 503), 0.4, 0.02); // the echo as it was
         }},
        {"sound_effect_set(0, se_echo); sound_effect_set(0, se_none)", ClickWav(0.3),
         [](const Rendered& r) { EXPECT_LT(r.Peak(0, 10, 1000), 1e-3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        SoundRig rig;
        rig.Add(c.sound, kSoundNormal);
        rig.Run(c.setup);
        rig.Run("sound_play(0)");
        c.check(rig.Render(1000));
    }
}

// Changing an effect's parameters while the sound plays changes what follows.
TEST(SoundEffects, ParametersChangeWhilePlaying) {
    SoundRig rig;
    rig.Add(SineWav(1000, 2, 0.05), kSoundNormal);
    rig.Run("sound_effect_set(0, se_equalizer); sound_loop(0)");
    EXPECT_NEAR(ToDb(rig.Render(500).Tone(0, 1000, 200, 500) / 0.05), 0, 0.5);
    rig.Run("sound_effect_equalizer(0, 1000, 12, -15)");
    EXPECT_NEAR(ToDb(rig.Render(500).Tone(0, 1000, 200, 500) / 0.05), -15, 0.5);
}

// Parameters outside their ranges are held to them, and a NaN keeps the parameter.
TEST(SoundEffects, ParametersHeldToTheirRanges) {
    std::vector<REffectSlot> chain = BuildEffectChain(kEffectEcho | kEffectEqualizer);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].kind, EffectKind::Equalizer);
    EXPECT_EQ(chain[2].kind, EffectKind::Equalizer);
    const double echo[] = {150, -5, 0, 5000, 0.7};
    ASSERT_TRUE(SetFirstEffect(chain, EffectKind::Echo, echo));
    const auto& e = std::get<REchoParams>(chain[0].params);
    EXPECT_EQ(e.wetDry, 100);
    EXPECT_EQ(e.feedback, 0);
    EXPECT_EQ(e.leftDelay, 1);
    EXPECT_EQ(e.rightDelay, 2000);
    EXPECT_EQ(e.panDelay, 1);
    const double eq[] = {std::nan(""), 40, -20};
    ASSERT_TRUE(SetFirstEffect(chain, EffectKind::Equalizer, eq));
    const auto& first = std::get<REqualizerParams>(chain[1].params);
    EXPECT_EQ(first.center, 8000);
    EXPECT_EQ(first.bandwidth, 36);
    EXPECT_EQ(first.gain, -15);
    EXPECT_EQ(std::get<REqualizerParams>(chain[2].params).gain, 0);
    EXPECT_FALSE(SetFirstEffect(chain, EffectKind::Gargle, eq));
}

} // namespace
} // namespace velto::test
