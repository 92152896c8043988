#pragma once
// The device state of the running game: the render states that drawing uses, the buffer in
// use, the viewport and projection, the batch of pending vertices, and reading back. Every
// drawing operation does nothing while there is no device.

#include "common/Bitmap32.h"
#include "graphics/Batcher.h"
#include "platform/RenderDevice.h"

#include <cstdint>

namespace velto {

// Blend modes of draw_set_blend_mode.
enum : int { kBlendNormal = 0, kBlendAdd = 1, kBlendMax = 2, kBlendSubtract = 3 };

class Renderer {
public:
    // Takes the device (null: none) with a buffer of w x h, already limited to the desktop.
    void Attach(RenderDevice* device, int w, int h);
    RenderDevice* Device() const { return m_device; }
    bool HasDevice() const { return m_device != nullptr; }

    // ---- render states (kept while the device is reset) ----
    void SetBlendMode(int mode);
    // Factors by their game numbers 1..11; other numbers keep the current factor.
    void SetBlendFactors(int src, int dst);
    BlendFactor SrcBlend() const { return m_src; }
    BlendFactor DstBlend() const { return m_dst; }
    void SetInterpolation(bool on) { m_interpolate = on; }
    bool Interpolation() const { return m_interpolate; }
    void SetTextureBlending(bool on) { m_textureBlending = on; }
    bool TextureBlending() const { return m_textureBlending; }
    // texture_set_repeat: the setting and the device's addressing from now on.
    void SetTextureRepeat(bool on) { m_repeat = m_repeatActive = on; }
    bool TextureRepeat() const { return m_repeat; }
    // Sprite, background and surface drawing leave the device clamping until the repeat
    // setting is given again.
    void ClampAddressing() { m_repeatActive = false; }
    void SetCulling(bool on) { m_cull = on; }
    void SetVsync(bool on);
    bool Vsync() const { return m_vsync; }
    // 3D mode: flat shading and hidden-surface removal only apply there.
    void Set3DMode(bool on) { m_3d = on; }
    bool Is3DMode() const { return m_3d; }
    void SetSmoothShading(bool on) { m_smooth = on; }
    void SetHiddenSurfaces(bool on) { m_hidden = on; }
    // The depth of 2D drawing: 0 outside 3D mode, otherwise clamped to -16000 .. 16000.
    void SetDepth(double depth);
    float Depth() const { return m_3d ? m_depth : 0.0f; }

    // States for untextured shapes and for textured drawing (texture 0 draws as a shape).
    RenderState ShapeState() const;
    RenderState TextureState(TextureHandle texture) const;

    // Vertices to fill; see Batcher::Reserve.
    RVertex* Reserve(const RenderState& state, PrimitiveKind kind, std::size_t n) {
        return m_batch.Reserve(state, kind, n);
    }
    void Flush() { m_batch.Flush(); }

    // ---- buffer, target, viewport and projection ----
    int BufferWidth() const { return m_bufferW; }
    int BufferHeight() const { return m_bufferH; }
    // A new used size (already limited to the desktop); when it changed, viewport and
    // projection cover the whole buffer.
    void ResizeBuffer(int w, int h);
    // Draws into a render-target texture, or into the back buffer for 0.
    bool SetTarget(TextureHandle target);
    TextureHandle Target() const { return m_target; }
    void SetViewport(int x, int y, int w, int h);
    // The room rectangle (x, y, w, h) turned by angle shown in the viewport; ignored when the
    // rectangle or viewport is empty.
    void SetProjection(double x, double y, double w, double h, double angle);
    // Fills the viewport with a device colour.
    void Clear(std::uint32_t argb);
    void ClearDepth();

    // ---- frames ----
    // Shows the buffer in dest (x, y, w, h) of a client area cw x ch, border in the window
    // colour.
    void Present(int x, int y, int w, int h, int cw, int ch, std::int32_t windowColor);
    // The back buffer's rectangle (clipped to the used buffer); false when nothing is left or
    // the device cannot read. Alpha is 255.
    bool Capture(int x, int y, int w, int h, TBitmap32& out);
    // The same from the current target of the given size (surfaces).
    bool ReadTarget(int x, int y, int w, int h, int targetW, int targetH, TBitmap32& out);

private:
    RenderDevice* m_device = nullptr;
    Batcher m_batch;
    BlendFactor m_src = BlendFactor::SrcAlpha;
    BlendFactor m_dst = BlendFactor::InvSrcAlpha;
    bool m_interpolate = false;
    bool m_textureBlending = true;
    bool m_repeat = false;
    bool m_repeatActive = false;
    bool m_cull = false;
    bool m_vsync = false;
    bool m_3d = false;
    bool m_smooth = false;
    bool m_hidden = false;
    float m_depth = 0;
    int m_bufferW = 640, m_bufferH = 480;
    TextureHandle m_target = 0;
    int m_viewW = 640, m_viewH = 480;
};

} // namespace velto
