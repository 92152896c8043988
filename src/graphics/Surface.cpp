/*
 * SurfaceTable keeps a vector of entries indexed by surface id, each naming a render-target
 * texture in the TextureTable. Entries with texture -1 are free and are reused by Create, so live
 * ids never move. SetTarget and ResetTarget switch the renderer's target and set its viewport and
 * projection to the surface or to the used buffer, while m_target records which surface is drawn
 * into. The copy functions flush the renderer's batch before the device touches textures.
 */
#include "graphics/Surface.h"

#include <algorithm>
#include <cstdint>

namespace velto {

int SurfaceTable::Create(int w, int h) {
    // The texture is made first, so a failed size takes no entry.
    const int texture = m_textures.Create(w, h, true);
    if (texture < 0) return -1;
    auto free =
        std::find_if(m_entries.begin(), m_entries.end(), [](const RSurface& s) { return s.texture < 0; });
    if (free == m_entries.end()) free = m_entries.insert(m_entries.end(), RSurface{});
    *free = RSurface{texture, w, h};
    return static_cast<int>(free - m_entries.begin());
}

void SurfaceTable::Free(int id) {
    if (!Exists(id)) return;
    // The target goes back to the screen before its texture is freed.
    if (m_target == id) ResetTarget();
    RSurface& s = m_entries[static_cast<std::size_t>(id)];
    m_renderer.Flush(); // pending draws may still read the texture
    m_textures.Free(s.texture);
    // The entry becomes free, and the next Create may hand out this id again.
    s = RSurface{};
}

void SurfaceTable::FreeAll() {
    // Each live entry goes through Free (flush and target reset); clearing afterwards makes ids
    // start again at 0.
    for (std::size_t i = 0; i < m_entries.size(); ++i) Free(static_cast<int>(i));
    m_entries.clear();
}

void SurfaceTable::Forget() {
    // No texture or renderer call is made here, since the device is gone.
    m_entries.clear();
    m_target = -1;
}

const RSurface* SurfaceTable::Get(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size()) return nullptr;
    const RSurface& s = m_entries[static_cast<std::size_t>(id)];
    // A free entry reports null, like an id out of range.
    return s.texture >= 0 ? &s : nullptr;
}

RImage SurfaceTable::Image(int id) const {
    const RSurface* s = Get(id);
    return s ? RImage{s->texture, s->width, s->height, 0, 0} : RImage{};
}

TextureHandle SurfaceTable::Handle(int id) const {
    const RSurface* s = Get(id);
    const RTexture* t = s ? m_textures.Get(s->texture) : nullptr;
    // Returns 0, the back buffer's handle, when the surface or its texture is missing.
    return t ? t->texture : 0;
}

bool SurfaceTable::SetTarget(int id) {
    const RSurface* s = Get(id);
    if (!s || !m_renderer.HasDevice()) return false;
    // Already the target: the viewport and projection are left as they are.
    if (m_target == id) return true;
    if (m_target >= 0) ResetTarget();
    // When this fails after ResetTarget ran, drawing stays on the screen with m_target -1.
    if (!m_renderer.SetTarget(Handle(id))) return false;
    m_renderer.SetViewport(0, 0, s->width, s->height);
    m_renderer.SetProjection(0, 0, s->width, s->height, 0);
    m_target = id;
    return true;
}

void SurfaceTable::ResetTarget() {
    m_renderer.SetTarget(0);
    const int w = m_renderer.BufferWidth(), h = m_renderer.BufferHeight();
    m_renderer.SetViewport(0, 0, w, h);
    m_renderer.SetProjection(0, 0, w, h, 0);
    m_target = -1;
}

bool SurfaceTable::Read(int id, int x, int y, int w, int h, TBitmap32& out) {
    const RSurface* s = Get(id);
    if (!s || !m_renderer.HasDevice()) return false;
    // The target changes only for the read and the previous handle is restored; m_target and the
    // viewport stay untouched.
    const TextureHandle previous = m_renderer.Target();
    if (!m_renderer.SetTarget(Handle(id))) return false;
    const bool ok = m_renderer.ReadTarget(x, y, w, h, s->width, s->height, out);
    m_renderer.SetTarget(previous);
    return ok;
}

bool SurfaceTable::CopyHandles(TextureHandle dst, int x, int y, TextureHandle src, int xs, int ys, int w,
                               int h) {
    RenderDevice* device = m_renderer.Device();
    if (!device) return false;
    m_renderer.Flush();
    // Different textures are copied directly.
    if (dst != src) return device->CopyPixels(dst, x, y, src, xs, ys, w, h);
    // The same texture is copied through a temporary w x h texture, which is freed whatever the
    // outcome.
    const int temporary = m_textures.Create(w, h, true);
    const RTexture* t = m_textures.Get(temporary);
    const bool ok = t && device->CopyPixels(t->texture, 0, 0, src, xs, ys, w, h) &&
                    device->CopyPixels(dst, x, y, t->texture, 0, 0, w, h);
    m_textures.Free(temporary);
    return ok;
}

bool SurfaceTable::Copy(int dst, int x32, int y32, int src, int xs32, int ys32, int ws32, int hs32) {
    const RSurface* to = Get(dst);
    const RSurface* from = Get(src);
    if (!to || !from) return false;
    // Game arguments may be anything, so the clipping runs in 64 bits. It clips in this
    // order: the destination start, the source's size, the source start, the destination's
    // size.
    std::int64_t x = x32, y = y32, xs = xs32, ys = ys32, ws = ws32, hs = hs32;
    // A negative destination start shifts the source start and shortens the width: x -10, xs 0, ws
    // 50 give x 0, xs 10, ws 40.
    if (x < 0) ws += x, xs -= x, x = 0;
    if (y < 0) hs += y, ys -= y, y = 0;
    ws = std::min<std::int64_t>(ws, from->width - xs);
    hs = std::min<std::int64_t>(hs, from->height - ys);
    // A negative source start moves the destination right by the same amount.
    if (xs < 0) ws += xs, x -= xs, xs = 0;
    if (ys < 0) hs += ys, y -= ys, ys = 0;
    ws = std::min<std::int64_t>(ws, to->width - x);
    hs = std::min<std::int64_t>(hs, to->height - y);
    // Nothing left to copy returns false.
    if (ws < 1 || hs < 1) return false;
    // Now every value lies within the two surfaces.
    return CopyHandles(Handle(dst), static_cast<int>(x), static_cast<int>(y), Handle(src),
                       static_cast<int>(xs), static_cast<int>(ys), static_cast<int>(ws),
                       static_cast<int>(hs));
}

bool SurfaceTable::CopyScreen(int dst, int w, int h) {
    const RSurface* to = Get(dst);
    if (!to) return false;
    // The size is limited by both the surface and the used buffer.
    w = std::min({w, to->width, m_renderer.BufferWidth()});
    h = std::min({h, to->height, m_renderer.BufferHeight()});
    if (w < 1 || h < 1) return false;
    // Source handle 0 is the back buffer.
    return CopyHandles(Handle(dst), 0, 0, 0, 0, 0, w, h);
}

} // namespace velto
