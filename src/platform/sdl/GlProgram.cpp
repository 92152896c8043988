/*
 * Compiles a vertex and a fragment shader, binds the given attribute names to locations 0, 1, 2
 * and so on in array order, and links them into a program. A failure at any stage returns 0, puts
 * the driver's info log into error with the stage as prefix, and deletes what was made so far.
 */
#include "platform/sdl/GlApi.h"

#include <vector>

namespace velto::gl {
namespace {

// The info log of a shader or program, read through the matching pair of functions.
template <class GetIv, class GetLog> std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 still gets a one-byte zeroed buffer, so log.data() is a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint CompileShader(const Api& api, GLenum kind, const char* source, std::string& error) {
    const GLuint shader = api.CreateShader(kind);
    api.ShaderSource(shader, 1, &source, nullptr);
    api.CompileShader(shader);
    GLint ok = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = "shader: " + InfoLog(shader, api.GetShaderiv, api.GetShaderInfoLog);
    api.DeleteShader(shader);
    return 0;
}

} // namespace

GLuint BuildProgram(const Api& api, const char* vertexSource, const char* fragmentSource,
                    const char* const* attributes, int attributeCount, std::string& error) {
    const GLuint vs = CompileShader(api, GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = CompileShader(api, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        api.DeleteShader(vs);
        return 0;
    }
    const GLuint program = api.CreateProgram();
    api.AttachShader(program, vs);
    api.AttachShader(program, fs);
    // Bindings must come before LinkProgram to take effect.
    for (int i = 0; i < attributeCount; ++i)
        api.BindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    api.LinkProgram(program);
    // The linked program keeps what it needs, so the shaders can be released here on both
    // outcomes.
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    GLint ok = GL_FALSE;
    api.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    error = "program: " + InfoLog(program, api.GetProgramiv, api.GetProgramInfoLog);
    api.DeleteProgram(program);
    return 0;
}

} // namespace velto::gl
