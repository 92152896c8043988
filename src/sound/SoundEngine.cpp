/*
 * Plays the game's sounds. A table of sample slots holds each sound's bytes, kind, volume fade and
 * audio path, and each play starts a CSoundVoice over a decoded stream. Multimedia sounds, and
 * anything the engine cannot decode, go instead to a single media player that plays one file at a
 * time. One mutex guards all state; the methods named Locked and the private helpers such as Find,
 * Pump and StopVoices expect it to be held already. Pump feeds the voices: a feeder thread runs it
 * every 10 ms for a real device, while a loopback device is driven by Render, which pumps before
 * each slice it mixes.
 */
#include "sound/SoundEngine.h"

#include "data/Sound.h"
#include "data/Stream.h"
#include "sound/MidiFile.h"
#include "sound/MidiSynth.h"
#include "sound/SampledDecoder.h"
#include "sound/Volume.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace velto {
namespace {

constexpr int kKindNormal = kSoundNormal, kKindBackground = kSoundBackground, kKind3D = kSound3D,
              kKindMultimedia = kSoundMultimedia;
// Instances of one sample that may sound at once; starting another stops the oldest.
constexpr std::size_t kMaxInstances = 16;
// The media player takes only file names shorter than this.
constexpr std::size_t kMaxMediaName = 127;
// Loopback output is mixed in slices this long, the voices fed before each.
constexpr std::size_t kRenderSliceFrames = 256;
// How often the feeder thread wakes to pump the voices when the output is a real device.
constexpr auto kFeederPeriod = std::chrono::milliseconds(10);

// Very small floats in the effects' feedback loops are slow on most processors; while the
// engine mixes they count as zero.
class FlushDenormals {
public:
#if defined(__SSE__)
    // Saves the control register and sets extra flag bits in it; the destructor restores the saved
    // value when Pump returns.
    FlushDenormals() : m_saved(_mm_getcsr()) {
        _mm_setcsr(m_saved | 0x8040);
    }
    ~FlushDenormals() {
        _mm_setcsr(m_saved);
    }

private:
    unsigned m_saved;
#endif
};

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

SoundBytes ReadFile(const std::string& path) {
    CStream file;
    if (!file.LoadFromFile(path)) return nullptr;
    // Moves the loaded bytes into a shared buffer that samples and their streams can both hold.
    return std::make_shared<const std::vector<std::uint8_t>>(file.TakeBytes());
}

} // namespace

struct SoundEngine::Sample {
    // Free slots stay in the table with inUse false and are reused by CreateLocked, so an id stays
    // valid for as long as its sample lives.
    bool inUse = false;
    int kind = kKindNormal;
    SoundBytes bytes;
    bool midi = false;
    std::string fileName; // multimedia: the file the media player plays
    // The volume moves from volumeFrom to volumeTo (hundredths of a decibel) in fadeLength
    // milliseconds from fadeStart.
    double volumeFrom = 0, volumeTo = 0, fadeStart = 0, fadeLength = 0;
    RAudioPath path;
    // Playing instances, oldest first; PlaySample drops the front one when kMaxInstances are
    // already playing.
    std::vector<std::unique_ptr<CSoundVoice>> voices;

    double VolumeAt(double now) const {
        if (fadeLength <= 0 || now >= fadeStart + fadeLength) return volumeTo;
        // Example: a fade from -1000 to 0 over 2000 ms, read 500 ms after fadeStart, gives -1000 +
        // 1000 × 500 / 2000 = -750.
        return volumeFrom + (volumeTo - volumeFrom) * std::max(0.0, now - fadeStart) / fadeLength;
    }
};

struct SoundEngine::MediaPlayer {
    std::string file; // the file it holds
    std::unique_ptr<CSoundVoice> voice;
    RAudioPath path; // straight to both sides, no effects
};

SoundEngine::SoundEngine()
    : m_media(std::make_unique<MediaPlayer>()), m_started(std::chrono::steady_clock::now()) {}

SoundEngine::~SoundEngine() {
    Close();
}

void SoundEngine::Init(std::unique_ptr<AudioDevice> device) {
    // Close first stops any earlier feeder and frees every sample, so Init can be called again.
    Close();
    std::lock_guard lock(m_mutex);
    m_device = std::move(device);
    if (m_device) m_midi = std::make_unique<CMidiSynths>(m_device->SampleRate());
    m_renderedFrames = 0;
    m_started = std::chrono::steady_clock::now();
    // A loopback device gets no feeder: Render pumps the voices itself, slice by slice.
    if (m_device && !m_device->IsLoopback()) {
        m_stopFeeder = false;
        m_feeder = std::thread([this] { FeederLoop(); });
    }
}

