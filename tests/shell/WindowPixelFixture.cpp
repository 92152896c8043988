/*
 * Keeps the game data, its graphics system and a canvas over that system together in one heap-held
 * Parts, so the header never includes the graphics headers. Start brings the graphics up headless
 * at the given size, Clear paints the buffer and flushes it, Frame reads the whole buffer back,
 * and Canvas hands out the window canvas.
 */
#include "WindowPixelFixture.h"

#include "shell/windows/WindowCanvas.h"

#include "data/GameData.h"
#include "graphics/GraphicsSystem.h"

namespace velto::test {

// Members are built in declaration order: graphics needs game and canvas needs graphics, so
// reordering them would pass references to objects not yet built.
struct WindowPixelGame::Parts {
    CGameData game;
    GraphicsSystem graphics{game};
    WindowCanvas canvas{graphics};
};

WindowPixelGame::WindowPixelGame() : m_parts(std::make_unique<Parts>()) {}
WindowPixelGame::~WindowPixelGame() = default;

bool WindowPixelGame::Start(int w, int h, std::string& error) {
    GameSettings settings;
    GraphicsStartOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    if (!m_parts->graphics.Start(settings, options, error)) return false;
    // As a room of that size would.
    m_parts->graphics.AdaptToRoom(w, h);
    return true;
}

void WindowPixelGame::Clear(std::uint32_t argb) {
    m_parts->graphics.renderer.Clear(argb);
    m_parts->graphics.renderer.Flush();
}

TBitmap32 WindowPixelGame::Frame() {
    TBitmap32 frame;
    m_parts->graphics.CaptureScreen(0, 0, m_parts->graphics.renderer.BufferWidth(),
                                    m_parts->graphics.renderer.BufferHeight(), frame);
    return frame;
}

WindowCanvas& WindowPixelGame::Canvas() {
    return m_parts->canvas;
}

} // namespace velto::test
