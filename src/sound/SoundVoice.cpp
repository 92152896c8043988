/*
 * Plays one instance of a sound. Feed tops up the device voice to kChunksAhead chunks. Each chunk
 * comes from Produce, is converted to the voice's channel layout, runs through the effect rack, is
 * panned, and is then queued. m_queued follows the device queue with one flag per chunk, telling
 * whether it holds recording or only tail, and TakePlayed pops as many entries as the device
 * reports played. Playing and Finished read their answers from that queue. After the recording
 * ends, the effects keep getting silence until their output stays quiet or the tail cap is
 * reached.
 */
#include "sound/SoundVoice.h"

#include "sound/Volume.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

// Effects ring on after a recording ends (echoes, reverberation) until their output has been
// quiet for longer than the longest echo delay, but never longer than the cap.
constexpr float kQuietPeak = 1e-4f;
constexpr double kQuietSecondsToEnd = 2.2;
constexpr double kMaxEffectTailSeconds = 12;

// The result is rounded up to whole chunks. At 44100 Hz, 2.2 s gives 97020/1024 → 95 chunks, and
// 12 s gives 529200/1024 → 517 chunks.
int ChunksFor(double seconds, int rate) {
    return static_cast<int>(std::ceil(seconds * rate / CSoundVoice::kChunkFrames));
}

} // namespace

CSoundVoice::CSoundVoice(AudioDevice& device, std::unique_ptr<CAudioStream> stream, const RAudioPath& path)
    : m_device(device), m_stream(std::move(stream)), m_channels(path.spatial ? 1 : 2) {
    m_voice = m_device.CreateVoice(path.spatial);
    // The versions are recorded now, so the first QueueChunk does not rebuild the rack that was
    // just built.
    m_rack.Build(path.chain, m_stream->SampleRate(), m_channels);
    m_chainVersion = path.chainVersion;
    m_paramsVersion = path.paramsVersion;
    if (m_voice && path.spatial) ApplyPlace(path);
}

CSoundVoice::~CSoundVoice() {
    if (m_voice) m_device.DestroyVoice(m_voice);
}

void CSoundVoice::Feed(const RAudioPath& path) {
    if (!m_voice) return;
    TakePlayed();
    while (!m_allQueued && static_cast<int>(m_queued.size()) < kChunksAhead)
        if (!QueueChunk(path)) break;
    // This restarts a voice that the device stopped after its queue ran dry, as long as something
    // is queued again.
    if (!m_queued.empty() && !m_device.IsPlaying(m_voice)) m_device.Play(m_voice);
}

bool CSoundVoice::Playing() {
    if (!m_voice) return false;
    TakePlayed();
    // Chunks that hold only tail do not count toward playing.
    return !m_recordingOver || std::find(m_queued.begin(), m_queued.end(), true) != m_queued.end();
}

bool CSoundVoice::Finished() {
    if (!m_voice) return true;
    TakePlayed();
    return m_allQueued && m_queued.empty();
}

void CSoundVoice::SetGain(float gain) {
    // m_gain starts at -1, so the first real gain always reaches the device.
    if (m_voice && gain != m_gain) {
        m_gain = gain;
        m_device.SetGain(m_voice, gain);
    }
}

void CSoundVoice::ApplyPlace(const RAudioPath& path) {
    m_device.SetPosition(m_voice, path.position);
    m_device.SetVelocity(m_voice, path.velocity);
    m_device.SetDistance(m_voice, path.minDistance, path.maxDistance);
    m_device.SetCone(m_voice, path.coneDirection, path.insideAngle, path.outsideAngle, path.outsideGain);
}

void CSoundVoice::TakePlayed() {
    // The device may report more chunks played than are queued; the extra count is ignored.
    for (int n = m_device.TakePlayed(m_voice); n > 0 && !m_queued.empty(); --n) m_queued.pop_front();
}

