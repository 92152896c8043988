/*
 * Implements the sound test harness: measurements over rendered interleaved stereo buffers, and a
 * rig that connects a sound system, a script engine and a one-instance world. The constructor
 * starts the system, sets the master volume to 1, prepares the sound list, registers the sound
 * units, and points the engine at the system, the presenter and the world. After that, Add, Run,
 * Eval and Render can be called in any order. Add prepares each sound as soon as it is appended,
 * and Render pulls the next stretch of mixed output. The destructor shuts the system down.
 */
#include "SoundRig.h"

#include "script/BuiltinUnits.h"
#include "script/Code.h"
#include "sound/Function_Sound.h"
#include "sound/Function_SoundResource.h"

#include <cmath>
#include <complex>
#include <fcntl.h>
#include <numbers>
#include <unistd.h>

namespace velto::test {
namespace {

// Truncates to a whole frame at kRate and clamps negative times to frame 0. For example, at kRate
// frames per second, 10 ms becomes kRate / 100 frames.
std::size_t FrameAt(double ms) {
    return static_cast<std::size_t>(std::max(0.0, ms) * kRate / 1000);
}

} // namespace

// Frame f's sample for a channel sits at 2*f+channel. The loop covers frames from FrameAt(fromMs)
// up to FrameAt(toMs) and stops early once the buffer no longer holds a whole frame. An empty
// range returns 0 instead of dividing by zero.
double Rendered::Rms(int channel, double fromMs, double toMs) const {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = FrameAt(fromMs); f < FrameAt(toMs) && 2 * f + 1 < samples.size(); ++f, ++n)
        sum += double(samples[2 * f + channel]) * samples[2 * f + channel];
    return n ? std::sqrt(sum / double(n)) : 0;
}

// Correlates the channel with a complex exponential at hz, which is a single Fourier bin at any
// frequency. A real sine of amplitude A contributes A/2 at +hz, so the mean magnitude is doubled.
// For example, a 0.5 sine over whole periods gives a sum of about n*0.25, and the result is about
// 0.5. The phase uses the absolute frame index, which leaves the magnitude unchanged.
double Rendered::Tone(int channel, double hz, double fromMs, double toMs) const {
    std::complex<double> sum;
    std::size_t n = 0;
    for (std::size_t f = FrameAt(fromMs); f < FrameAt(toMs) && 2 * f + 1 < samples.size(); ++f, ++n)
        sum += double(samples[2 * f + channel]) *
               std::polar(1.0, -2 * std::numbers::pi * hz * double(f) / kRate);
    return n ? 2 * std::abs(sum) / double(n) : 0;
}

// Returns 0 for an empty range or a range past the end of the buffer.
double Rendered::Peak(int channel, double fromMs, double toMs) const {
    double peak = 0;
    for (std::size_t f = FrameAt(fromMs); f < FrameAt(toMs) && 2 * f + 1 < samples.size(); ++f)
        peak = std::max(peak, double(std::abs(samples[2 * f + channel])));
    return peak;
}

// For example, a ratio of 0.5 gives about -6.02 dB, 1 gives 0 dB, and 0 gives negative infinity.
double ToDb(double ratio) {
    return 20 * std::log10(ratio);
}

// Records every error-window message in the rig's errors vector and answers Ignore so that
// execution goes on. Log appends are dropped. It holds a reference, and the rig owns both the
// presenter and the vector.
class SoundRig::Presenter final : public ErrorPresenter {
public:
    explicit Presenter(std::vector<std::string>& errors) : m_errors(errors) {}
    Choice ShowErrorWindow(std::string_view message, bool) override {
        m_errors.emplace_back(message);
        return Choice::Ignore;
    }
    void AppendToLog(std::string_view, bool) override {}

private:
    std::vector<std::string>& m_errors;
};

// The host callbacks capture this and use temp and messages. Those members are declared before
// system, so they already exist when system is built.
SoundRig::SoundRig(AudioOpener opener)
    : system(std::move(opener),
             SoundHost{[this](std::string_view text) { messages.emplace_back(text); },
                       [this](std::string_view suffix) {
                           // The counter is incremented before use, so the first name is "a1"
                           // followed by the suffix.
                           const std::string path =
                               temp / ("a" + std::to_string(++m_tempNumber) + std::string(suffix));
                           // O_EXCL makes open fail when the name already exists, and the callback
                           // then returns an empty string. Otherwise the new empty file is closed
                           // at once, and only its path is returned.
                           const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                           if (fd < 0) return std::string();
                           close(fd);
                           return path;
                       },
                       {}}),
      m_presenter(std::make_unique<Presenter>(errors)) {
    system.Start();
    system.SetMasterVolume(1);
    system.PrepareSounds(sounds);
    RegisterBuiltinUnits(engine, HostUnits{.soundResourceFunctions = RegisterSoundResourceUnit,
                                           .soundFunctions = RegisterSoundUnit});
    engine.subsystems.sound = &system;
    engine.errors.presenter = m_presenter.get();
    engine.world = &m_world;
    // This instance is passed as both instance arguments to Execute in Run and Eval.
    m_self = &m_world.Add(0);
}

// Shuts the system down explicitly before members such as engine and sounds are destroyed.
SoundRig::~SoundRig() {
    system.Shutdown();
}

// The name uses the count before the append, so the first sound is "sound0". The reference s is
// taken before the unique_ptr moves into the list, so Prepare receives the stored object.
int SoundRig::Add(std::vector<std::uint8_t> bytes, int kind, std::string fileType, bool preload) {
    auto sound = std::make_unique<CSound>();
    sound->kind = kind;
    sound->fileType = std::move(fileType);
    sound->hasData = true;
    sound->data = std::move(bytes);
    sound->preload = preload;
    CSound& s = *sound;
    const int index = sounds.Append("sound" + std::to_string(sounds.Count()), std::move(sound));
    system.Prepare(s);
    return index;
}

void SoundRig::Run(std::string_view code) {
    CCode program(code, false);
    // ASSERT_TRUE returns from Run when compiling fails, so nothing executes.
    ASSERT_TRUE(program.Compile(engine)) << engine.errors.RecordedMessage();
    Value result;
    EXPECT_TRUE(engine.Execute(program, m_self, m_self, result)) << engine.errors.RecordedMessage();
}

// When the index is missing, it records a non-fatal failure and returns one shared static default
// sound, so callers always get a reference.
CSound& SoundRig::Sound(int index) {
    static CSound none;
    CSound* sound = sounds.Get(index);
    if (!sound) ADD_FAILURE() << "no sound " << index;
    return sound ? *sound : none;
}

// The code is built with true where Run passes false. A compile failure yields a default Value.
Value SoundRig::Eval(std::string_view expression) {
    CCode code(expression, true);
    Value result;
    if (!code.Compile(engine)) {
        ADD_FAILURE() << engine.errors.RecordedMessage();
        return result;
    }
    EXPECT_TRUE(engine.Execute(code, m_self, m_self, result)) << engine.errors.RecordedMessage();
    return result;
}

Rendered SoundRig::Render(double ms) {
    Rendered r;
    // Holds two floats per frame because the output is interleaved stereo. The buffer is zeroed
    // before the system mixes into it.
    r.samples.assign(2 * FrameAt(ms), 0.0f);
    system.Render(r.samples);
    return r;
}

} // namespace velto::test
