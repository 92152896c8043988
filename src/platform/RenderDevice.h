#pragma once
// The GPU device as the graphics code sees it: textures, render targets, a few fixed render
// states, one vertex format and the present step. No type of the graphics API appears here.
//
// Coordinates of targets are pixels with the origin at the top-left corner; a target's rows
// are kept top row first, so reading a target back gives rows from the top, like a picture.

#include <cstdint>
#include <span>

namespace velto {

// A texture of the device; 0 names none.
using TextureHandle = std::uint32_t;

// One vertex: position (room units, z the depth), colour as 0xAARRGGBB, texture coordinates.
struct RVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t color = 0;
    float u = 0, v = 0;
};

// The standard blend factors, numbered as the game's blend constants.
enum class BlendFactor : std::uint8_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
};

enum class PrimitiveKind : std::uint8_t { Points, Lines, Triangles };

// How a pixel's colour is formed from the texture and the vertex colour.
enum class ColorSource : std::uint8_t {
    Diffuse,  // no texture: the vertex colour
    Modulate, // texture x vertex colour
    Texture,  // the texture alone
};

// Everything that decides how a batch of vertices is drawn. Equal states can share a draw.
struct RenderState {
    TextureHandle texture = 0;
    ColorSource source = ColorSource::Diffuse;
    BlendFactor srcBlend = BlendFactor::SrcAlpha;
    BlendFactor dstBlend = BlendFactor::InvSrcAlpha;
    bool linear = false;    // linear texture filtering, else point
    bool repeat = false;    // wrap addressing, else clamp
    bool cull = false;      // drop triangles that run counter-clockwise on screen
    bool flat = false;      // flat shading: the first vertex's colour for a whole triangle
    bool depthTest = false; // depth test and write (hidden-surface removal)
    bool alphaTest = false; // fully transparent texels draw nothing (with depthTest)
    bool operator==(const RenderState&) const = default;
};

struct RTextureInfo {
    TextureHandle handle = 0;
    int width = 0; // the size really allocated
    int height = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // ---- textures ----
    // Whether texture sizes must be powers of two, and the largest side.
    virtual bool NeedsPowerOfTwo() const = 0;
    virtual int MaxTextureSize() const = 0;
    // A texture of at least w x h (32-bit with alpha); render targets can be drawn into and
    // start transparent black. handle 0 on failure.
    virtual RTextureInfo CreateTexture(int w, int h, bool renderTarget) = 0;
    // Copies w x h pixels (bytes blue, green, red, alpha; rows from the top, stride bytes
    // apart) to (x, y) of the texture.
    virtual bool UploadTexture(TextureHandle texture, int x, int y, int w, int h, const std::uint8_t* bgra,
                               int stride) = 0;
    virtual void FreeTexture(TextureHandle texture) = 0;

    // ---- targets ----
    // The back buffer the frame is drawn into (at least w x h, no alpha channel: destination
    // alpha reads as opaque, as on a desktop display).
    virtual bool ResizeBackBuffer(int w, int h) = 0;
    // Draws into a render-target texture, or into the back buffer for 0.
    virtual bool SetTarget(TextureHandle target) = 0;
    // The drawing area of the target in its pixels (also the area a Clear fills).
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    // Column-major 4 x 4 matrix from room units to clip space, in the device's conventions
    // (see MakeProjection in the graphics code).
    virtual void SetTransform(const float matrix[16]) = 0;
    // Fills the viewport with a colour (0xAARRGGBB) and the depth buffer with 1 when asked.
    virtual void Clear(std::uint32_t argb, bool clearDepth) = 0;
    virtual void ClearDepth() = 0;

    // ---- drawing ----
    virtual void Draw(const RenderState& state, PrimitiveKind kind, std::span<const RVertex> vertices) = 0;
    // Reads w x h pixels at (x, y) of the current target into bgra (rows from the top; the
    // back buffer gives alpha 255). False when the rectangle is not inside the target.
    virtual bool ReadPixels(int x, int y, int w, int h, std::uint8_t* bgra) = 0;
    // Replaces w x h pixels at (dx, dy) of render-target texture dst with those at (sx, sy) of
    // src, a render-target texture or 0 for the back buffer (whose alpha reads as 255). No
    // blending, no scaling. False when a rectangle is not inside its texture or the two
    // textures are the same one (overlapping copies are undefined on the device).
    virtual bool CopyPixels(TextureHandle dst, int dx, int dy, TextureHandle src, int sx, int sy, int w,
                            int h) = 0;

    // ---- presenting ----
    // Shows the back buffer's (0, 0, srcW, srcH) in the client rectangle dest (x, y, w, h) of
    // a client area of clientW x clientH, the rest of the client area in the border colour
    // (0xBBGGRR). Waits for the vertical blank when vsync is on.
    virtual void Present(int srcW, int srcH, int destX, int destY, int destW, int destH, int clientW,
                         int clientH, std::uint32_t borderColor) = 0;
    virtual void SetVsync(bool on) = 0;
    virtual void WaitVsync() = 0;
    // Waits until all drawing is done (for timing).
    virtual void Finish() = 0;

    // ---- losing the context ----
    // True once the device's context is lost (a reset of the graphics driver, a display that
    // went away): nothing it draws reaches the window any more and its textures are gone. It
    // cannot be brought back; its owner makes a new device and creates the textures again.
    virtual bool Lost() { return false; }
    // Makes the device report itself lost from now on, as after a driver reset, so that the
    // recovery can be exercised without a failing driver.
    virtual void MarkLost() {}
};

} // namespace velto
