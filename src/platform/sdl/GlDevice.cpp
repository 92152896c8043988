/*
 * Implements RenderDevice on an OpenGL 3.3 core context made through SDL. CreateGlDevice makes the
 * context and calls Init, which builds a smooth and a flat shader program, one shared vertex array
 * with a streaming buffer, four samplers and a 640 by 480 back buffer framebuffer. Textures live
 * in a slot vector addressed by handle = index + 1, and render targets are textures with their own
 * framebuffer; BindTargetFramebuffer rebinds the current target or the back buffer after any step
 * that binds another. Draw applies a RenderState against the cached m_state and sends only what
 * changed, and Present blits the back buffer to the window turned over. Public operations first
 * call MakeCurrent, and GlApiOf, GlTextureOf and GlInvalidate let nearby code draw with plain
 * OpenGL and then bring the cache back in line.
 */
#include "platform/sdl/GlDevice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace velto {
namespace {

// Targets keep their top row at y = 0, so room y grows with the target's y and reading back
// gives rows from the top; only presenting turns the picture over for the window.
constexpr const char* kVertexShader = R"(#version 330 core
uniform mat4 u_transform;
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
COLOR_QUALIFIER out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = u_transform * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

// u_source: 0 the vertex colour, 1 texture x vertex colour, 2 the texture alone.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_source;
uniform int u_alphaTest;
COLOR_QUALIFIER in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_source != 0) {
        vec4 t = texture(u_texture, v_uv);
        c = u_source == 1 ? t * v_color : t;
    }
    if (u_alphaTest != 0 && c.a <= 0.0) discard;
    o_color = c;
}
)";

// Init binds these names to attribute locations 0, 1 and 2 in this order through BuildProgram, and
// its VertexAttribPointer calls assume that same order.
constexpr const char* kAttributes[] = {"a_position", "a_color", "a_uv"};

// Puts the interpolation qualifier where the COLOR_QUALIFIER marker sits, so one source text
// yields both the smooth and the flat program; each shader holds the marker once.
std::string WithQualifier(const char* source, const char* qualifier) {
    std::string s = source;
    const std::string key = "COLOR_QUALIFIER";
    s.replace(s.find(key), key.size(), qualifier);
    return s;
}

// Maps the device's blend factors onto OpenGL's; the trailing GL_ONE covers a value outside the
// enumeration.
GLenum GlFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor:
        return GL_DST_COLOR;
    case BlendFactor::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

