/*
 * Renderer keeps drawing state such as blend factors, depth, cull and filter flags, the current
 * target, and the buffer and viewport sizes. It turns that state into RenderState values and
 * device calls. Calls that change the viewport, projection, target or buffer size, and those that
 * clear, present or read pixels, call Flush first, so whatever Flush submits goes out under the
 * old state. A null device is accepted: state is still kept and device calls are skipped. Attach
 * resets the target to the back buffer, clears it to opaque black and sets a projection matching
 * the buffer.
 */
#include "graphics/Renderer.h"

#include "graphics/Projection.h"

#include <algorithm>
#include <cmath>

namespace velto {

void Renderer::Attach(RenderDevice* device, int w, int h) {
    m_device = device;
    m_batch.SetDevice(device);
    m_bufferW = std::max(w, 1);
    m_bufferH = std::max(h, 1);
    m_target = 0;
    // The repeat setting takes effect only when copied here at attach time.
    m_repeatActive = m_repeat;
    if (!m_device) return;
    m_device->ResizeBackBuffer(m_bufferW, m_bufferH);
    m_device->SetTarget(0);
    m_device->SetVsync(m_vsync);
    SetViewport(0, 0, m_bufferW, m_bufferH);
    Clear(0xFF000000u);
    // The viewport must be set before the projection, because MakeOrthoProjection takes its
    // half-pixel offset from m_viewW and m_viewH.
    SetProjection(0, 0, m_bufferW, m_bufferH, 0);
}

void Renderer::SetBlendMode(int mode) {
    // Any mode not listed, including an unknown one, gets ordinary alpha blending.
    switch (mode) {
    case kBlendAdd:
        m_src = BlendFactor::SrcAlpha, m_dst = BlendFactor::One;
        break;
    case kBlendMax:
        m_src = BlendFactor::SrcAlpha, m_dst = BlendFactor::InvSrcColor;
        break;
    case kBlendSubtract:
        m_src = BlendFactor::Zero, m_dst = BlendFactor::InvSrcColor;
        break;
    default:
        m_src = BlendFactor::SrcAlpha, m_dst = BlendFactor::InvSrcAlpha;
        break;
    }
}

void Renderer::SetBlendFactors(int src, int dst) {
    // Each side is checked on its own: an out-of-range src leaves m_src as it was but does not
    // stop a valid dst.
    auto valid = [](int f) { return f >= 1 && f <= 11; };
    if (valid(src)) m_src = static_cast<BlendFactor>(src);
    if (valid(dst)) m_dst = static_cast<BlendFactor>(dst);
}

void Renderer::SetVsync(bool on) {
    m_vsync = on;
    if (m_device) m_device->SetVsync(on);
}

void Renderer::SetDepth(double depth) {
    // NaN becomes 0, and other values are clamped to the projection's depth range. For example,
    // 20000 becomes 16000.
    m_depth = static_cast<float>(std::isnan(depth) ? 0.0 : std::clamp(depth, -16000.0, 16000.0));
}

RenderState Renderer::ShapeState() const {
    RenderState s;
    s.srcBlend = m_src;
    s.dstBlend = m_dst;
    s.cull = m_cull;
    s.flat = m_3d && !m_smooth;
    // Depth and alpha testing come on together, only in 3D mode with m_hidden set. Flat shading
    // applies only in 3D mode without smoothing.
    s.depthTest = s.alphaTest = m_3d && m_hidden;
    return s;
}

RenderState Renderer::TextureState(TextureHandle texture) const {
    RenderState s = ShapeState();
    // A null texture gets the plain shape state, without texture, filtering or repeat.
    if (!texture) return s;
    s.texture = texture;
    s.source = m_textureBlending ? ColorSource::Modulate : ColorSource::Texture;
    s.linear = m_interpolate;
    s.repeat = m_repeatActive;
    return s;
}

void Renderer::ResizeBuffer(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // An unchanged size returns before Flush.
    if (w == m_bufferW && h == m_bufferH) return;
    Flush();
    m_bufferW = w;
    m_bufferH = h;
    if (!m_device) return;
    m_device->ResizeBackBuffer(w, h);
    // While drawing into a render target, the viewport and projection belong to that target and
    // are left alone here.
    if (m_target == 0) {
        SetViewport(0, 0, w, h);
        SetProjection(0, 0, w, h, 0);
    }
}

bool Renderer::SetTarget(TextureHandle target) {
    if (!m_device) return false;
    Flush();
    // When the device refuses the target, m_target keeps the previous one.
    if (!m_device->SetTarget(target)) return false;
    m_target = target;
    return true;
}

void Renderer::SetViewport(int x, int y, int w, int h) {
    Flush();
    m_viewW = w;
    m_viewH = h;
    if (m_device) m_device->SetViewport(x, y, w, h);
}

void Renderer::SetProjection(double x, double y, double w, double h, double angle) {
    float m[16];
    if (!MakeOrthoProjection(x, y, w, h, angle, m_viewW, m_viewH, m)) return;
    Flush();
    if (m_device) m_device->SetTransform(m);
}

void Renderer::Clear(std::uint32_t argb) {
    Flush();
    if (m_device) m_device->Clear(argb, false);
}

void Renderer::ClearDepth() {
    Flush();
    if (m_device) m_device->ClearDepth();
}

void Renderer::Present(int x, int y, int w, int h, int cw, int ch, std::int32_t windowColor) {
    Flush();
    if (m_device)
        m_device->Present(m_bufferW, m_bufferH, x, y, w, h, cw, ch,
                          static_cast<std::uint32_t>(windowColor) & 0xFFFFFFu);
}

bool Renderer::ReadTarget(int x32, int y32, int w32, int h32, int targetW, int targetH, TBitmap32& out) {
    if (!m_device) return false;
    // In 64 bits: game arguments may be anything.
    std::int64_t x = x32, y = y32, w = w32, h = h32;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min<std::int64_t>(w, targetW - x);
    h = std::min<std::int64_t>(h, targetH - y);
    if (w < 1 || h < 1) return false;
    Flush();
    TBitmap32 image;
    image.Resize(static_cast<int>(w), static_cast<int>(h));
    if (!m_device->ReadPixels(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                              static_cast<int>(h), image.pixels.data()))
        return false;
    // out changes only when the read succeeds.
    out = std::move(image);
    return true;
}

bool Renderer::Capture(int x, int y, int w, int h, TBitmap32& out) {
    if (!m_device) return false;
    const TextureHandle target = m_target;
    // Capture always reads the back buffer. It leaves any render target and returns to it
    // afterwards, and each switch flushes.
    if (target) SetTarget(0);
    const bool ok = ReadTarget(x, y, w, h, m_bufferW, m_bufferH, out);
    if (target) SetTarget(target);
    // Alpha is forced to 255 on every captured pixel.
    if (ok)
        for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return ok;
}

} // namespace velto
