#pragma once
// The sound tests' harness: sound files written by small writers, a sound system rendering
// through the loopback device, the sound functions called from code, and measurements of the
// rendered samples.

#include "data/ResourceList.h"
#include "data/Sound.h"
#include "script/ScriptEngine.h"
#include "sound/SoundSystem.h"
#include "support/SoundFiles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

inline constexpr int kRate = SoundSystem::kLoopbackRate;
using testing::ClickWav;
using testing::MidiFile;
using testing::SineWav;
using testing::WavFile;

// ---- measurements -----------------------------------------------------------------------------

// Rendered interleaved stereo.
struct Rendered {
    std::vector<float> samples;

    // Root mean square of one channel (0 left, 1 right) between two times in milliseconds.
    double Rms(int channel, double fromMs, double toMs) const;
    // Amplitude of the sine of that frequency in one channel between two times.
    double Tone(int channel, double hz, double fromMs, double toMs) const;
    // The largest magnitude in one channel between two times.
    double Peak(int channel, double fromMs, double toMs) const;
};

double ToDb(double ratio);

// ---- the rig ----------------------------------------------------------------------------------

class SoundRig {
public:
    explicit SoundRig(AudioOpener opener = OpenerFor(AudioOutput::Loopback));
    ~SoundRig();

    // Appends a sound (made playable at once when preload) and gives its index.
    int Add(std::vector<std::uint8_t> bytes, int kind, std::string fileType = ".wav", bool preload = true);

    // The sound at index (a failure when there is none).
    CSound& Sound(int index);
    // Runs code with the sound functions; the messages of errors it reports are kept.
    void Run(std::string_view code);
    // The value of an expression.
    Value Eval(std::string_view expression);
    // Mixes the next milliseconds of output.
    Rendered Render(double ms);

    testing::TempFolder temp;
    std::vector<std::string> messages; // message boxes
    std::vector<std::string> errors;   // run-time errors of the code
    CResourceList<CSound> sounds{"__newsound"};
    SoundSystem system;
    ScriptEngine engine;

private:
    class Presenter;
    std::unique_ptr<Presenter> m_presenter;
    ListWorld m_world;
    ScriptInstance* m_self = nullptr;
    int m_tempNumber = 0;
};

} // namespace velto::test
