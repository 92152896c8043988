#include "platform/sdl/GlApi.h"

#include <vector>

namespace velto::gl {
namespace {

GLuint CompileShader(const Api& api, GLenum kind, const char* source, std::string& error) {
    const GLuint shader = api.CreateShader(kind);
    api.ShaderSource(shader, 1, &source, nullptr);
    api.CompileShader(shader);
    GLint ok = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    api.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    api.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shader: ") + log.data();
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
    for (int i = 0; i < attributeCount; ++i)
        api.BindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    api.LinkProgram(program);
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    GLint ok = GL_FALSE;
    api.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    api.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    api.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("program: ") + log.data();
    api.DeleteProgram(program);
    return 0;
}

} // namespace velto::gl
