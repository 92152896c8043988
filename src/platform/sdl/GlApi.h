/*
 * Keeps one table of OpenGL entry points per context. The function list is written once as the
 * VELTO_GL_FUNCTIONS X-macro and expanded twice inside Api: once to declare a null
 * function-pointer member per entry, and once in Load to fill each member from SDL by its
 * gl-prefixed name. A caller first makes a context current through SDL, then calls Load, and only
 * when that returns true calls through the members. Calling through a member that Load left null
 * would dereference a null pointer. Adding a function takes one line in the list; the member and
 * its lookup follow from it. BuildProgram takes a loaded Api and reports failure as program 0 plus
 * an error message.
 */
#pragma once
// The OpenGL 3.3 core functions the device uses, looked up through SDL once a context is
// current. Members drop the "gl" prefix: api.Clear(...) calls glClear.

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace velto::gl {

// Each entry pairs the member name, which is the GL name without its prefix, with the member's
// pointer type. The first group takes that type from the function declared by the included header
// through decltype, and the rest use the header's PFNGL...PROC typedefs. Expanding the list with
// another macro of two parameters yields one piece of code per entry, so the declaration list and
// the load list cannot drift apart. An entry's name must match the GL function name exactly,
// because Load builds the lookup string from it.
#define VELTO_GL_FUNCTIONS(X)                                                                                \
    X(GetString, decltype(&::glGetString))                                                                   \
    X(GetIntegerv, decltype(&::glGetIntegerv))                                                               \
    X(GetError, decltype(&::glGetError))                                                                     \
    X(Enable, decltype(&::glEnable))                                                                         \
    X(Disable, decltype(&::glDisable))                                                                       \
    X(BlendFunc, decltype(&::glBlendFunc))                                                                   \
    X(CullFace, decltype(&::glCullFace))                                                                     \
    X(FrontFace, decltype(&::glFrontFace))                                                                   \
    X(DepthFunc, decltype(&::glDepthFunc))                                                                   \
    X(DepthMask, decltype(&::glDepthMask))                                                                   \
    X(Viewport, decltype(&::glViewport))                                                                     \
    X(Scissor, decltype(&::glScissor))                                                                       \
    X(ClearColor, decltype(&::glClearColor))                                                                 \
    X(ClearDepth, decltype(&::glClearDepth))                                                                 \
    X(Clear, decltype(&::glClear))                                                                           \
    X(ReadPixels, decltype(&::glReadPixels))                                                                 \
    X(PixelStorei, decltype(&::glPixelStorei))                                                               \
    X(Finish, decltype(&::glFinish))                                                                         \
    X(GenTextures, decltype(&::glGenTextures))                                                               \
    X(DeleteTextures, decltype(&::glDeleteTextures))                                                         \
    X(BindTexture, decltype(&::glBindTexture))                                                               \
    X(TexImage2D, decltype(&::glTexImage2D))                                                                 \
    X(TexSubImage2D, decltype(&::glTexSubImage2D))                                                           \
    X(TexParameteri, decltype(&::glTexParameteri))                                                           \
    X(DrawArrays, decltype(&::glDrawArrays))                                                                 \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                 \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                             \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                       \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                             \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                   \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                               \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                             \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                           \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                     \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                           \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                                     \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                             \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                       \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                 \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                       \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                       \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                                                 \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                             \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                       \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                             \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                             \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                     \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                   \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                   \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                 \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                     \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                           \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                   \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                 \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                   \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                                                       \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                     \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                   \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                         \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                 \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                       \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                       \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                         \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                                           \
    X(ProvokingVertex, PFNGLPROVOKINGVERTEXPROC)                                                             \
    X(GenSamplers, PFNGLGENSAMPLERSPROC)                                                                     \
    X(DeleteSamplers, PFNGLDELETESAMPLERSPROC)                                                               \
    X(SamplerParameteri, PFNGLSAMPLERPARAMETERIPROC)                                                         \
    X(BindSampler, PFNGLBINDSAMPLERPROC)

// A plain aggregate of function pointers with no constructor or destructor. Copying it copies the
// pointers, and it owns no GL objects.
struct Api {
// Every member starts as nullptr, so a member that was never loaded, or was not found, stays null.
#define VELTO_GL_MEMBER(name, type) type name = nullptr;
    VELTO_GL_FUNCTIONS(VELTO_GL_MEMBER)
#undef VELTO_GL_MEMBER

    // Looks every function up in the current context; false when one is missing.
    bool Load() {
        // ok is combined with && and the loop has no early return, so Load keeps looking up every
        // entry after a miss. Each function that was found is stored even when the overall result
        // is false.
        bool ok = true;
// The lookup name is "gl" followed by the stringized member name; the entry Clear, for example,
// looks up "glClear". The result is converted to the entry's own pointer type before it is stored.
#define VELTO_GL_LOAD(fn, type)                                                                              \
    fn = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #fn));                                            \
    ok = ok && fn != nullptr;
        // Expands to one lookup and check per entry, in the list's order.
        VELTO_GL_FUNCTIONS(VELTO_GL_LOAD)
#undef VELTO_GL_LOAD
        return ok;
    }
};

// One small program made of a vertex and a fragment shader; 0 on failure, with the log in
// error.
GLuint BuildProgram(const Api& api, const char* vertexSource, const char* fragmentSource,
                    const char* const* attributes, int attributeCount, std::string& error);

} // namespace velto::gl
