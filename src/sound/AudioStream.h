#pragma once
// A sound being played, as a source of float frames: a decoded recording or a synthesizer
// following a MIDI file. One stream serves one playing instance of a sound.

#include <cstdint>
#include <memory>
#include <vector>

namespace velto {

// The bytes of a sound file, shared by the sample and every stream playing it.
using SoundBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class CAudioStream {
public:
    virtual ~CAudioStream() = default;
    virtual int Channels() const = 0;
    virtual int SampleRate() const = 0;
    // Reads up to frames frames (interleaved, Channels() samples each, full scale 1.0). Fewer,
    // down to none, once the sound is over; a looping stream starts again instead.
    virtual int Read(float* out, int frames) = 0;
    // After the end, whatever still sounds (notes dying away); 0 once all is quiet.
    virtual int ReadTail(float*, int) { return 0; }
    // Speed of a piece of music against its own tempo (1 is as written).
    virtual void SetTempo(double) {}
};

} // namespace velto
