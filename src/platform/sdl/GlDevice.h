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

// The device's function table, for code in this folder that draws with plain OpenGL.
const gl::Api* GlApiOf(RenderDevice& device);

} // namespace velto
