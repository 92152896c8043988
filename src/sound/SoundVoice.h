#pragma once
// One playing instance of a sound: a stream, the effects of its path, and the voice of the
// audio device it is queued on, a few chunks ahead of what is heard.

#include "platform/Audio.h"
#include "sound/AudioStream.h"
#include "sound/EffectDsp.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace velto {

// How the samples of a path reach the device: its effects (with counters that tell the voices
// when to rebuild them or take new parameters), its pan and, for 3D paths, its place.
struct RAudioPath {
    bool spatial = false;
    int pan = 0; // hundredths of a decibel taken from the far side
    std::vector<REffectSlot> chain;
    std::uint64_t chainVersion = 0;
    std::uint64_t paramsVersion = 0;
    AudioVector position, velocity;
    float minDistance = 1, maxDistance = 1e9f;
    AudioVector coneDirection{0, 0, 1};
    float insideAngle = 360, outsideAngle = 360, outsideGain = 1;
};

class CSoundVoice {
public:
    // Frames in one queued chunk, and chunks kept queued ahead.
    static constexpr int kChunkFrames = 1024;
    static constexpr int kChunksAhead = 3;

    CSoundVoice(AudioDevice& device, std::unique_ptr<CAudioStream> stream, const RAudioPath& path);
    ~CSoundVoice();
    CSoundVoice(const CSoundVoice&) = delete;
    CSoundVoice& operator=(const CSoundVoice&) = delete;

    // False when the device had no voice to give.
    bool Valid() const { return m_voice != 0; }
    // Forgets the chunks that have played and queues new ones up to the chunks ahead; starts
    // the voice, or starts it again when it ran dry.
    void Feed(const RAudioPath& path);
    // The recording is still sounding (its notes dying away and the effects ringing on do not count).
    bool Playing();
    // Nothing is left to play.
    bool Finished();
    void SetGain(float gain);
    void ApplyPlace(const RAudioPath& path);
    CAudioStream& Stream() { return *m_stream; }

private:
    void TakePlayed();
    // Renders and queues one chunk; false when there is nothing more to queue.
    bool QueueChunk(const RAudioPath& path);
    // Reads up to one chunk into m_in: recording while there is any (recording is then set),
    // else the tail. Returns the frames.
    int Produce(bool& recording);

    AudioDevice& m_device;
    std::unique_ptr<CAudioStream> m_stream;
    AudioDevice::Voice m_voice = 0;
    int m_channels; // 2 for a stereo voice, 1 for a spatial one
    CEffectRack m_rack;
    std::uint64_t m_chainVersion = 0, m_paramsVersion = 0;
    bool m_recordingOver = false; // the stream has given all of its recording
    bool m_allQueued = false;     // tails included
    int m_quietChunks = 0;
    int m_effectTailChunks = 0;
    std::deque<bool> m_queued; // per queued chunk: it holds recording, not just a tail
    float m_gain = -1;
    std::vector<float> m_in, m_out;
};

} // namespace velto