void SoundEngine::Close() {
    // The feeder is stopped before the lock is taken, because it needs the same mutex to wake and
    // finish.
    StopFeeder();
    std::lock_guard lock(m_mutex);
    for (std::size_t id = 0; id < m_samples.size(); ++id) FreeLocked(static_cast<int>(id));
    m_samples.clear();
    StopMedia();
    m_media->file.clear();
    m_midi.reset();
    m_device.reset();
}

bool SoundEngine::HasDevice() const {
    std::lock_guard lock(m_mutex);
    return m_device != nullptr;
}

// ---- the sample table -------------------------------------------------------------------------

int SoundEngine::CreateSample(int kind) {
    std::lock_guard lock(m_mutex);
    int id = -1;
    CreateLocked(kind, id);
    return id;
}

SoundEngine::Sample& SoundEngine::CreateLocked(int kind, int& id) {
    // The first free slot is reused. The table grows only when no slot is free, so an id is an
    // index that may come back after a free.
    auto free = std::find_if(m_samples.begin(), m_samples.end(), [](const auto& s) { return !s->inUse; });
    if (free == m_samples.end()) free = m_samples.insert(m_samples.end(), std::make_unique<Sample>());
    Sample& s = **free;
    s = Sample{};
    s.inUse = true;
    // Without a device, every sample becomes multimedia.
    s.kind = m_device ? kind : kKindMultimedia;
    s.path.spatial = s.kind == kKind3D;
    id = static_cast<int>(free - m_samples.begin());
    return s;
}

bool SoundEngine::Decodable(const SoundBytes& bytes, bool& midi) {
    midi = IsMidiFile(*bytes);
    // A MIDI file warms the synth pool now, so its first play need not wait for the soundfont.
    if (midi && m_midi) m_midi->Warm();
    // Sampled data is checked by opening a throwaway stream over it.
    return midi || OpenSampledStream(bytes, false) != nullptr;
}

int SoundEngine::SampleFromMemory(std::span<const std::uint8_t> bytes, int kind) {
    std::lock_guard lock(m_mutex);
    if (!m_device) return -1;
    int id = -1;
    Sample& s = CreateLocked(kind, id);
    if (s.kind != kKindMultimedia) {
        s.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        if (Decodable(s.bytes, s.midi)) return id;
    }
    // What the engine cannot play is played from a file by the caller instead.
    FreeLocked(id);
    return -1;
}

int SoundEngine::SampleFromFile(const std::string& path, int kind) {
    if (!IsFile(path)) return -1;
    // The file is read before the lock is taken, and only when a device could play it as an engine
    // sound.
    const SoundBytes bytes = kind != kKindMultimedia && HasDevice() ? ReadFile(path) : nullptr;
    std::lock_guard lock(m_mutex);
    int id = -1;
    Sample& s = CreateLocked(kind, id);
    if (s.kind != kKindMultimedia && bytes && Decodable(bytes, s.midi)) {
        s.bytes = bytes;
        return id;
    }
    // Files that cannot be decoded, or that asked for multimedia, keep only their path and play
    // through the media player; such samples are never spatial.
    s.kind = kKindMultimedia;
    s.path.spatial = false;
    s.fileName = path;
    return id;
}

void SoundEngine::FreeSample(int id) {
    std::lock_guard lock(m_mutex);
    FreeLocked(id);
}

void SoundEngine::FreeLocked(int id) {
    Sample* s = Find(id);
    if (!s) return;
    // A sample that goes stops first, also when the media player holds its file.
    StopVoices(*s);
    if (s->kind == kKindMultimedia && !s->fileName.empty() && m_media->file == s->fileName) {
        StopMedia();
        // Clearing the held name stops SamplePlaying and StopSample from matching this path
        // afterwards.
        m_media->file.clear();
    }
    *s = Sample{};
}

void SoundEngine::FreeAllSamples() {
    std::lock_guard lock(m_mutex);
    for (std::size_t id = 0; id < m_samples.size(); ++id) FreeLocked(static_cast<int>(id));
}

int SoundEngine::SampleKind(int id) const {
    std::lock_guard lock(m_mutex);
    const Sample* s = Find(id);
    return s ? s->kind : -1;
}

SoundEngine::Sample* SoundEngine::Find(int id) {
    // Negative, past-the-end and freed ids all give null.
    if (id < 0 || static_cast<std::size_t>(id) >= m_samples.size() || !m_samples[std::size_t(id)]->inUse)
        return nullptr;
    return m_samples[std::size_t(id)].get();
}

