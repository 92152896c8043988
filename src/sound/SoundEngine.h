#pragma once
// The sound engine: the sample table and the playing of samples.
//
// A sample of kind 0 (normal), 1 (background music) or 2 (3D) holds a sound file the engine
// can decode and its own path (volume, pan, effects and, for 3D, its place). Normal and 3D
// samples play as often as they are started, the instances overlapping; background music is
// the one primary sound: starting one stops the music that plays. A sample of kind 3
// (multimedia) is a file played by the single media player, one file at a time, at full
// volume and without effects. Without an output device every sample is of kind 3 and the
// media player has nothing to play through, so everything is silent.
//
// Every operation may be called from any thread; with a real device a feeder thread keeps the
// voices' queues filled, with a loopback device Render() does.

#include "platform/Audio.h"
#include "sound/AudioStream.h"
#include "sound/EffectParams.h"
#include "sound/SoundVoice.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace velto {

class CMidiSynths;

enum class PlayOutcome { Done, NameTooLong };

class SoundEngine {
public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Frees every sample and takes the output; null means no device.
    void Init(std::unique_ptr<AudioDevice> device);
    // Frees every sample, stops the media player and lets the output go.
    void Close();
    bool HasDevice() const;

    // A new sample of the kind in the first free entry (else a new one); without a device its
    // kind is 3. Returns its id.
    int CreateSample(int kind);
    // A sample of the sound file in bytes; -1 without a device, for kind 3, or when the bytes
    // are no sound file the engine can play.
    int SampleFromMemory(std::span<const std::uint8_t> bytes, int kind);
    // A sample of the file at path; -1 when there is no such file. A file the engine cannot
    // play, or any file without a device, gives a sample of kind 3 that names the file.
    int SampleFromFile(const std::string& path, int kind);
    // Stops whatever plays of the sample and frees its entry.
    void FreeSample(int id);
    void FreeAllSamples();
    // The kind of a sample in use, or -1.
    int SampleKind(int id) const;

    PlayOutcome PlaySample(int id, bool loop);
    void StopSample(int id);
    void StopAllSamples();
    bool SamplePlaying(int id);

    // Sound volume 0..1, reached over fadeMs milliseconds (0: at once). Not for kind 3.
    void SetSampleVolume(int id, double volume, double fadeMs);
    // -1 (left) .. 1 (right); kinds 0 and 1.
    void SetSamplePan(int id, double pan);
    // The effect chain for a set of bits; 0 removes every effect. Not for kind 3.
    void SetSampleEffects(int id, int bits);
    // The parameters of the first effect of that kind in the sample's chain.
    void SetEffectParams(int id, EffectKind kind, std::span<const double> values);
    // 3D samples only.
    void SetSamplePosition(int id, AudioVector position);
    void SetSampleVelocity(int id, AudioVector velocity);
    void SetSampleDistance(int id, double minDistance, double maxDistance);
    void SetSampleCone(int id, AudioVector direction, double insideAngle, double outsideAngle,
                       double outsideVolume);

    void SetMasterVolume(double volume);
    // Speed of MIDI music against its own tempo, held to 0.01 .. 100.
    void SetMasterTempo(double tempo);
    // Where files that sound files refer to are looked for. The formats played here refer to
    // none, so the folder is only kept.
    void SetSearchDirectory(std::string folder);

    // Levels as set, in hundredths of a decibel; 0 for a sample that has none.
    int MasterHundredths() const;
    int VolumeHundredths(int id) const;
    int PanHundredths(int id) const;

    // Keeps the voices fed and fades moving; the feeder thread does this with a real device.
    void Update();
    // Loopback devices: feeds the voices and mixes the next frames (interleaved left and
    // right) into stereo, advancing the engine's clock by as much. Other outputs give silence.
    void Render(std::span<float> stereo);

private:
    struct Sample;
    struct MediaPlayer;

    Sample& CreateLocked(int kind, int& id);
    Sample* Find(int id);
    const Sample* Find(int id) const;
    // An engine sample (kinds 0..2) that may be changed.
    Sample* Engine(int id);
    // A 3D sample, and giving its voices its place.
    Sample* Spatial(int id);
    void ApplyPlace(Sample& s);
    bool Decodable(const SoundBytes& bytes, bool& midi);
    std::unique_ptr<CSoundVoice> StartVoice(const SoundBytes& bytes, bool midi, bool loop, double tempo,
                                            const RAudioPath& path);
    void StopVoices(Sample& s);
    void StopMedia();
    void FreeLocked(int id);
    void Pump();
    double NowMs() const;
    float GainOf(const Sample& s) const;
    void FeederLoop();
    void StopFeeder();

    mutable std::mutex m_mutex;
    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<CMidiSynths> m_midi;
    std::vector<std::unique_ptr<Sample>> m_samples;
    std::unique_ptr<MediaPlayer> m_media;
    int m_masterHundredths = 0;
    double m_tempo = 1;
    std::string m_searchDirectory;

    // The clock that fades follow: rendered frames with a loopback device, else real time.
    std::int64_t m_renderedFrames = 0;
    std::chrono::steady_clock::time_point m_started;

    std::thread m_feeder;
    std::condition_variable m_wake;
    bool m_stopFeeder = false;
};

} // namespace velto