// Maps primitive kinds the same way, falling back to triangles.
GLenum GlPrimitive(PrimitiveKind k) {
    switch (k) {
    case PrimitiveKind::Points:
        return GL_POINTS;
    case PrimitiveKind::Lines:
        return GL_LINES;
    case PrimitiveKind::Triangles:
        return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

// One linked program and its uniform locations; -1 is what GetUniformLocation returns for a
// uniform the program lacks, and OpenGL ignores uniform calls at location -1.
struct Program {
    GLuint id = 0;
    GLint transform = -1;
    GLint texture = -1;
    GLint source = -1;
    GLint alphaTest = -1;
};

class GlDevice final : public RenderDevice {
public:
    GlDevice(SDL_Window* window, SDL_GLContext context, bool headless)
        : m_window(window), m_context(context), m_headless(headless) {}

    // Makes its own context current first, since OpenGL names belong to the current context, and
    // deletes the context last. Init generates all four samplers together, so a nonzero
    // m_samplers[0] stands for the set.
    ~GlDevice() override {
        SDL_GL_MakeCurrent(m_window, m_context);
        for (Texture& t : m_textures) Release(t);
        DeleteBackBuffer();
        for (Program& p : m_programs)
            if (p.id) m_gl.DeleteProgram(p.id);
        if (m_samplers[0]) m_gl.DeleteSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
        if (m_vbo) m_gl.DeleteBuffers(1, &m_vbo);
        if (m_vao) m_gl.DeleteVertexArrays(1, &m_vao);
        SDL_GL_DeleteContext(m_context);
    }

    // Order matters: functions are loaded first, and the programs are linked with kAttributes
    // before the vertex array points at locations 0 to 2. The forced ApplyState pushes every
    // cached setting once before the back buffer exists. On failure error holds the reason, and
    // the destructor deletes what was made.
    bool Init(std::string& error) {
        if (!m_gl.Load()) {
            error = "OpenGL 3.3 functions are missing";
            return false;
        }
        const char* qualifiers[2] = {"smooth", "flat"};
        for (int i = 0; i < 2; ++i) {
            const std::string vs = WithQualifier(kVertexShader, qualifiers[i]);
            const std::string fs = WithQualifier(kFragmentShader, qualifiers[i]);
            Program& p = m_programs[static_cast<std::size_t>(i)];
            p.id = gl::BuildProgram(m_gl, vs.c_str(), fs.c_str(), kAttributes, 3, error);
            if (!p.id) return false;
            p.transform = m_gl.GetUniformLocation(p.id, "u_transform");
            p.texture = m_gl.GetUniformLocation(p.id, "u_texture");
            p.source = m_gl.GetUniformLocation(p.id, "u_source");
            p.alphaTest = m_gl.GetUniformLocation(p.id, "u_alphaTest");
            m_gl.UseProgram(p.id);
            // The sampler uniform is fixed to unit 0 once, because every texture is bound on unit
            // 0 (see ActiveTexture below).
            m_gl.Uniform1i(p.texture, 0);
        }
        m_gl.GenVertexArrays(1, &m_vao);
        m_gl.BindVertexArray(m_vao);
        m_gl.GenBuffers(1, &m_vbo);
        m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // All three attributes read from one interleaved RVertex array in m_vbo. The vertex array
        // object keeps these pointers, so Draw only refills the buffer.
        const auto stride = static_cast<GLsizei>(sizeof(RVertex));
        m_gl.EnableVertexAttribArray(0);
        m_gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(RVertex, x)));
        // The colour is 0xAARRGGBB, so its bytes in memory are blue, green, red, alpha.
        m_gl.EnableVertexAttribArray(1);
        m_gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 reinterpret_cast<void*>(offsetof(RVertex, color)));
        m_gl.EnableVertexAttribArray(2);
        m_gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(RVertex, u)));

        // Samplers by (linear, repeat).
        m_gl.GenSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
        // Bit 0 of the index picks linear filtering and bit 1 repeat wrapping, so index 3 is
        // linear and repeating; ApplyState builds the same index from the state.
        for (std::size_t i = 0; i < m_samplers.size(); ++i) {
            const GLint filter = (i & 1) ? GL_LINEAR : GL_NEAREST;
            const GLint wrap = (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            m_gl.SamplerParameteri(m_samplers[i], GL_TEXTURE_MIN_FILTER, filter);
            m_gl.SamplerParameteri(m_samplers[i], GL_TEXTURE_MAG_FILTER, filter);
            m_gl.SamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_S, wrap);
            m_gl.SamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_T, wrap);
        }
        m_gl.ActiveTexture(GL_TEXTURE0);
        // With alignment 1, rows are taken exactly as wide as their pixels, with no rounding up to
        // a multiple of 4 bytes.
        m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // Flat shading takes the first vertex's colour, as the fixed pipeline did.
        m_gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        // Blending stays on for the life of the device; BlendFunc in ApplyState decides its
        // effect.
        m_gl.Enable(GL_BLEND);
        m_gl.Disable(GL_DITHER);
        // This limit bounds both CreateTexture and ResizeBackBuffer.
        m_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
        // Tries the core name, then the ARB and KHR names, and keeps the first that resolves; if
        // none does, Lost never asks about resets.
        for (const char* name :
             {"glGetGraphicsResetStatus", "glGetGraphicsResetStatusARB", "glGetGraphicsResetStatusKHR"})
            if (!m_resetStatus)
                m_resetStatus = reinterpret_cast<ResetStatusFunction>(SDL_GL_GetProcAddress(name));
        ApplyState(m_state, true);
        // Drawing needs a back buffer, so one of 640 by 480 is made here; ResizeBackBuffer can
        // replace it later.
        if (!ResizeBackBuffer(640, 480)) {
            error = "cannot create the back buffer";
            return false;
        }
        return true;
    }

    // Other windows' drawing (the loading window, dialogs drawn through SDL's renderer) makes
    // their own contexts current on this thread; every operation takes ours back first. False
    // when it cannot be made current.
    bool MakeCurrent() {
        // Skips the SDL call when the context is already current.
        if (SDL_GL_GetCurrentContext() == m_context) return true;
        return SDL_GL_MakeCurrent(m_window, m_context) == 0;
    }

    const gl::Api& Api() const { return m_gl; }
    // Returns 0 for a handle that names no live texture.
    GLuint TextureName(TextureHandle handle) {
        const Texture* t = Find(handle);
        return t ? t->tex : 0;
    }
    // Plain OpenGL drawing changed the state behind the cache.
    void Invalidate() {
        // Setting m_boundTexture to 0 makes the next ApplyState bind its texture again. Rebinding
        // the vertex array and buffer and forcing ApplyState puts back what the other code may
        // have replaced.
        m_boundTexture = 0;
        m_gl.BindVertexArray(m_vao);
        m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
        ApplyState(m_state, true);
    }

    // ---- textures ----

    bool NeedsPowerOfTwo() const override { return false; }
    int MaxTextureSize() const override { return m_maxTexture; }

    // Returns an empty RTextureInfo when the size is out of range or OpenGL rejects the
    // allocation. The texture gets storage but no contents. A render target also gets a
    // framebuffer and is cleared, and the current target's framebuffer is bound again afterwards.
    RTextureInfo CreateTexture(int w, int h, bool renderTarget) override {
        MakeCurrent();
        if (w < 1 || h < 1 || w > m_maxTexture || h > m_maxTexture) return {};
        Texture t;
        t.w = w;
        t.h = h;
        m_gl.GenTextures(1, &t.tex);
        m_gl.BindTexture(GL_TEXTURE_2D, t.tex);
        // Reads away any earlier error, so the check after TexImage2D sees only this allocation's.
        m_gl.GetError();
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 is ever allocated, and a max level of 0 tells OpenGL that no further levels
        // are expected.
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        bool ok = m_gl.GetError() == GL_NO_ERROR;
        if (ok && renderTarget) {
            m_gl.GenFramebuffers(1, &t.fbo);
            m_gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
            ok = m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (ok) {
                // A new target holds whatever the memory held; start it transparent black.
                m_gl.Disable(GL_SCISSOR_TEST);
                m_gl.ClearColor(0, 0, 0, 0);
                m_gl.Clear(GL_COLOR_BUFFER_BIT);
            }
            BindTargetFramebuffer();
        }
        // The new texture is now bound on unit 0, so the cache has to follow, including on the
        // failure path, where Release then clears it.
        m_boundTexture = t.tex;
        if (!ok) {
            Release(t);
            return {};
        }
        // Reuses the first freed slot, so freed handles come back: with three textures, freeing
        // handle 2 and creating again yields 2.
        std::size_t slot = 0;
        while (slot < m_textures.size() && m_textures[slot].tex) ++slot;
        if (slot == m_textures.size())
            m_textures.push_back(t);
        else
            m_textures[slot] = t;
        // Adding 1 keeps handle 0 free to mean no texture.
        return {static_cast<TextureHandle>(slot + 1), w, h};
    }

    // Copies a w by h block of 4-byte BGRA pixels to (x, y). stride is the source row length in
    // bytes; for example, stride 1024 gives a row length of 256 pixels, so the first w pixels of
    // each 256 are read. The row length goes back to 0 so that later uploads take tight rows.
    bool UploadTexture(TextureHandle handle, int x, int y, int w, int h, const std::uint8_t* bgra,
                       int stride) override {
        MakeCurrent();
        Texture* t = Find(handle);
        if (!t || x < 0 || y < 0 || w < 1 || h < 1 || x + w > t->w || y + h > t->h || stride < w * 4)
            return false;
        m_gl.BindTexture(GL_TEXTURE_2D, t->tex);
        m_boundTexture = t->tex;
        m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return true;
    }

    // Drops the texture as target and as the cached state's texture before freeing it, so neither
    // BindTargetFramebuffer nor ApplyState refers to the emptied slot. Unknown handles are
    // ignored.
    void FreeTexture(TextureHandle handle) override {
        MakeCurrent();
        Texture* t = Find(handle);
        if (!t) return;
        if (m_target == handle) SetTarget(0);
        if (m_state.texture == handle) m_state.texture = 0;
        Release(*t);
    }

    // ---- targets ----

    bool ResizeBackBuffer(int w, int h) override {
        // Replaces the back buffer with an RGB colour texture and a 24-bit depth renderbuffer of
        // the new size, cleared to opaque black and depth 1. The old contents are not kept. The
        // call returns true without change when the size already matches.
        MakeCurrent();
        if (w < 1 || h < 1 || w > m_maxTexture || h > m_maxTexture) return false;
        if (w == m_backW && h == m_backH && m_backFbo) return true;
        DeleteBackBuffer();
        m_gl.GenTextures(1, &m_backTex);
        m_gl.BindTexture(GL_TEXTURE_2D, m_backTex);
        m_boundTexture = m_backTex;
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        m_gl.GenRenderbuffers(1, &m_backDepth);
        m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_backDepth);
        m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        m_gl.GenFramebuffers(1, &m_backFbo);
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
        m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backTex, 0);
        m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_backDepth);
        // On an incomplete framebuffer, the partly made objects are deleted and the size reads 0
        // by 0. The old back buffer is already gone at this point.
        if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            DeleteBackBuffer();
            return false;
        }
        m_backW = w;
        m_backH = h;
        m_gl.Disable(GL_SCISSOR_TEST);
        m_gl.ClearColor(0, 0, 0, 1);
        m_gl.ClearDepth(1.0);
        m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The current target may be a texture rather than the new back buffer.
        BindTargetFramebuffer();
        return true;
    }

    // Handle 0 selects the back buffer. Any other handle must name a texture made as a render
    // target; otherwise the target stays as it was.
    bool SetTarget(TextureHandle target) override {
        MakeCurrent();
        if (target != 0) {
            const Texture* t = Find(target);
            if (!t || !t->fbo) return false;
        }
        m_target = target;
        BindTargetFramebuffer();
        return true;
    }

    void SetViewport(int x, int y, int w, int h) override {
        MakeCurrent();
        // Negative sizes become 0. The scissor box follows the viewport, so Clear, which turns the
        // scissor test on, clears only this rectangle.
        m_viewport = {x, y, std::max(w, 0), std::max(h, 0)};
        m_gl.Viewport(x, y, m_viewport[2], m_viewport[3]);
        m_gl.Scissor(x, y, m_viewport[2], m_viewport[3]);
    }

    // Only copies the matrix; the next Draw uploads it to both programs.
    void SetTransform(const float matrix[16]) override {
        std::copy(matrix, matrix + 16, m_transform.begin());
        m_transformDirty = true;
    }

    // argb is 0xAARRGGBB, so 0x80FF0000 clears to red with alpha 128/255. Depth writes are turned
    // on for the clear, because a false depth mask also blocks depth clears; afterwards the mask
    // follows the cached depth test again.
    void Clear(std::uint32_t argb, bool clearDepth) override {
        MakeCurrent();
        m_gl.Enable(GL_SCISSOR_TEST);
        m_gl.ClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                        static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
        GLbitfield bits = GL_COLOR_BUFFER_BIT;
        if (clearDepth) {
            m_gl.DepthMask(GL_TRUE);
            m_gl.ClearDepth(1.0);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        m_gl.Clear(bits);
        m_gl.Disable(GL_SCISSOR_TEST);
        if (clearDepth) m_gl.DepthMask(m_state.depthTest ? GL_TRUE : GL_FALSE);
    }

    // Uses the same scissored sequence as Clear, restoring the mask, for depth alone.
    void ClearDepth() override {
        MakeCurrent();
        m_gl.Enable(GL_SCISSOR_TEST);
        m_gl.DepthMask(GL_TRUE);
        m_gl.ClearDepth(1.0);
        m_gl.Clear(GL_DEPTH_BUFFER_BIT);
        m_gl.Disable(GL_SCISSOR_TEST);
        m_gl.DepthMask(m_state.depthTest ? GL_TRUE : GL_FALSE);
    }

    // ---- drawing ----

    void Draw(const RenderState& state, PrimitiveKind kind, std::span<const RVertex> vertices) override {
        // Empty draws return before any state is touched. Each program holds its own copy of
        // u_transform, so both get the matrix whenever it changed or ApplyState switched programs.
        MakeCurrent();
        if (vertices.empty()) return;
        ApplyState(state, false);
        if (m_transformDirty) {
            for (Program& p : m_programs) {
                m_gl.UseProgram(p.id);
                m_gl.UniformMatrix4fv(p.transform, 1, GL_FALSE, m_transform.data());
            }
            // The loop left the last program in use; this restores the one that matches the state.
            m_gl.UseProgram(m_programs[m_state.flat ? 1 : 0].id);
            m_transformDirty = false;
        }
        // A new store every time lets the driver keep drawing from the previous one.
        m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                        GL_STREAM_DRAW);
        m_gl.DrawArrays(GlPrimitive(kind), 0, static_cast<GLsizei>(vertices.size()));
    }

    // Reads from the framebuffer now bound, which is the target or the back buffer, and checks the
    // rectangle against that one's size. It writes w*h*4 tightly packed bytes.
    bool ReadPixels(int x, int y, int w, int h, std::uint8_t* bgra) override {
        MakeCurrent();
        int tw = m_backW, th = m_backH;
        if (m_target) {
            const Texture* t = Find(m_target);
            if (!t) return false;
            tw = t->w;
            th = t->h;
        }
        if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > tw || y + h > th) return false;
        m_gl.ReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        return true;
    }

    // Blits a w by h rectangle between framebuffers without scaling. src 0 reads the back buffer,
    // while dst must be a render target and must differ from src. The scissor test is turned off
    // because it would clip the blit, and the target framebuffer is rebound afterwards.
    bool CopyPixels(TextureHandle dst, int dx, int dy, TextureHandle src, int sx, int sy, int w,
                    int h) override {
        MakeCurrent();
        const Texture* to = Find(dst);
        const Texture* from = src ? Find(src) : nullptr;
        if (!to || !to->fbo || dst == src || (src && (!from || !from->fbo))) return false;
        const int fromW = from ? from->w : m_backW, fromH = from ? from->h : m_backH;
        if (w < 1 || h < 1 || dx < 0 || dy < 0 || sx < 0 || sy < 0 || dx + w > to->w || dy + h > to->h ||
            sx + w > fromW || sy + h > fromH)
            return false;
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from ? from->fbo : m_backFbo);
        m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to->fbo);
        m_gl.Disable(GL_SCISSOR_TEST);
        m_gl.BlitFramebuffer(sx, sy, sx + w, sy + h, dx, dy, dx + w, dy + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindTargetFramebuffer();
        return true;
    }

    // ---- presenting ----

    void Present(int srcW, int srcH, int destX, int destY, int destW, int destH, int clientW, int clientH,
                 std::uint32_t borderColor) override {
        // Clears the whole window to borderColor, then copies the top-left srcW by srcH of the
        // back buffer into the destination rectangle. borderColor is read with red in the low byte
        // and blue in bits 16 to 23, unlike Clear's argb. Nearest filtering is used only when the
        // size is unchanged.
        MakeCurrent();
        m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
        m_gl.Disable(GL_SCISSOR_TEST);
        m_gl.ClearColor(static_cast<float>(borderColor & 0xFF) / 255.0f,
                        static_cast<float>((borderColor >> 8) & 0xFF) / 255.0f,
                        static_cast<float>((borderColor >> 16) & 0xFF) / 255.0f, 1.0f);
        m_gl.Clear(GL_COLOR_BUFFER_BIT);
        srcW = std::clamp(srcW, 0, m_backW);
        srcH = std::clamp(srcH, 0, m_backH);
        if (srcW > 0 && srcH > 0 && destW > 0 && destH > 0) {
            const GLenum filter = (srcW == destW && srcH == destH) ? GL_NEAREST : GL_LINEAR;
            // The window's rows run from the bottom, the back buffer's from the top.
            m_gl.BlitFramebuffer(0, 0, srcW, srcH, destX, clientH - destY, destX + destW,
                                 clientH - destY - destH, GL_COLOR_BUFFER_BIT, filter);
        }
        (void)clientW;
        SDL_GL_SwapWindow(m_window);
        // Present leaves draw framebuffer 0 bound, so drawing goes back to the current target.
        BindTargetFramebuffer();
    }

    void SetVsync(bool on) override {
        MakeCurrent();
        // A headless device never sets the swap interval.
        if (!m_headless) SDL_GL_SetSwapInterval(on ? 1 : 0);
    }

    void WaitVsync() override {
        MakeCurrent();
        // Without a way to wait for the blank alone, one swap of an unchanged frame with the
        // interval on does it.
        if (m_headless) return;
        // This leaves the interval on, whatever SetVsync chose before.
        SDL_GL_SetSwapInterval(1);
        SDL_GL_SwapWindow(m_window);
    }

    void Finish() override {
        MakeCurrent();
        m_gl.Finish();
    }

    bool Lost() override {
        // Once lost, the device stays lost; MarkLost sets the same flag.
        if (m_lost) return true;
        // Other windows may have made their own context current; ours is lost when it cannot
        // be made current again (the display went away).
        if (!MakeCurrent()) m_lost = true;
        // Only a context made with the lose-on-reset strategy reports resets.
        if (m_resetStatus && m_resetStatus() != GL_NO_ERROR) m_lost = true;
        return m_lost;
    }
    void MarkLost() override { m_lost = true; }

