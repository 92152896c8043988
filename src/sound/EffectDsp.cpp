/*
 * Implements the per-sound effect processors that work in place on interleaved float frames.
 * MakeEffectDsp picks the class from the slot's kind, and CEffectRack builds the chain in slot
 * order, runs each processor in turn and passes new parameters by index without rebuilding.
 * Per-channel state is held for at most two channels. Delay lines are sized from the sample rate
 * at construction, so a change of parameters does not reallocate.
 */
#include "sound/EffectDsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velto {
namespace {

constexpr double kPi = std::numbers::pi;

double DbToGain(double db) {
    // Decibels to amplitude: -20 dB gives 0.1 and 6 dB about 2.
    return std::pow(10.0, db / 20.0);
}

// Samples that make up ms milliseconds.
double MsToSamples(double ms, int rate) {
    // e.g. 10 ms at 44100 Hz is 441 samples.
    return ms * rate / 1000.0;
}

// A ring of past samples. Tap(d) reads the sample pushed d pushes ago (d >= 1), between two
// samples by straight-line interpolation.
class DelayLine {
public:
    void Resize(std::size_t n) {
        // At least 2 entries, so that the range of Tap's clamp, 1 to size-1, is never empty.
        m_buf.assign(std::max<std::size_t>(n, 2), 0.0f);
        m_pos = 0;
    }
    void Push(float x) {
        m_buf[m_pos] = x;
        if (++m_pos == m_buf.size()) m_pos = 0;
    }
    float Tap(double d) const {
        // Out-of-range delays are clamped: 1 is the latest push, and anything longer reads the
        // oldest sample kept.
        d = std::clamp(d, 1.0, double(m_buf.size() - 1));
        const auto whole = static_cast<std::size_t>(d);
        const float frac = static_cast<float>(d - double(whole));
        const float a = At(whole);
        // e.g. d 2.25 gives 0.75 of the sample two pushes back plus 0.25 of the one three back.
        return frac == 0 ? a : a + (At(whole + 1) - a) * frac;
    }

private:
    float At(std::size_t back) const {
        const std::size_t n = m_buf.size();
        // Taking back % n first keeps the unsigned sum from wrapping, e.g. n 8, pos 3, back 1
        // gives index 2, the last write.
        return m_buf[(m_pos + n - back % n) % n];
    }

    std::vector<float> m_buf;
    std::size_t m_pos = 0;
};

// A second-order filter section (transposed direct form II), one state per channel.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    std::array<double, 2> z1{}, z2{};

    // c selects the channel's state, 0 or 1.
    float Run(float x, int c) {
        const double y = b0 * x + z1[c];
        z1[c] = b1 * x - a1 * y + z2[c];
        z2[c] = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
    // Every coefficient is divided by a0, so Run can treat a0 as 1.
    void Set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
        b0 = nb0 / a0, b1 = nb1 / a0, b2 = nb2 / a0, a1 = na1 / a0, a2 = na2 / a0;
    }
};

// Frequencies are kept below the Nyquist limit, where the filter formulas hold.
double SafeFrequency(double hz, int rate) {
    // e.g. at 44100 Hz the range is 10 to 19845 Hz.
    return std::clamp(hz, 10.0, 0.45 * rate);
}

// Peaking band: gain dB at centre, falling off over a bandwidth in octaves.
void SetPeaking(Biquad& f, double center, double octaves, double gainDb, int rate) {
    const double w0 = 2 * kPi * SafeFrequency(center, rate) / rate;
    // Turns a bandwidth in octaves into the section's alpha through the bilinear bandwidth
    // relation.
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
    // The amplitude at the centre is a squared, i.e. 10^(gain/20), the full gain in dB.
    const double a = std::pow(10.0, gainDb / 40);
    const double c = -2 * std::cos(w0);
    f.Set(1 + alpha * a, c, 1 - alpha * a, 1 + alpha / a, c, 1 - alpha / a);
}