const SoundEngine::Sample* SoundEngine::Find(int id) const {
    return const_cast<SoundEngine*>(this)->Find(id);
}

SoundEngine::Sample* SoundEngine::Engine(int id) {
    Sample* s = Find(id);
    // Only kinds from normal to 3D inclusive count as engine samples; the volume, pan and effect
    // setters ignore any other id.
    return s && s->kind >= kKindNormal && s->kind <= kKind3D ? s : nullptr;
}

// ---- playing ----------------------------------------------------------------------------------

std::unique_ptr<CSoundVoice> SoundEngine::StartVoice(const SoundBytes& bytes, bool midi, bool loop,
                                                     double tempo, const RAudioPath& path) {
    // With no device or no bytes there is nothing to play, so the result is null and PlaySample
    // still reports Done.
    if (!m_device || !bytes) return nullptr;
    std::unique_ptr<CAudioStream> stream =
        midi ? (m_midi ? m_midi->Open(bytes, loop, tempo) : nullptr) : OpenSampledStream(bytes, loop);
    if (!stream) return nullptr;
    auto voice = std::make_unique<CSoundVoice>(*m_device, std::move(stream), path);
    // A voice the device could not set up is dropped.
    if (!voice->Valid()) return nullptr;
    return voice;
}

PlayOutcome SoundEngine::PlaySample(int id, bool loop) {
    std::lock_guard lock(m_mutex);
    Sample* s = Find(id);
    if (!s) return PlayOutcome::Done;
    if (s->kind == kKindMultimedia) {
        // Names of kMaxMediaName characters or more are refused with an outcome of their own
        // rather than Done.
        if (s->fileName.size() >= kMaxMediaName) return PlayOutcome::NameTooLong;
        if (!IsFile(s->fileName)) return PlayOutcome::Done;
        // One file at a time: the player lets go of the one it plays and takes this one.
        StopMedia();
        m_media->file = s->fileName;
        // The file is read again at each play, so the current contents on disk are what plays.
        const SoundBytes bytes = ReadFile(s->fileName);
        bool midi = false;
        if (!bytes || !Decodable(bytes, midi)) return PlayOutcome::Done;
        // The music tempo belongs to the engine's samples, not to the media player.
        m_media->voice = StartVoice(bytes, midi, loop, 1, m_media->path);
        if (m_media->voice) {
            // Media plays at full gain, outside the sample volumes and the master volume.
            m_media->voice->SetGain(1);
            // Fed straight away rather than waiting for the next Pump.
            m_media->voice->Feed(m_media->path);
        }
        return PlayOutcome::Done;
    }
    if (s->kind < kKindNormal || s->kind > kKind3D) return PlayOutcome::Done;
    if (s->kind == kKindBackground) {
        // Background music is the one primary sound: it replaces whatever music plays.
        for (auto& other : m_samples)
            if (other->inUse && other->kind == kKindBackground) StopVoices(*other);
    }
    auto voice = StartVoice(s->bytes, s->midi, loop, m_tempo, s->path);
    if (!voice) return PlayOutcome::Done;
    // At the limit the oldest instance is destroyed, which stops it, before the new one joins.
    if (s->voices.size() >= kMaxInstances) s->voices.erase(s->voices.begin());
    voice->SetGain(GainOf(*s));
    voice->Feed(s->path);
    s->voices.push_back(std::move(voice));
    return PlayOutcome::Done;
}

void SoundEngine::StopVoices(Sample& s) {
    s.voices.clear();
}

void SoundEngine::StopMedia() {
    m_media->voice.reset();
}

void SoundEngine::StopSample(int id) {
    std::lock_guard lock(m_mutex);
    Sample* s = Find(id);
    if (!s) return;
    if (s->kind == kKindMultimedia) {
        // The media player stops only when it holds this sample's file.
        if (!s->fileName.empty() && m_media->file == s->fileName) StopMedia();
        return;
    }
    StopVoices(*s);
}

void SoundEngine::StopAllSamples() {
    std::lock_guard lock(m_mutex);
    for (auto& s : m_samples) StopVoices(*s);
    StopMedia();
}

bool SoundEngine::SamplePlaying(int id) {
    std::lock_guard lock(m_mutex);
    Sample* s = Find(id);
    if (!s) return false;
    // A multimedia sample is playing only while the player holds its file and that voice is still
    // playing.
    if (s->kind == kKindMultimedia)
        return !s->fileName.empty() && m_media->file == s->fileName && m_media->voice &&
               m_media->voice->Playing();
    return std::any_of(s->voices.begin(), s->voices.end(), [](auto& v) { return v->Playing(); });
}

