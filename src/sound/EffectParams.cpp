/*
 * Builds an ordered chain of effect slots from a set of effect bits, each slot starting with its
 * kind's default parameters. It also writes a game's values into the first slot of a given kind.
 * BuildEffectChain walks a fixed order table and fills each slot through DefaultParams.
 * SetFirstEffect takes the variant alternative that DefaultParams stored for that kind and feeds
 * each value through Put. Put clamps the value to that parameter's range, or leaves the field
 * alone when the value is NaN or absent.
 */
#include "sound/EffectParams.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

// One parameter from the value at position i: NaN (or a missing value) keeps the parameter.
void Put(double& field, std::span<const double> v, std::size_t i, double lo, double hi) {
    // The value is clamped before it is stored, so with lo 0 and hi 100 a value of 140 becomes 100
    // and -3 becomes 0. An index past the end of v, as when a caller passes fewer values than the
    // effect has, leaves the field unchanged.
    if (i < v.size() && !std::isnan(v[i])) field = std::clamp(v[i], lo, hi);
}

// Whole-number parameters (wave forms, phases, switches) round to nearest, ties to even.
void Put(int& field, std::span<const double> v, std::size_t i, int lo, int hi) {
    if (i < v.size() && !std::isnan(v[i]))
        field = static_cast<int>(std::nearbyint(std::clamp(v[i], double(lo), double(hi))));
}

// Chorus and flanger share one parameter layout and differ only in the upper bound of the delay,
// which the caller passes: 20 ms for chorus, 4 ms for flanger.
void PutModulatedDelay(RChorusParams& p, std::span<const double> v, double maxDelay) {
    Put(p.wetDry, v, 0, 0, 100);
    Put(p.depth, v, 1, 0, 100);
    Put(p.feedback, v, 2, -99, 99);
    Put(p.frequency, v, 3, 0, 10);
    Put(p.waveform, v, 4, 0, 1);
    Put(p.delay, v, 5, 0, maxDelay);
    Put(p.phase, v, 6, 0, 4);
}

// Flanger stores an RChorusParams and environmental reverb an RReverbParams, and SetFirstEffect
// relies on these alternatives when it reads the variant back.
REffectParams DefaultParams(EffectKind kind) {
    switch (kind) {
    case EffectKind::Chorus:
        return RChorusParams{};
    case EffectKind::Echo:
        return REchoParams{};
    case EffectKind::Flanger:
        return DefaultFlangerParams();
    case EffectKind::Gargle:
        return RGargleParams{};
    case EffectKind::Equalizer:
        return REqualizerParams{};
    case EffectKind::Reverb:
        return RReverbParams{};
    case EffectKind::Compressor:
        return RCompressorParams{};
    case EffectKind::Distortion:
        return RDistortionParams{};
    case EffectKind::EnvironmentReverb:
        return EnvironmentReverbParams();
    }
    // Reached only for a kind value outside the enumerators, which falls back to chorus defaults.
    return RChorusParams{};
}

} // namespace

RChorusParams DefaultFlangerParams() {
    RChorusParams p;
    p.depth = 100;
    p.feedback = -50;
    p.frequency = 0.25;
    p.delay = 2;
    p.phase = 2;
    return p;
}

RReverbParams EnvironmentReverbParams() {
    RReverbParams p;
    p.mix = -8;
    p.time = 1490;
    p.highRatio = 0.83;
    return p;
}

// Example: bits 66 (echo 2, equaliser 64) gives echo, equaliser, equaliser, because the table
// names the equaliser bit twice. Bits the table does not name add nothing, and 0 gives an empty
// chain.
std::vector<REffectSlot> BuildEffectChain(int bits) {
    static constexpr struct {
        int bit;
        EffectKind kind;
    } kOrder[] = {
        {kEffectChorus, EffectKind::Chorus},
        {kEffectEcho, EffectKind::Echo},
        {kEffectFlanger, EffectKind::Flanger},
        {kEffectGargle, EffectKind::Gargle},
        {kEffectEqualizer, EffectKind::Equalizer},
        {kEffectReverb, EffectKind::Reverb},
        {kEffectCompressor, EffectKind::Compressor},
        {kEffectEqualizer, EffectKind::Equalizer},
        {kEffectDistortion, EffectKind::Distortion},
        {kEffectEnvironmentReverb, EffectKind::EnvironmentReverb},
    };
    std::vector<REffectSlot> chain;
    for (const auto& e : kOrder)
        if (bits & e.bit) chain.push_back({e.kind, DefaultParams(e.kind)});
    return chain;
}

bool SetFirstEffect(std::vector<REffectSlot>& chain, EffectKind kind, std::span<const double> v) {
    const auto slot =
        std::find_if(chain.begin(), chain.end(), [kind](const REffectSlot& s) { return s.kind == kind; });
    // Only the first matching slot changes, so the second equaliser band keeps its defaults or its
    // earlier values.
    if (slot == chain.end()) return false;
    REffectParams& params = slot->params;
    // Each std::get below asks for the alternative that DefaultParams stored for that kind, so a
    // chain from BuildEffectChain holds the expected alternative.
    switch (kind) {
    case EffectKind::Chorus:
        PutModulatedDelay(std::get<RChorusParams>(params), v, 20);
        break;
    case EffectKind::Flanger:
        PutModulatedDelay(std::get<RChorusParams>(params), v, 4);
        break;
    case EffectKind::Echo: {
        auto& p = std::get<REchoParams>(params);
        Put(p.wetDry, v, 0, 0, 100);
        Put(p.feedback, v, 1, 0, 100);
        Put(p.leftDelay, v, 2, 1, 2000);
        Put(p.rightDelay, v, 3, 1, 2000);
        Put(p.panDelay, v, 4, 0, 1);
        break;
    }
    case EffectKind::Gargle: {
        auto& p = std::get<RGargleParams>(params);
        Put(p.rate, v, 0, 1, 1000);
        Put(p.waveform, v, 1, 0, 1);
        break;
    }
    case EffectKind::Equalizer: {
        auto& p = std::get<REqualizerParams>(params);
        Put(p.center, v, 0, 80, 16000);
        Put(p.bandwidth, v, 1, 1, 36);
        Put(p.gain, v, 2, -15, 15);
        break;
    }
    case EffectKind::Reverb: {
        auto& p = std::get<RReverbParams>(params);
        Put(p.inGain, v, 0, -96, 0);
        Put(p.mix, v, 1, -96, 0);
        Put(p.time, v, 2, 0.001, 3000);
        Put(p.highRatio, v, 3, 0.001, 0.999);
        break;
    }
    case EffectKind::Compressor: {
        auto& p = std::get<RCompressorParams>(params);
        Put(p.gain, v, 0, -60, 60);
        Put(p.attack, v, 1, 0.01, 500);
        Put(p.release, v, 2, 50, 3000);
        Put(p.threshold, v, 3, -60, 0);
        Put(p.ratio, v, 4, 1, 100);
        Put(p.preDelay, v, 5, 0, 4);
        break;
    }
    // A chain that does contain one of these still yields false, exactly like a chain without it,
    // and nothing is changed.
    case EffectKind::Distortion:
    case EffectKind::EnvironmentReverb:
        return false; // games cannot set these
    }
    return true;
}

} // namespace velto
