#pragma once
// The game window: one desktop window with a GPU context. In headless mode the window lives
// on an off-screen display, so everything is really drawn but nothing is shown.

#include "platform/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velto {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The frame around the client area and how it behaves.
struct WindowStyle {
    bool border = true;
    bool icons = true;
    bool sizeable = true;
    bool stayOnTop = false;
    bool fullscreen = false;
    bool operator==(const WindowStyle&) const = default;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 32;     // bits per pixel
    int frequency = 60; // refresh rate, 0 when unknown
};

// What happened to the window since the last TakeChanges.
struct WindowChanges {
    bool resized = false;
    bool exposed = false; // parts of the client area must be painted again
    bool closeRequested = false;
};

class GameWindow {
public:
    virtual ~GameWindow() = default;

    virtual bool Headless() const = 0;
    virtual DisplayMode Desktop() const = 0;
    // Changes the desktop mode until it is changed again (fields < 1 stay); testOnly asks only
    // whether the mode would be accepted. False when the system does not accept it.
    virtual bool ChangeDisplayMode(const DisplayMode& mode, bool testOnly) = 0;
    virtual void RestoreDisplayMode() = 0;

    // The client area: its top-left corner on the desktop and its size.
    virtual WindowRect ClientRect() const = 0;
    virtual void SetClientRect(const WindowRect& rect) = 0;
    virtual void SetStyle(const WindowStyle& style) = 0;
    // The smallest client size the user may drag the frame to (0 x 0: no limit).
    virtual void SetMinimumClientSize(int w, int h) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    // The caption in UTF-8.
    virtual void SetCaption(std::string_view caption) = 0;
    // A cursor constant of the game (0 default, -1 none, -2 arrow, ...).
    virtual void SetCursor(int cursor) = 0;

    // The mouse on the desktop.
    virtual void MousePosition(int& x, int& y) const = 0;
    virtual void SetMousePosition(int x, int y) = 0;

    virtual WindowChanges TakeChanges() = 0;

    // The desktop's own handle of the window (an X11 window id, for instance); 0 when the
    // window has none that other programs could use.
    virtual std::uint64_t NativeHandle() const { return 0; }

    // The GPU device of this window's context; the window keeps the context, so the device
    // must be released before the window.
    virtual std::unique_ptr<RenderDevice> CreateDevice(std::string& error) = 0;
};

struct WindowOptions {
    bool headless = false;
    int width = 640;
    int height = 480;
};

// Opens the window (hidden until SetVisible) with an OpenGL 3.3 core context. Null, with the
// reason in error, when no display or no such context can be had.
std::unique_ptr<GameWindow> CreateGameWindow(const WindowOptions& options, std::string& error);

} // namespace velto