// ---- levels, effects and places ---------------------------------------------------------------

double SoundEngine::NowMs() const {
    // With a loopback device, time is counted in rendered frames: 44100 frames at 44100 Hz is 1000
    // ms. Otherwise it is wall time since Init.
    if (m_device && m_device->IsLoopback()) return double(m_renderedFrames) * 1000.0 / m_device->SampleRate();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_started).count();
}

// The master volume's 0 dB sits 10 dB below full scale, so that the usual master volume of 1
// (+10 dB) plays a recording at its own level and nothing is driven past full scale.
float SoundEngine::GainOf(const Sample& s) const {
    return HundredthsToGain(s.VolumeAt(NowMs()) + m_masterHundredths - kMaxMasterHundredths);
}

void SoundEngine::SetSampleVolume(int id, double volume, double fadeMs) {
    std::lock_guard lock(m_mutex);
    Sample* s = Engine(id);
    if (!s) return;
    const double now = NowMs();
    // A new fade starts from the level heard now, so changing the volume mid-fade does not jump.
    s->volumeFrom = s->VolumeAt(now);
    s->volumeTo = VolumeToHundredths(volume);
    s->fadeStart = now;
    // NaN, infinite, zero or negative fade times set the volume at once.
    s->fadeLength = std::isfinite(fadeMs) && fadeMs > 0 ? fadeMs : 0;
    for (auto& v : s->voices) v->SetGain(GainOf(*s));
}

void SoundEngine::SetSamplePan(int id, double pan) {
    std::lock_guard lock(m_mutex);
    Sample* s = Engine(id);
    // Pan applies only to non-spatial samples; 3D ones are placed by their position instead.
    if (s && !s->path.spatial) s->path.pan = PanToHundredths(pan);
}

void SoundEngine::SetSampleEffects(int id, int bits) {
    std::lock_guard lock(m_mutex);
    if (Sample* s = Engine(id)) {
        s->path.chain = BuildEffectChain(bits);
        // The version goes up with every new chain, so a changed chain can be told apart by its
        // version.
        ++s->path.chainVersion;
    }
}

void SoundEngine::SetEffectParams(int id, EffectKind kind, std::span<const double> values) {
    std::lock_guard lock(m_mutex);
    Sample* s = Engine(id);
    // The parameter version goes up only when SetFirstEffect reports that it set something.
    if (s && SetFirstEffect(s->path.chain, kind, values)) ++s->path.paramsVersion;
}

