#pragma once
// The effect processors: each works in place on interleaved frames of one voice (one or two
// channels) at the voice's sample rate, keeping its state (delay lines, filters, envelopes)
// from one block to the next.

#include "sound/EffectParams.h"

#include <memory>
#include <vector>

namespace velto {

class CEffectDsp {
public:
    virtual ~CEffectDsp() = default;
    // New parameters of the same kind; the state carries on.
    virtual void SetParams(const REffectParams& params) = 0;
    virtual void Process(float* samples, int frames) = 0;
};

std::unique_ptr<CEffectDsp> MakeEffectDsp(const REffectSlot& slot, int sampleRate, int channels);

// The processors of one chain, applied in the chain's order.
class CEffectRack {
public:
    // Starts afresh for the chain (every processor with empty state).
    void Build(const std::vector<REffectSlot>& chain, int sampleRate, int channels);
    // Takes the chain's parameters; the chain must have the kinds it was built from.
    void Update(const std::vector<REffectSlot>& chain);
    void Process(float* samples, int frames);
    bool Empty() const { return m_dsps.empty(); }

private:
    std::vector<std::unique_ptr<CEffectDsp>> m_dsps;
};

} // namespace velto
