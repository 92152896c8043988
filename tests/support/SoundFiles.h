#pragma once
// Small writers of sound files for tests and benchmarks: 16-bit PCM WAV files, sines and
// clicks, and MIDI files of single notes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace velto::testing {

inline constexpr int kSoundFileRate = 44100;

namespace detail {

inline void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

} // namespace detail

// A 16-bit PCM WAV file of the interleaved samples (full scale 1.0).
inline std::vector<std::uint8_t> WavFile(const std::vector<float>& samples, int channels = 1,
                                         int rate = kSoundFileRate) {
    using namespace detail;
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto r = static_cast<std::uint32_t>(rate);
    PutTag(out, "RIFF");
    PutLittle(out, 36 + dataBytes, 4);
    PutTag(out, "WAVEfmt ");
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2); // PCM
    PutLittle(out, ch, 2);
    PutLittle(out, r, 4);
    PutLittle(out, r * ch * 2, 4);
    PutLittle(out, ch * 2, 2);
    PutLittle(out, 16, 2);
    PutTag(out, "data");
    PutLittle(out, dataBytes, 4);
    for (float s : samples)
        PutLittle(out, static_cast<std::uint16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767)), 2);
    return out;
}

// A sine of the frequency and amplitude, every channel alike.
inline std::vector<std::uint8_t> SineWav(double hz, double seconds, double amplitude = 0.5,
                                         int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * kSoundFileRate);
    std::vector<float> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / kSoundFileRate));
        for (int c = 0; c < channels; ++c) samples.push_back(v);
    }
    return WavFile(samples, channels);
}

// A burst of a 2205 Hz sine 0.8 high and 80 samples (about 2 ms) long, then silence.
inline std::vector<std::uint8_t> ClickWav(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kSoundFileRate), 0.0f);
    for (std::size_t i = 0; i < 80 && i < samples.size(); ++i)
        samples[i] =
            static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * 2205 * double(i) / kSoundFileRate));
    return WavFile(samples);
}

// A format-0 MIDI file playing the notes one after another on a piano, each held for
// quarter notes at 120 beats per minute (less than 128 quarters).
inline std::vector<std::uint8_t> MidiFile(const std::vector<int>& notes, int quarters = 1) {
    using namespace detail;
    constexpr int kDivision = 96;
    const int ticks = kDivision * quarters;
    std::vector<std::uint8_t> track = {0x00, 0xC0, 0x00}; // piano
    for (int note : notes) {
        const auto n = static_cast<std::uint8_t>(note);
        track.insert(track.end(), {0x00, 0x90, n, 100});
        // The note's length as a variable-length delta time.
        if (ticks >= 128) track.push_back(static_cast<std::uint8_t>(0x80 | (ticks >> 7)));
        track.insert(track.end(), {static_cast<std::uint8_t>(ticks & 0x7F), 0x80, n, 0});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out;
    PutTag(out, "MThd");
    PutBig32(out, 6);
    out.insert(out.end(), {0, 0, 0, 1, 0, kDivision});
    PutTag(out, "MTrk");
    PutBig32(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace velto::testing