namespace {

bool Finite(AudioVector v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

SoundEngine::Sample* SoundEngine::Spatial(int id) {
    Sample* s = Engine(id);
    return s && s->path.spatial ? s : nullptr;
}

void SoundEngine::ApplyPlace(Sample& s) {
    for (auto& v : s.voices) v->ApplyPlace(s.path);
}

void SoundEngine::SetSamplePosition(int id, AudioVector position) {
    std::lock_guard lock(m_mutex);
    Sample* s = Spatial(id);
    // Non-finite vectors are ignored, and the last place is kept.
    if (!s || !Finite(position)) return;
    s->path.position = position;
    ApplyPlace(*s);
}

void SoundEngine::SetSampleVelocity(int id, AudioVector velocity) {
    std::lock_guard lock(m_mutex);
    Sample* s = Spatial(id);
    if (!s || !Finite(velocity)) return;
    s->path.velocity = velocity;
    ApplyPlace(*s);
}

void SoundEngine::SetSampleDistance(int id, double minDistance, double maxDistance) {
    std::lock_guard lock(m_mutex);
    Sample* s = Spatial(id);
    if (!s || std::isnan(minDistance) || std::isnan(maxDistance)) return;
    // Distances are clamped into 0 .. 1e9 before they are narrowed to float.
    s->path.minDistance = static_cast<float>(std::clamp(minDistance, 0.0, 1e9));
    s->path.maxDistance = static_cast<float>(std::clamp(maxDistance, 0.0, 1e9));
    ApplyPlace(*s);
}

void SoundEngine::SetSampleCone(int id, AudioVector direction, double insideAngle, double outsideAngle,
                                double outsideVolume) {
    std::lock_guard lock(m_mutex);
    Sample* s = Spatial(id);
    if (!s || !Finite(direction) || std::isnan(insideAngle) || std::isnan(outsideAngle) ||
        std::isnan(outsideVolume))
        return;
    s->path.coneDirection = direction;
    s->path.insideAngle = static_cast<float>(std::clamp(insideAngle, 0.0, 360.0));
    s->path.outsideAngle = static_cast<float>(std::clamp(outsideAngle, 0.0, 360.0));
    // The volume outside the cone, round(v * 10000 - 10000) hundredths of a decibel.
    const double hundredths = std::clamp(std::nearbyint(outsideVolume * 10000 - 10000), -10000.0, 0.0);
    s->path.outsideGain = HundredthsToGain(hundredths);
    ApplyPlace(*s);
}

void SoundEngine::SetMasterVolume(double volume) {
    std::lock_guard lock(m_mutex);
    m_masterHundredths = MasterToHundredths(volume);
    // Every playing voice gets its new gain at once, not at the next pump.
    for (auto& s : m_samples)
        for (auto& v : s->voices) v->SetGain(GainOf(*s));
}

void SoundEngine::SetMasterTempo(double tempo) {
    if (std::isnan(tempo)) return;
    std::lock_guard lock(m_mutex);
    // Clamped into 0.01 .. 100. Voices already playing take the new tempo, and new voices start
    // with it.
    m_tempo = std::clamp(tempo, 0.01, 100.0);
    for (auto& s : m_samples)
        for (auto& v : s->voices) v->Stream().SetTempo(m_tempo);
}

void SoundEngine::SetSearchDirectory(std::string folder) {
    std::lock_guard lock(m_mutex);
    m_searchDirectory = std::move(folder);
}

int SoundEngine::MasterHundredths() const {
    std::lock_guard lock(m_mutex);
    return m_masterHundredths;
}

int SoundEngine::VolumeHundredths(int id) const {
    std::lock_guard lock(m_mutex);
    const Sample* s = Find(id);
    // Reports the fade's level at this moment, rounded to whole hundredths; an unknown id gives 0.
    return s ? static_cast<int>(std::lround(s->VolumeAt(NowMs()))) : 0;
}

int SoundEngine::PanHundredths(int id) const {
    std::lock_guard lock(m_mutex);
    const Sample* s = Find(id);
    return s ? s->path.pan : 0;
}

// ---- feeding the output -----------------------------------------------------------------------

void SoundEngine::Pump() {
    if (!m_device) return;
    FlushDenormals flush;
    for (auto& s : m_samples) {
        // Free slots and samples with no voices are skipped.
        if (!s->inUse || s->voices.empty()) continue;
        // The gain is worked out again at each pump, so fades progress while they play.
        const float gain = GainOf(*s);
        for (auto& v : s->voices) {
            v->SetGain(gain);
            v->Feed(s->path);
        }
        // Finished voices are dropped after they have been fed.
        std::erase_if(s->voices, [](auto& v) { return v->Finished(); });
    }
    if (m_media->voice) {
        m_media->voice->Feed(m_media->path);
        // The media voice is released when it is done, so SamplePlaying turns false.
        if (m_media->voice->Finished()) m_media->voice.reset();
    }
}

void SoundEngine::Update() {
    std::lock_guard lock(m_mutex);
    Pump();
}

void SoundEngine::Render(std::span<float> stereo) {
    std::lock_guard lock(m_mutex);
    // Only a loopback device is rendered here; a real device is fed by the feeder thread.
    if (!m_device || !m_device->IsLoopback()) {
        std::fill(stereo.begin(), stereo.end(), 0.0f); // nothing sounds
        return;
    }
    for (std::size_t done = 0; done < stereo.size() / 2;) {
        // Example: 1000 stereo frames are mixed in slices of 256, 256, 256 and 232, each preceded
        // by a pump.
        const std::size_t frames = std::min(kRenderSliceFrames, stereo.size() / 2 - done);
        Pump();
        m_device->Render(stereo.subspan(2 * done, 2 * frames));
        // Counting frames moves NowMs forward, so fades keep time with the rendered audio.
        m_renderedFrames += static_cast<std::int64_t>(frames);
        done += frames;
    }
}

void SoundEngine::FeederLoop() {
    // wait_for releases the mutex while it waits and retakes it for each Pump. It returns true
    // only once m_stopFeeder is set, which ends the loop.
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kFeederPeriod, [this] { return m_stopFeeder; })) Pump();
}

void SoundEngine::StopFeeder() {
    {
        std::lock_guard lock(m_mutex);
        // Setting the flag under the mutex keeps the feeder from missing it between its check and
        // its wait.
        m_stopFeeder = true;
    }
    m_wake.notify_all();
    // Joined without the lock, since the feeder must take the lock to see the flag and leave.
    if (m_feeder.joinable()) m_feeder.join();
}

} // namespace velto
