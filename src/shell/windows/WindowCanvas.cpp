/*
 * Wraps the game's graphics for modal windows. Begin flushes drawing, resets any surface target,
 * captures the current frame into a texture as the backdrop, saves the blend factors and 3D mode,
 * and sets a 2D projection of one unit per back-buffer pixel; End frees the texture and restores
 * the saved state. m_active makes repeated Begin and End calls harmless, and the destructor calls
 * End. Between the two, DrawBackdrop, Present and Capture serve the window loop.
 */
#include "shell/windows/WindowCanvas.h"

#include "graphics/GraphicsSystem.h"

namespace velto {

bool WindowCanvas::Ready() const {
    return m_graphics.Running();
}

int WindowCanvas::Width() const {
    return m_graphics.renderer.BufferWidth();
}

int WindowCanvas::Height() const {
    return m_graphics.renderer.BufferHeight();
}

void WindowCanvas::Begin() {
    // A second Begin keeps the first backdrop and the first saved state, so End restores what the
    // game had.
    if (m_active || !Ready()) return;
    m_active = true;
    Renderer& r = m_graphics.renderer;
    r.Flush();
    // A game that opens a window while drawing into a surface gets its window on the screen.
    if (m_graphics.surfaces.Target() >= 0) m_graphics.surfaces.ResetTarget();
    TBitmap32 frame;
    // If the capture fails, m_backdrop stays -1 and DrawBackdrop only clears to black.
    if (m_graphics.CaptureScreen(0, 0, Width(), Height(), frame))
        m_backdrop = m_graphics.textures.FromImage(frame);
    // The blend factors are stored as ints so End can restore them through SetBlendFactors.
    m_savedSrc = static_cast<int>(r.SrcBlend());
    m_savedDst = static_cast<int>(r.DstBlend());
    m_saved3d = r.Is3DMode();
    r.Set3DMode(false);
    r.SetBlendMode(kBlendNormal);
    r.SetViewport(0, 0, Width(), Height());
    r.SetProjection(0, 0, Width(), Height(), 0);
}

void WindowCanvas::End() {
    if (!m_active) return;
    m_active = false;
    Renderer& r = m_graphics.renderer;
    r.Flush();
    m_graphics.textures.Free(m_backdrop);
    m_backdrop = -1;
    r.SetBlendFactors(m_savedSrc, m_savedDst);
    r.Set3DMode(m_saved3d);
}

void WindowCanvas::DrawBackdrop() {
    Renderer& r = m_graphics.renderer;
    // Clearing to opaque black first means a missing backdrop still leaves a defined frame.
    r.Clear(0xFF000000u);
    if (m_backdrop < 0) return;
    const RImage image{m_backdrop, Width(), Height(), 0, 0};
    m_graphics.draw.ImageStretched(image, 0, 0, Width(), Height(), kOpaqueWhite);
}

void WindowCanvas::Present() {
    m_graphics.renderer.Flush();
    m_graphics.PresentOnly();
}

bool WindowCanvas::TakeCloseRequest() {
    return m_graphics.ProcessWindowChanges();
}

void WindowCanvas::ClientToBuffer(int& x, int& y) const {
    const RRect dest = m_graphics.window.DrawRect();
    // A degenerate draw rectangle leaves the point unchanged.
    if (dest.w <= 0 || dest.h <= 0) return;
    // Scales from the drawn rectangle to the buffer, e.g. a rectangle at x 100 and 800 wide over a
    // 400-pixel buffer maps x 500 to (500-100)*400/800 = 200; long long keeps the product from
    // overflowing.
    x = static_cast<int>((static_cast<long long>(x) - dest.x) * Width() / dest.w);
    y = static_cast<int>((static_cast<long long>(y) - dest.y) * Height() / dest.h);
}

bool WindowCanvas::Capture(TBitmap32& out) {
    m_graphics.renderer.Flush();
    return m_graphics.CaptureScreen(0, 0, Width(), Height(), out);
}

Renderer& WindowCanvas::Render() {
    return m_graphics.renderer;
}

Drawing& WindowCanvas::Draw() {
    return m_graphics.draw;
}

TextureTable& WindowCanvas::Textures() {
    return m_graphics.textures;
}

const std::array<char32_t, 256>& WindowCanvas::CodePage() const {
    return m_graphics.text.codePage;
}

} // namespace velto