private:
    // A texture slot. tex 0 marks a free slot, and fbo is nonzero only for render targets.
    struct Texture {
        GLuint tex = 0;
        GLuint fbo = 0;
        int w = 0, h = 0;
    };

    // Handle h maps to slot h - 1. Handle 0, handles past the end and freed slots give null.
    Texture* Find(TextureHandle handle) {
        if (handle == 0 || handle > m_textures.size()) return nullptr;
        Texture& t = m_textures[handle - 1];
        return t.tex ? &t : nullptr;
    }

    void Release(Texture& t) {
        if (t.fbo) m_gl.DeleteFramebuffers(1, &t.fbo);
        if (t.tex) m_gl.DeleteTextures(1, &t.tex);
        if (m_boundTexture == t.tex) m_boundTexture = 0;
        // Emptying the slot lets CreateTexture reuse it.
        t = Texture{};
    }

    void DeleteBackBuffer() {
        if (m_backFbo) m_gl.DeleteFramebuffers(1, &m_backFbo);
        if (m_backDepth) m_gl.DeleteRenderbuffers(1, &m_backDepth);
        if (m_backTex) m_gl.DeleteTextures(1, &m_backTex);
        // Compared before the name is zeroed, so a cached binding of the back buffer texture is
        // forgotten.
        if (m_boundTexture == m_backTex) m_boundTexture = 0;
        m_backFbo = m_backDepth = m_backTex = 0;
        m_backW = m_backH = 0;
    }

    void BindTargetFramebuffer() {
        // A target whose slot was freed falls back to the back buffer.
        const Texture* t = m_target ? Find(m_target) : nullptr;
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : m_backFbo);
    }

    // Sends only what differs between s and the cached m_state, or everything when force is set,
    // then records s. Uniforms belong to a program, so source and alpha test are sent again after
    // a program switch even when equal. The texture is checked against m_boundTexture rather than
    // m_state, because creation and uploads also bind textures; a state texture of 0 leaves the
    // binding alone.
    void ApplyState(const RenderState& s, bool force) {
        if (force || s.flat != m_state.flat) {
            m_gl.UseProgram(m_programs[s.flat ? 1 : 0].id);
            m_transformDirty = true;
        }
        const Program& p = m_programs[s.flat ? 1 : 0];
        if (force || s.source != m_state.source || s.flat != m_state.flat)
            m_gl.Uniform1i(p.source, static_cast<GLint>(s.source));
        if (force || s.alphaTest != m_state.alphaTest || s.flat != m_state.flat)
            m_gl.Uniform1i(p.alphaTest, s.alphaTest ? 1 : 0);
        if (s.texture) {
            const Texture* t = Find(s.texture);
            const GLuint tex = t ? t->tex : 0;
            if (tex != m_boundTexture) {
                m_gl.BindTexture(GL_TEXTURE_2D, tex);
                m_boundTexture = tex;
            }
        }
        if (force || s.linear != m_state.linear || s.repeat != m_state.repeat)
            m_gl.BindSampler(0, m_samplers[(s.linear ? 1u : 0u) | (s.repeat ? 2u : 0u)]);
        if (force || s.srcBlend != m_state.srcBlend || s.dstBlend != m_state.dstBlend)
            m_gl.BlendFunc(GlFactor(s.srcBlend), GlFactor(s.dstBlend));
        if (force || s.cull != m_state.cull) {
            if (s.cull) {
                // Targets are drawn with y growing downwards, so what runs counter-clockwise on
                // screen is clockwise for the device.
                m_gl.Enable(GL_CULL_FACE);
                m_gl.FrontFace(GL_CCW);
                m_gl.CullFace(GL_BACK);
            } else {
                m_gl.Disable(GL_CULL_FACE);
            }
        }
        if (force || s.depthTest != m_state.depthTest) {
            if (s.depthTest) {
                m_gl.Enable(GL_DEPTH_TEST);
                // With LEQUAL, a fragment at the same depth as the stored one still passes.
                m_gl.DepthFunc(GL_LEQUAL);
                m_gl.DepthMask(GL_TRUE);
            } else {
                m_gl.Disable(GL_DEPTH_TEST);
                m_gl.DepthMask(GL_FALSE);
            }
        }
        m_state = s;
    }

    using ResetStatusFunction = GLenum(APIENTRY*)();

    SDL_Window* m_window;
    SDL_GLContext m_context;
    bool m_headless;
    bool m_lost = false;
    ResetStatusFunction m_resetStatus = nullptr;
    gl::Api m_gl;
    std::array<Program, 2> m_programs{}; // smooth, flat
    std::array<GLuint, 4> m_samplers{};
    GLuint m_vao = 0, m_vbo = 0;
    GLint m_maxTexture = 0;
    std::vector<Texture> m_textures; // handle = index + 1
    // The texture last bound on unit 0, or 0 when not known; ApplyState compares against it to
    // skip rebinding.
    GLuint m_boundTexture = 0;
    GLuint m_backTex = 0, m_backFbo = 0, m_backDepth = 0;
    int m_backW = 0, m_backH = 0;
    // 0 means the back buffer.
    TextureHandle m_target = 0;
    std::array<int, 4> m_viewport{};
    // Identity until SetTransform; because m_transformDirty starts true, the first Draw uploads
    // it.
    std::array<float, 16> m_transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool m_transformDirty = true;
    RenderState m_state;
};

} // namespace