void SetLowpass(Biquad& f, double cutoff, int rate) {
    const double w0 = 2 * kPi * SafeFrequency(cutoff, rate) / rate;
    // Q is sqrt2/2, about 0.707, which gives a flat pass band with -3 dB at the cutoff.
    const double alpha = std::sin(w0) / (2 * std::numbers::sqrt2 / 2);
    const double c = std::cos(w0);
    f.Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// Band-pass with 0 dB at the centre.
void SetBandpass(Biquad& f, double center, double bandwidthHz, int rate) {
    const double f0 = SafeFrequency(center, rate);
    // Q is centre over bandwidth, e.g. a 2400 Hz centre with a 2400 Hz bandwidth gives Q 1; the
    // bandwidth is floored at 1 Hz.
    const double q = f0 / std::max(bandwidthHz, 1.0);
    const double w0 = 2 * kPi * f0 / rate;
    const double alpha = std::sin(w0) / (2 * q);
    f.Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w0), 1 - alpha);
}

// A low-frequency wave between -1 and 1 at a phase counted in cycles.
double Lfo(double phase, int waveform) {
    const double f = phase - std::floor(phase);
    // Waveform 0 is a triangle, giving 1 at phase 0 and -1 at 0.5; any other waveform is a sine.
    return waveform == 0 ? 4 * std::abs(f - 0.5) - 1 : std::sin(2 * kPi * f);
}

// ---- chorus and flanger ------------------------------------------------------------------------

class ModulatedDelay final : public CEffectDsp {
public:
    ModulatedDelay(const REffectParams& p, int rate, int channels, double maxDelayMs)
        : m_rate(rate), m_channels(channels) {
        // The delay sweeps up to twice its setting.
        for (DelayLine& line : m_lines)
            line.Resize(static_cast<std::size_t>(MsToSamples(2 * maxDelayMs, rate)) + 4);
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override { m_p = std::get<RChorusParams>(params); }
    void Process(float* s, int frames) override {
        const float wet = static_cast<float>(m_p.wetDry / 100), dry = 1 - wet;
        const float feedback = static_cast<float>(m_p.feedback / 100);
        // Depth is a percentage of the base delay: a 10 ms delay at depth 50 sweeps between 5 and
        // 15 ms.
        const double base = MsToSamples(m_p.delay, m_rate), depth = m_p.depth / 100;
        const double step = m_p.frequency / m_rate;
        // The right channel's wave runs ahead by a quarter cycle for each phase step above 2.
        const double offset = (m_p.phase - 2) / 4.0;
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < m_channels; ++c) {
                float& x = s[i * m_channels + c];
                const double d = base * (1 + depth * Lfo(m_phase + (c ? offset : 0), m_p.waveform));
                const float delayed = m_lines[c].Tap(d);
                // The line takes the input plus the fed-back delayed signal, which makes the
                // repeats.
                m_lines[c].Push(x + feedback * delayed);
                x = dry * x + wet * delayed;
            }
            m_phase += step;
            if (m_phase >= 1) m_phase -= 1;
        }
    }

private:
    RChorusParams m_p;
    int m_rate, m_channels;
    std::array<DelayLine, 2> m_lines;
    double m_phase = 0;
};

// ---- echo -------------------------------------------------------------------------------------

