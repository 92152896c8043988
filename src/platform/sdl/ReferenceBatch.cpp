/*
 * Draws a list of rotated, textured quads with its own shader, vertex array and sampler in the
 * device's OpenGL context, then hands the state back through GlInvalidate. Runs of quads that
 * share a texture are merged into one triangle list, and a change of texture flushes that list.
 * The OpenGL objects are made on the first call and kept in a function-local static. The function
 * returns false for a device that is not OpenGL or when the program fails to build.
 */
#include "platform/ReferenceBatch.h"
#include "platform/sdl/GlDevice.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velto {
namespace {

constexpr const char* kVertex = R"(#version 330 core
uniform mat4 u_transform;
in vec2 a_position;
in vec4 a_color;
in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main() { gl_Position = u_transform * vec4(a_position, 0.0, 1.0); v_color = a_color; v_uv = a_uv; }
)";
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// Matches the attribute offsets set up below: position at 0, colour at 8 and uv at 12, for 20
// bytes in all.
struct Vertex {
    float x, y;
    std::uint32_t color;
    float u, v;
};

struct Batch {
    GLuint program = 0, vao = 0, vbo = 0, sampler = 0;
    GLint transform = -1;
    std::vector<Vertex> vertices;
};

} // namespace

bool DrawReferenceQuads(RenderDevice& device, std::span<const RReferenceQuad> quads,
                        const float transform[16]) {
    const gl::Api* api = GlApiOf(device);
    if (!api) return false;
    const gl::Api& gl = *api;
    static Batch batch; // made once per process, like a game's renderer would be
    if (!batch.program) {
        std::string error;
        const char* attributes[] = {"a_position", "a_color", "a_uv"};
        batch.program = gl::BuildProgram(gl, kVertex, kFragment, attributes, 3, error);
        if (!batch.program) return false;
        batch.transform = gl.GetUniformLocation(batch.program, "u_transform");
        gl.GenVertexArrays(1, &batch.vao);
        gl.BindVertexArray(batch.vao);
        gl.GenBuffers(1, &batch.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, batch.vbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        gl.EnableVertexAttribArray(1);
        // As in the device, GL_BGRA as the size reads the 32-bit colour's bytes in memory as blue,
        // green, red, alpha.
        gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                               reinterpret_cast<void*>(8));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        // The reserve avoids regrowing the vertex list for batches of up to 10000 quads.
        batch.vertices.reserve(6 * 10000);
        // Point sampling and clamping, as games draw by default.
        gl.GenSamplers(1, &batch.sampler);
        gl.SamplerParameteri(batch.sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.SamplerParameteri(batch.sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.SamplerParameteri(batch.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.SamplerParameteri(batch.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl.UseProgram(batch.program);
    gl.UniformMatrix4fv(batch.transform, 1, GL_FALSE, transform);
    gl.BindVertexArray(batch.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    gl.BindSampler(0, batch.sampler);
    // This blend function replaces whatever the device had set; GlInvalidate at the end resets it.
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Draws everything collected for one texture, then empties the list. The handle goes through
    // GlTextureOf, so an unknown handle binds texture 0.
    auto flush = [&](TextureHandle texture) {
        if (batch.vertices.empty()) return;
        gl.BindTexture(GL_TEXTURE_2D, GlTextureOf(device, texture));
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(Vertex)),
                      batch.vertices.data(), GL_STREAM_DRAW);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
        batch.vertices.clear();
    };
    // current starts at the first quad's texture, so the first quad adds to the list without a
    // flush; an empty list draws nothing.
    TextureHandle current = quads.empty() ? 0 : quads.front().texture;
    for (const RReferenceQuad& q : quads) {
        if (q.texture != current) {
            flush(current);
            current = q.texture;
        }
        const float a = q.angle * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(a), s = std::sin(a);
        // The quad spans from minus the origin to minus the origin plus the size around (q.x,
        // q.y), moved by half a pixel; for example, w 32 and originX 16 give l -16.5 and r 15.5.
        const float l = -q.originX - 0.5f, t = -q.originY - 0.5f, r = l + q.w, b = t + q.h;
        auto at = [&](float px, float py, float u, float v) {
            return Vertex{q.x + px * c + py * s, q.y - px * s + py * c, q.color, u, v};
        };
        // Two triangles per quad, tl-tr-br and tl-br-bl, with uv running from 0 to 1 across the
        // whole texture.
        const Vertex tl = at(l, t, 0, 0), tr = at(r, t, 1, 0), br = at(r, b, 1, 1), bl = at(l, b, 0, 1);
        batch.vertices.insert(batch.vertices.end(), {tl, tr, br, tl, br, bl});
    }
    flush(current);
    // The device's cached program, buffers, blend function and sampler no longer match, so it must
    // reapply them before its next draw.
    GlInvalidate(device);
    return true;
}

} // namespace velto