// Sets the robust flag and lose-on-reset notification for one attempt only, then restores the
// earlier attributes. That way, the fallback attempt and any other context SDL makes get the plain
// settings.
std::unique_ptr<RenderDevice> CreateGlDevice(SDL_Window* window, bool headless, std::string& error) {
    // A context that is told about driver resets lets a lost device be noticed and made
    // again; drivers that cannot make one get a plain context.
    int flags = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_FLAGS, &flags);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, flags | SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, flags);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
    if (!context) context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // If Init fails, the unique_ptr destroys the device, and its destructor deletes the context.
    auto device = std::make_unique<GlDevice>(window, context, headless);
    if (!device->Init(error)) return nullptr;
    return device;
}

const gl::Api* GlApiOf(RenderDevice& device) {
    auto* gl = dynamic_cast<GlDevice*>(&device);
    if (!gl) return nullptr;
    // The device's context is made current before its function table is handed out, so the
    // caller's calls reach it.
    gl->MakeCurrent();
    return &gl->Api();
}

GLuint GlTextureOf(RenderDevice& device, TextureHandle texture) {
    auto* gl = dynamic_cast<GlDevice*>(&device);
    return gl ? gl->TextureName(texture) : 0;
}

void GlInvalidate(RenderDevice& device) {
    // Does nothing for another kind of device.
    if (auto* gl = dynamic_cast<GlDevice*>(&device)) gl->Invalidate();
}

} // namespace velto
