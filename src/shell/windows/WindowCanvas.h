#pragma once
// The game's graphics as the windows see them: the back buffer in its own pixels, the frame
// the game drew last kept as the backdrop, and presenting. The windows' drawing itself goes
// through the drawing library and the texture table.

#include "common/Bitmap32.h"

#include <array>
#include <cstdint>

namespace velto {

class Drawing;
class GraphicsSystem;
class Renderer;
class TextureTable;

class WindowCanvas {
public:
    explicit WindowCanvas(GraphicsSystem& graphics) : m_graphics(graphics) {}
    ~WindowCanvas() { End(); }
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // True while the game has a device to draw with.
    bool Ready() const;
    // The back buffer's size: the area windows are placed in.
    int Width() const;
    int Height() const;

    // Keeps the frame last drawn as the backdrop and points drawing at the whole back buffer,
    // one unit a pixel, with normal blending. End() undoes it; Begin() twice keeps the first.
    void Begin();
    void End();
    // Draws the kept frame over the whole buffer.
    void DrawBackdrop();
    // Shows the buffer in the game window.
    void Present();
    // Handles resizes and repaints of the game window; true when the player asked to close it.
    bool TakeCloseRequest();
    // A point of the game window's client area in back-buffer pixels.
    void ClientToBuffer(int& x, int& y) const;
    // The whole back buffer as drawn so far.
    bool Capture(TBitmap32& out);

    Renderer& Render();
    Drawing& Draw();
    TextureTable& Textures();
    const std::array<char32_t, 256>& CodePage() const;

private:
    GraphicsSystem& m_graphics;
    bool m_active = false;
    int m_backdrop = -1;
    int m_savedSrc = 0, m_savedDst = 0;
    bool m_saved3d = false;
};

} // namespace velto
