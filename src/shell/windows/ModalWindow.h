#pragma once
// The windows a game opens over its game window (message boxes, dialogs, menus, splash
// screens, game information, the highscore table): each is drawn by the runner itself inside
// the game window, over the game's last frame, and takes the window's input while it shows.

#include "common/Bitmap32.h"
#include "platform/InputEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A system font for window text. Text given to it is the game's 8-bit text.
struct WindowFont {
    std::string name = "Arial";
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::int32_t color = 0; // BGR, as games give colours
};

struct TextExtent {
    int width = 0;
    int height = 0; // the line height of the font
};

// Drawing inside a window; coordinates are pixels from the client area's top-left corner.
class WindowPainter {
public:
    virtual ~WindowPainter() = default;
    virtual void FillRect(const WindowRect& r, std::int32_t color, double alpha = 1) = 0;
    virtual void FrameRect(const WindowRect& r, std::int32_t color) = 0;
    virtual TextExtent MeasureText(const WindowFont& font, std::string_view text) = 0;
    // One line of text, its top-left corner at (x, y), in the font's colour and style.
    virtual void DrawText(int x, int y, const WindowFont& font, std::string_view text) = 0;
    // A picture stretched over r. The same picture object may be drawn every frame; the
    // painter keeps what it needs for it until the window closes.
    virtual void DrawPicture(const TBitmap32& picture, const WindowRect& r) = 0;
};

// One window shown modally: the host draws it each frame and hands it the input until it
// reports that it has finished.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    // Called once before the first Placement, with the painter for text sizes, so that a
    // window can size itself by its text.
    virtual void Prepare(WindowPainter& /*painter*/) {}
    // Where the client area lies within the game window's client area of that size.
    virtual WindowRect Placement(int clientWidth, int clientHeight) = 0;
    virtual void Paint(WindowPainter& painter) = 0;
    // Keyboard, typed characters and mouse; mouse positions are relative to the window's
    // client area.
    virtual void Input(const InputEvent& event) = 0;
    // The player asked to close the game window while this window shows.
    virtual void CloseRequested() = 0;
    // Called once a frame with the clock in microseconds (timers, a blinking cursor).
    virtual void Tick(std::int64_t /*microseconds*/) {}
    virtual bool Finished() const = 0;
};

} // namespace velto
