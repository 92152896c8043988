#pragma once
// The OpenGL 3.3 core implementation of RenderDevice, drawing into a window's context.

#include "platform/RenderDevice.h"
#include "platform/sdl/GlApi.h"

#include <memory>
#include <string>

namespace velto {

// Makes a context for the window, loads the functions and builds the shader set. Null, with
// the reason in error, when any of that fails.
std::unique_ptr<RenderDevice> CreateGlDevice(SDL_Window* window, bool headless, std::string& error);

// The device's function table and the OpenGL name of one of its textures, for code in this
// folder that draws with plain OpenGL; null and 0 for another kind of device.
const gl::Api* GlApiOf(RenderDevice& device);
GLuint GlTextureOf(RenderDevice& device, TextureHandle texture);
// Restores the device's own OpenGL state after such code ran.
void GlInvalidate(RenderDevice& device);

} // namespace velto
