#pragma once
// A headless game window for pictures of the runner's own windows. Its graphics live in a file
// of their own: the graphics headers and the window headers each name a rectangle type of the
// same name, so no file includes both.

#include "common/Bitmap32.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velto {
class WindowCanvas;
}

namespace velto::test {

class WindowPixelGame {
public:
    WindowPixelGame();
    ~WindowPixelGame();
    // Opens the off-screen window with a w x h buffer; false (with the reason) when none can be had.
    bool Start(int w, int h, std::string& error);
    // Fills the buffer with a device colour (the game's last frame).
    void Clear(std::uint32_t argb);
    TBitmap32 Frame();
    WindowCanvas& Canvas();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace velto::test
