#pragma once
// Collects vertices of consecutive draws that share a render state and primitive kind, and
// hands them to the device in one draw. The storage is allocated once; drawing a quad costs
// no allocation.

#include "platform/RenderDevice.h"

#include <cstddef>
#include <vector>

namespace velto {

class Batcher {
public:
    void SetDevice(RenderDevice* device) {
        m_device = device;
        m_count = 0;
    }

    // Room for n vertices drawn with state as kind; earlier vertices of another state or
    // kind are drawn first. The pointer is valid until the next call.
    RVertex* Reserve(const RenderState& state, PrimitiveKind kind, std::size_t n);
    // Draws what is collected. Call before anything that changes what the device draws into
    // or how (target, viewport, transform, clears, reading back, presenting).
    void Flush();
    std::size_t Pending() const { return m_count; }

private:
    static constexpr std::size_t kCapacity = 6 * 8192;
    RenderDevice* m_device = nullptr;
    std::vector<RVertex> m_vertices = std::vector<RVertex>(kCapacity);
    std::size_t m_count = 0;
    RenderState m_state;
    PrimitiveKind m_kind = PrimitiveKind::Triangles;
};

} // namespace velto
