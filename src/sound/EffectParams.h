#pragma once
// The effects a sound can run through, their parameters with the usual defaults and ranges,
// and the chain a set of effect bits builds.

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace velto {

// Effect bits as games pass them.
enum : int {
    kEffectChorus = 1,
    kEffectEcho = 2,
    kEffectFlanger = 4,
    kEffectGargle = 8,
    kEffectReverb = 16,
    kEffectCompressor = 32,
    kEffectEqualizer = 64,
    kEffectDistortion = 128,
    kEffectEnvironmentReverb = 256,
};

enum class EffectKind {
    Chorus,
    Echo,
    Flanger,
    Gargle,
    Equalizer,
    Reverb,
    Compressor,
    Distortion,
    EnvironmentReverb
};

// Chorus and flanger: a copy delayed by a time that a low-frequency wave sweeps.
struct RChorusParams {
    double wetDry = 50;     // percent of the output that is the delayed copy
    double depth = 10;      // percent of the delay the wave sweeps
    double feedback = 25;   // percent of the copy fed back, -99 .. 99
    double frequency = 1.1; // of the wave, Hz
    int waveform = 1;       // 0 triangle, 1 sine
    double delay = 16;      // ms
    int phase = 3;          // right wave against left: 0 -180, 1 -90, 2 0, 3 90, 4 180 degrees
};
RChorusParams DefaultFlangerParams();

struct REchoParams {
    double wetDry = 50;
    double feedback = 50;                     // percent
    double leftDelay = 500, rightDelay = 500; // ms
    int panDelay = 0;                         // 1: each echo comes from the other side
};

// Gargle: the signal's amplitude goes up and down at the rate.
struct RGargleParams {
    int rate = 20;    // Hz
    int waveform = 0; // 0 triangle, 1 square
};

// A parametric equaliser band.
struct REqualizerParams {
    double center = 8000;  // Hz
    double bandwidth = 12; // semitones
    double gain = 0;       // dB, -15 .. 15
};

struct RReverbParams {
    double inGain = 0;        // dB, -96 .. 0
    double mix = 0;           // level of the reverberation, dB, -96 .. 0
    double time = 1000;       // ms for the reverberation to fall by 60 dB
    double highRatio = 0.001; // decay time of high frequencies against the time, 0.001 .. 0.999
};
// The environmental reverb has no parameters of its own that games can set: a medium room.
RReverbParams EnvironmentReverbParams();

struct RCompressorParams {
    double gain = 0;        // dB added after compression, -60 .. 60
    double attack = 10;     // ms
    double release = 200;   // ms
    double threshold = -20; // dB
    double ratio = 3;
    double preDelay = 4; // ms the signal is held back so that the gain can follow ahead of it
};

struct RDistortionParams {
    double gain = -18;           // dB
    double edge = 15;            // percent of hardness
    double postCenter = 2400;    // Hz, of the band kept after distortion
    double postBandwidth = 2400; // Hz
    double preLowpass = 8000;    // Hz
};

using REffectParams = std::variant<RChorusParams, REchoParams, RGargleParams, REqualizerParams, RReverbParams,
                                   RCompressorParams, RDistortionParams>;

struct REffectSlot {
    EffectKind kind;
    REffectParams params;
};

// The chain for a set of effect bits, in the order the effects are applied: chorus, echo,
// flanger, gargle, equaliser, reverb, compressor, equaliser again, distortion, environmental
// reverb. The equaliser bit inserts two bands. Every effect starts with its defaults.
std::vector<REffectSlot> BuildEffectChain(int bits);

// Sets the parameters of the first effect of that kind in the chain from the values a game
// passes, in the order of the effect's parameter list; each is held to its range, and a value
// that is not a number leaves its parameter as it was. False when the chain has no such effect.
bool SetFirstEffect(std::vector<REffectSlot>& chain, EffectKind kind, std::span<const double> values);

} // namespace velto
