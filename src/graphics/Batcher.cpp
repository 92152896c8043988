/*
 * Packs consecutive draws into one vertex run, which goes to the device when the state, kind or
 * room changes, or on Flush.
 */
#include "graphics/Batcher.h"

namespace velto {

RVertex* Batcher::Reserve(const RenderState& state, PrimitiveKind kind, std::size_t n) {
    if (m_count > 0 && (m_count + n > m_vertices.size() || !(state == m_state) || kind != m_kind)) Flush();
    // The batch is empty here, so growing the buffer for a large n loses nothing.
    if (n > m_vertices.size()) m_vertices.resize(n);
    m_state = state;
    m_kind = kind;
    RVertex* out = m_vertices.data() + m_count;
    m_count += n;
    return out;
}

void Batcher::Flush() {
    if (m_count == 0) return;
    if (m_device) m_device->Draw(m_state, m_kind, std::span<const RVertex>(m_vertices.data(), m_count));
    m_count = 0;
}

} // namespace velto