int CSoundVoice::Produce(bool& recording) {
    const int source = m_stream->Channels();
    m_in.resize(std::size_t(kChunkFrames) * source);
    int frames = 0;
    recording = false;
    if (!m_recordingOver) {
        frames = m_stream->Read(m_in.data(), kChunkFrames);
        // A short read ends the recording. For example, 2500 frames read as 1024, 1024, then 452.
        // If a read returns 0 frames, the code falls through to the tail in the same call.
        if (frames < kChunkFrames) m_recordingOver = true;
        recording = frames > 0;
        if (recording) return frames;
    }
    frames = m_stream->ReadTail(m_in.data(), kChunkFrames);
    // Silence is fed only when the tail is empty and there are effects. It stops after 95 quiet
    // chunks or 517 tail chunks in total (at 44100 Hz).
    if (frames == 0 && !m_rack.Empty() &&
        m_quietChunks < ChunksFor(kQuietSecondsToEnd, m_stream->SampleRate()) &&
        m_effectTailChunks < ChunksFor(kMaxEffectTailSeconds, m_stream->SampleRate())) {
        std::fill(m_in.begin(), m_in.end(), 0.0f);
        frames = kChunkFrames;
        ++m_effectTailChunks;
    }
    return frames;
}

bool CSoundVoice::QueueChunk(const RAudioPath& path) {
    // A rebuild also takes the new parameters, so paramsVersion is synced with it. A
    // parameters-only change updates the rack in place.
    if (path.chainVersion != m_chainVersion) {
        m_rack.Build(path.chain, m_stream->SampleRate(), m_channels);
        m_chainVersion = path.chainVersion;
        m_paramsVersion = path.paramsVersion;
    } else if (path.paramsVersion != m_paramsVersion) {
        m_rack.Update(path.chain);
        m_paramsVersion = path.paramsVersion;
    }
    bool holdsRecording = false;
    const int frames = Produce(holdsRecording);
    if (frames == 0) {
        m_allQueued = true;
        return false;
    }

    // Into the voice's layout: a stereo voice takes the first two channels (a mono recording
    // on both sides), a spatial voice the average of all.
    const int source = m_stream->Channels();
    m_out.resize(std::size_t(frames) * m_channels);
    const float* in = m_in.data();
    if (m_channels == 1) {
        const float scale = 1.0f / float(source);
        for (int i = 0; i < frames; ++i, in += source) {
            float sum = 0;
            for (int c = 0; c < source; ++c) sum += in[c];
            m_out[i] = sum * scale;
        }
    } else if (source == 1) {
        for (int i = 0; i < frames; ++i) m_out[2 * i] = m_out[2 * i + 1] = in[i];
    } else {
        for (int i = 0; i < frames; ++i, in += source) {
            m_out[2 * i] = in[0];
            m_out[2 * i + 1] = in[1];
        }
    }
    m_rack.Process(m_out.data(), frames);
    // Pan is applied after the effects. A pan of 0 skips the multiplication.
    if (m_channels == 2 && path.pan != 0) {
        const RPanGains g = PanGains(path.pan);
        for (int i = 0; i < frames; ++i) {
            m_out[2 * i] *= g.left;
            m_out[2 * i + 1] *= g.right;
        }
    }
    // Only the ringing of effects after the recording needs to know when all is quiet.
    if (m_recordingOver && !m_rack.Empty()) {
        float peak = 0;
        for (float v : m_out) peak = std::max(peak, std::abs(v));
        // Any loud chunk resets the count, so the tail ends only after a run of consecutive quiet
        // chunks.
        m_quietChunks = peak < kQuietPeak ? m_quietChunks + 1 : 0;
    }
    if (!m_device.Queue(m_voice, m_out, m_stream->SampleRate())) {
        m_allQueued = true;
        return false;
    }
    // The flag is pushed only after a successful Queue, which keeps m_queued the same length as
    // the device's queue.
    m_queued.push_back(holdsRecording);
    return true;
}

} // namespace velto
