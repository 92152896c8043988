#pragma once
// The audio output: voices that play chunks of samples queued one after another, mixed by the
// device with a gain per voice, either straight to the left and right outputs or placed in
// 3D space around a listener at the origin.
//
// 3D coordinates are those games use: x to the right, y up and z forward, away from the
// listener (a left-handed space); angles are in degrees.
//
// The sound engine feeds the voices; the device never calls back into it. A device belongs to
// one thread at a time (the engine serialises its calls).

#include <cstdint>
#include <memory>
#include <span>

namespace velto {

struct AudioVector {
    float x = 0, y = 0, z = 0;
};

class AudioDevice {
public:
    // 0 is no voice.
    using Voice = std::uint32_t;

    virtual ~AudioDevice() = default;

    // Frames per second of the output.
    virtual int SampleRate() const = 0;
    // A loopback device produces nothing by itself: Render() mixes the next frames into memory.
    virtual bool IsLoopback() const = 0;
    // Mixes the next frames of the output into interleaved left and right samples
    // (full scale is 1.0). Does nothing on a device that plays to the speakers.
    virtual void Render(std::span<float> stereo) = 0;

    // A stereo voice takes interleaved left and right samples and sends them unchanged to the
    // left and right outputs; a spatial voice takes mono samples and is placed in 3D space
    // (position, velocity, distance and cone below). 0 when no more voices can be made.
    virtual Voice CreateVoice(bool spatial) = 0;
    virtual void DestroyVoice(Voice voice) = 0;

    // Appends a chunk of frames at the given sample rate (two samples per frame for a stereo
    // voice, one for a spatial voice; full scale is 1.0). False when the chunk cannot be taken.
    virtual bool Queue(Voice voice, std::span<const float> samples, int sampleRate) = 0;
    // How many of the queued chunks have played to their end since the last call.
    virtual int TakePlayed(Voice voice) = 0;
    // Starts playing what is queued; a voice that ran dry starts again with its new chunks.
    virtual void Play(Voice voice) = 0;
    // Stops at once and drops every queued chunk.
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) = 0;

    // Linear gain, 0 to 1.
    virtual void SetGain(Voice voice, float gain) = 0;

    // Spatial voices only. Distances below minDistance play at full gain, farther ones fall
    // off as minDistance / distance up to maxDistance, beyond which nothing changes.
    virtual void SetPosition(Voice voice, AudioVector position) = 0;
    virtual void SetVelocity(Voice voice, AudioVector velocity) = 0;
    virtual void SetDistance(Voice voice, float minDistance, float maxDistance) = 0;
    // Inside the inner cone around direction the voice plays at full gain, outside the outer
    // cone at outsideGain, and in between the gain goes from one to the other.
    virtual void SetCone(Voice voice, AudioVector direction, float insideAngle, float outsideAngle,
                         float outsideGain) = 0;
};

// The default output device (OpenAL Soft); null when no output device can be opened.
std::unique_ptr<AudioDevice> OpenAudioDevice();
// A loopback device that renders stereo floats at the given rate into memory (for tests and
// measurements); null when the library offers none.
std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(int sampleRate);

} // namespace velto