class Echo final : public CEffectDsp {
public:
    Echo(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        // Lines hold 2 seconds, the longest echo delay they can serve.
        for (DelayLine& line : m_lines) line.Resize(static_cast<std::size_t>(MsToSamples(2000, rate)) + 2);
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override { m_p = std::get<REchoParams>(params); }
    void Process(float* s, int frames) override {
        const float wet = static_cast<float>(m_p.wetDry / 100), dry = 1 - wet;
        const float feedback = static_cast<float>(m_p.feedback / 100);
        // Delays are rounded to whole samples, so the echo taps never interpolate.
        const std::array<double, 2> delay = {std::round(MsToSamples(m_p.leftDelay, m_rate)),
                                             std::round(MsToSamples(m_p.rightDelay, m_rate))};
        const bool cross = m_p.panDelay != 0 && m_channels == 2;
        for (int i = 0; i < frames; ++i) {
            float* frame = s + i * m_channels;
            std::array<float, 2> echo{};
            // All taps are read before any push, so cross feedback uses the echoes of the same
            // frame.
            for (int c = 0; c < m_channels; ++c) echo[c] = m_lines[c].Tap(delay[c]);
            for (int c = 0; c < m_channels; ++c) {
                // With the pan delay on, each echo feeds the other side's line.
                m_lines[c].Push(frame[c] + feedback * echo[cross ? 1 - c : c]);
                frame[c] = dry * frame[c] + wet * echo[c];
            }
        }
    }

private:
    REchoParams m_p;
    int m_rate, m_channels;
    std::array<DelayLine, 2> m_lines;
};

// ---- gargle -----------------------------------------------------------------------------------

class Gargle final : public CEffectDsp {
public:
    Gargle(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override { m_p = std::get<RGargleParams>(params); }
    void Process(float* s, int frames) override {
        // The gargle rate is in cycles per second, e.g. 20 Hz at 44100 Hz advances the phase about
        // 0.00045 per frame.
        const double step = double(m_p.rate) / m_rate;
        for (int i = 0; i < frames; ++i) {
            // The level rises from 0 to 1 and back in each cycle (triangle), or is 1 for the
            // first half of each cycle and 0 for the second (square).
            const double level = m_p.waveform == 0 ? 1 - std::abs(2 * m_phase - 1) : (m_phase < 0.5 ? 1 : 0);
            for (int c = 0; c < m_channels; ++c) s[i * m_channels + c] *= static_cast<float>(level);
            m_phase += step;
            if (m_phase >= 1) m_phase -= 1;
        }
    }

private:
    RGargleParams m_p;
    int m_rate, m_channels;
    double m_phase = 0;
};

// ---- equaliser --------------------------------------------------------------------------------

class Equalizer final : public CEffectDsp {
public:
    Equalizer(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override {
        const auto& p = std::get<REqualizerParams>(params);
        // The bandwidth is divided by 12 to give octaves.
        SetPeaking(m_filter, p.center, p.bandwidth / 12, p.gain, m_rate);
    }
    void Process(float* s, int frames) override {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < m_channels; ++c)
                s[i * m_channels + c] = m_filter.Run(s[i * m_channels + c], c);
    }

private:
    int m_rate, m_channels;
    Biquad m_filter;
};

// ---- reverb -----------------------------------------------------------------------------------

// Four delay lines whose outputs are mixed back into each other (a Householder matrix, which
// keeps the energy). Each line loses as much as makes the whole fall by 60 dB in the reverb
// time, and its high frequencies faster, as the ratio says.
class Reverb final : public CEffectDsp {
public:
    Reverb(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        for (std::size_t i = 0; i < kLines; ++i)
            m_lines[i].Resize(static_cast<std::size_t>(MsToSamples(kLengthsMs[i], rate)) + 2);
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override {
        const auto& p = std::get<RReverbParams>(params);
        m_inGain = static_cast<float>(DbToGain(p.inGain));
        m_wet = static_cast<float>(DbToGain(p.mix));
        for (std::size_t i = 0; i < kLines; ++i) {
            m_length[i] = std::round(MsToSamples(kLengthsMs[i], m_rate));
            // Per-pass gain so that the total falls 60 dB in the reverb time, which uses the same
            // milliseconds as the line lengths: a 29.7 ms line with a 1000 ms time gives
            // 10^-0.0891, about 0.815.
            const double low = std::pow(10.0, -3 * kLengthsMs[i] / p.time);
            const double high = std::pow(10.0, -3 * kLengthsMs[i] / (p.time * p.highRatio));
            m_gain[i] = static_cast<float>(low);
            // The filter's gain is 1 at DC and high/low at the top, so after m_gain the top falls
            // by high; a highRatio of 1 gives a damp of 0.
            m_damp[i] = low + high > 0 ? static_cast<float>((low - high) / (low + high)) : 0.0f;
        }
    }
    void Process(float* s, int frames) override {
        for (int i = 0; i < frames; ++i) {
            float* frame = s + i * m_channels;
            const float in = m_inGain * (m_channels == 2 ? 0.5f * (frame[0] + frame[1]) : frame[0]);
            std::array<float, kLines> out{};
            float sum = 0;
            for (std::size_t l = 0; l < kLines; ++l) {
                // One-pole low-pass inside the loop: full gain for low frequencies, the
                // high-frequency gain at the top.
                float& state = m_filter[l];
                state = (1 - m_damp[l]) * m_lines[l].Tap(m_length[l]) + m_damp[l] * state;
                // Very small values are flushed to zero so that a silent tail does not decay into
                // denormals.
                if (std::abs(state) < 1e-20f) state = 0;
                out[l] = m_gain[l] * state;
                sum += out[l];
            }
            // The Householder feedback is out - (2/4)*sum for the four lines.
            for (std::size_t l = 0; l < kLines; ++l) m_lines[l].Push(in + out[l] - 0.5f * sum);
            const float left = 0.5f * (out[0] + out[2]), right = 0.5f * (out[1] + out[3]);
            if (m_channels == 2) {
                // The reverb is added to the dry signal, which stays at full level.
                frame[0] += m_wet * left;
                frame[1] += m_wet * right;
            } else {
                frame[0] += m_wet * 0.5f * (left + right);
            }
        }
    }

private:
    static constexpr std::size_t kLines = 4;
    static constexpr std::array<double, kLines> kLengthsMs = {29.7, 37.1, 41.1, 43.7};
    int m_rate, m_channels;
    std::array<DelayLine, kLines> m_lines;
    std::array<double, kLines> m_length{};
    std::array<float, kLines> m_gain{}, m_damp{}, m_filter{};
    float m_inGain = 1, m_wet = 1;
};

// ---- compressor -------------------------------------------------------------------------------

// Follows the peak level of the input; above the threshold the level is reduced by the ratio.
// The signal itself passes through a delay, so the gain is already down when a peak arrives.
class Compressor final : public CEffectDsp {
public:
    Compressor(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        for (DelayLine& line : m_lines) line.Resize(static_cast<std::size_t>(MsToSamples(4, rate)) + 2);
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override {
        m_p = std::get<RCompressorParams>(params);
        // A one-pole coefficient, exp(-1/samples): a 10 ms attack at 44100 Hz gives 441 samples
        // and k of about 0.9977; times are floored at one sample.
        m_attack = std::exp(-1 / std::max(MsToSamples(m_p.attack, m_rate), 1.0));
        m_release = std::exp(-1 / std::max(MsToSamples(m_p.release, m_rate), 1.0));
        m_delay = std::round(MsToSamples(m_p.preDelay, m_rate));
    }
    void Process(float* s, int frames) override {
        // Ratio 4 gives a slope of 0.75, so 12 dB over the threshold is cut by 9 dB.
        const double slope = 1 - 1 / m_p.ratio;
        for (int i = 0; i < frames; ++i) {
            float* frame = s + i * m_channels;
            double peak = 0;
            for (int c = 0; c < m_channels; ++c) peak = std::max(peak, double(std::abs(frame[c])));
            const double k = peak > m_envelope ? m_attack : m_release;
            m_envelope = k * m_envelope + (1 - k) * peak;
            if (m_envelope < 1e-20) m_envelope = 0;
            // The tiny offset keeps the logarithm finite in silence (about -240 dB).
            const double level = 20 * std::log10(m_envelope + 1e-12);
            const double over = level - m_p.threshold;
            const float gain = static_cast<float>(DbToGain((over > 0 ? -over * slope : 0) + m_p.gain));
            for (int c = 0; c < m_channels; ++c) {
                float out = frame[c];
                // A pre-delay that rounds to 0 skips the delay lines and applies the gain to the
                // current sample.
                if (m_delay >= 1) {
                    out = m_lines[c].Tap(m_delay);
                    m_lines[c].Push(frame[c]);
                }
                frame[c] = out * gain;
            }
        }
    }

private:
    RCompressorParams m_p;
    int m_rate, m_channels;
    std::array<DelayLine, 2> m_lines;
    double m_attack = 0, m_release = 0, m_delay = 0, m_envelope = 0;
};

// ---- distortion -------------------------------------------------------------------------------

// Low-pass, then a soft clipper driven harder the higher the edge, then a band-pass and the
// output gain.
class Distortion final : public CEffectDsp {
public:
    Distortion(const REffectParams& p, int rate, int channels) : m_rate(rate), m_channels(channels) {
        SetParams(p);
    }
    void SetParams(const REffectParams& params) override {
        const auto& p = std::get<RDistortionParams>(params);
        SetLowpass(m_pre, p.preLowpass, m_rate);
        SetBandpass(m_post, p.postCenter, p.postBandwidth, m_rate);
        // Edge 0 gives a drive of 1 and edge 50 a drive of 11; m_norm scales tanh so that an input
        // of 1 stays 1.
        m_drive = 1 + p.edge / 5;
        m_norm = static_cast<float>(1 / std::tanh(m_drive));
        m_gain = static_cast<float>(DbToGain(p.gain));
    }
    void Process(float* s, int frames) override {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < m_channels; ++c) {
                float& x = s[i * m_channels + c];
                const float shaped = m_norm * static_cast<float>(std::tanh(m_drive * m_pre.Run(x, c)));
                x = m_gain * m_post.Run(shaped, c);
            }
    }

private:
    int m_rate, m_channels;
    Biquad m_pre, m_post;
    double m_drive = 1;
    float m_norm = 1, m_gain = 1;
};

} // namespace

std::unique_ptr<CEffectDsp> MakeEffectDsp(const REffectSlot& slot, int rate, int channels) {
    switch (slot.kind) {
    case EffectKind::Chorus:
        return std::make_unique<ModulatedDelay>(slot.params, rate, channels, 20);
    case EffectKind::Flanger:
        return std::make_unique<ModulatedDelay>(slot.params, rate, channels, 4);
    case EffectKind::Echo:
        return std::make_unique<Echo>(slot.params, rate, channels);
    case EffectKind::Gargle:
        return std::make_unique<Gargle>(slot.params, rate, channels);
    case EffectKind::Equalizer:
        return std::make_unique<Equalizer>(slot.params, rate, channels);
    case EffectKind::Reverb:
    // Both reverb kinds share one processor, which reads RReverbParams from the variant.
    case EffectKind::EnvironmentReverb:
        return std::make_unique<Reverb>(slot.params, rate, channels);
    case EffectKind::Compressor:
        return std::make_unique<Compressor>(slot.params, rate, channels);
    case EffectKind::Distortion:
        return std::make_unique<Distortion>(slot.params, rate, channels);
    }
    // A kind not listed gives no processor.
    return nullptr;
}

void CEffectRack::Build(const std::vector<REffectSlot>& chain, int sampleRate, int channels) {
    m_dsps.clear();
    // Rebuilding drops all previous processors and their delay state.
    for (const REffectSlot& slot : chain) m_dsps.push_back(MakeEffectDsp(slot, sampleRate, channels));
}

void CEffectRack::Update(const std::vector<REffectSlot>& chain) {
    // Only as many slots as both lists share are updated; each slot's parameters must hold the
    // variant type its processor was built for, or std::get throws.
    for (std::size_t i = 0; i < m_dsps.size() && i < chain.size(); ++i) m_dsps[i]->SetParams(chain[i].params);
}

void CEffectRack::Process(float* samples, int frames) {
    for (auto& dsp : m_dsps) dsp->Process(samples, frames);
}

} // namespace velto
