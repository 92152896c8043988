/*
 * Wraps one SDL window as the game's GameWindow. CreateGameWindow starts the video subsystem,
 * keeps the OpenGL driver loaded, sets the GL context attributes and creates a hidden OpenGL
 * window, which SdlGameWindow owns until it is destroyed. The constructor registers a static event
 * watch, so size, expose and close events of this window, and SDL_QUIT, set flags in m_changes as
 * SDL queues them; TakeChanges hands those flags out and clears them. A display-mode change is
 * recorded in m_modeChanged so that RestoreDisplayMode and the destructor can undo it. In headless
 * mode native handles, mode changes and the real mouse are left out, and the mouse position lives
 * in fields instead.
 */
#include "platform/GameWindow.h"
#include "platform/sdl/GlDevice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <string>

namespace velto {
namespace {

// Maps the program's negative cursor codes onto SDL system cursors. Several codes share one
// cursor: -7 and -14 both give the north-south resize cursor, and -13 and -18 both give the "no"
// cursor. Any code not listed, including 0 and positive codes, gives the arrow. -1 never reaches
// here, because SetCursor treats it as hiding the cursor.
SDL_SystemCursor SystemCursor(int cursor) {
    switch (cursor) {
    case -3:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case -4:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case -6:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case -7:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case -8:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case -9:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case -11:
        return SDL_SYSTEM_CURSOR_WAIT;
    case -13:
        return SDL_SYSTEM_CURSOR_NO;
    case -14:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case -15:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case -17:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case -18:
        return SDL_SYSTEM_CURSOR_NO;
    case -19:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case -21:
        return SDL_SYSTEM_CURSOR_HAND;
    case -22:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

class SdlGameWindow final : public GameWindow {
public:
    // The watch receives this pointer as its data, so the registration must be removed before the
    // object goes; the destructor does that first.
    SdlGameWindow(SDL_Window* window, bool headless) : m_window(window), m_headless(headless) {
        SDL_AddEventWatch(&SdlGameWindow::Watch, this);
    }

    // The order matters. The watch is removed first, so no event can reach a half-destroyed
    // object. Cached cursors are freed next. The display mode is reset through the window, so that
    // happens while the window still exists; only then is the window destroyed.
    ~SdlGameWindow() override {
        SDL_DelEventWatch(&SdlGameWindow::Watch, this);
        for (SDL_Cursor* c : m_cursors)
            if (c) SDL_FreeCursor(c);
        if (m_modeChanged) RestoreDisplayMode();
        SDL_DestroyWindow(m_window);
        // The video subsystem stays up with the OpenGL driver (see CreateGameWindow).
    }

    bool Headless() const override { return m_headless; }

    // Returns the X11 window id only when SDL was built with X11 and runs on it. Headless windows,
    // other window systems and a failed SDL_GetWindowWMInfo all give 0. SDL_VERSION must fill
    // info.version first, because SDL checks it before filling in the rest.
    std::uint64_t NativeHandle() const override {
        if (m_headless) return 0;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11) return static_cast<std::uint64_t>(info.info.x11.window);
#endif
        return 0;
    }

    // Reads the desktop mode of the display the window is on; a negative display index (an error)
    // falls back to display 0. Example: a 1920 x 1080 desktop at 24 bits and 60 Hz gives depth 32
    // and frequency 60. If the query fails or reports a size below 1, the size becomes 1024 x 768,
    // and depth and frequency keep DisplayMode's defaults.
    DisplayMode Desktop() const override {
        DisplayMode mode;
        SDL_DisplayMode m{};
        const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
        if (SDL_GetDesktopDisplayMode(display, &m) == 0) {
            mode.width = m.w;
            mode.height = m.h;
            // A 24-bit desktop is stored in 32-bit pixels.
            const int bits = static_cast<int>(SDL_BITSPERPIXEL(m.format));
            mode.depth = bits == 24 ? 32 : bits;
            mode.frequency = m.refresh_rate;
        }
        if (mode.width < 1 || mode.height < 1) {
            mode.width = 1024;
            mode.height = 768;
        }
        return mode;
    }

    // Fields below 1 in mode mean "keep the desktop's value". For example, {800, 600, depth 0, 0
    // Hz} asks for 800 x 600 at the desktop refresh rate. The closest SDL mode must match width
    // and height exactly, and depth must be unset, 16 or 32. testOnly returns after these checks.
    // On success the mode becomes the window's full-screen mode and m_modeChanged records it.
    bool ChangeDisplayMode(const DisplayMode& mode, bool testOnly) override {
        // A desktop mode can only be changed for a full-screen window of this program; the
        // change lasts while that window is full screen.
        if (m_headless) return false;
        const DisplayMode current = Desktop();
        SDL_DisplayMode want{};
        want.w = mode.width >= 1 ? mode.width : current.width;
        want.h = mode.height >= 1 ? mode.height : current.height;
        want.refresh_rate = mode.frequency >= 1 ? mode.frequency : current.frequency;
        SDL_DisplayMode found{};
        const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
        if (!SDL_GetClosestDisplayMode(display, &want, &found)) return false;
        if (found.w != want.w || found.h != want.h) return false;
        if (mode.depth >= 1 && mode.depth != 16 && mode.depth != 32) return false;
        if (testOnly) return true;
        if (SDL_SetWindowDisplayMode(m_window, &found) != 0) return false;
        m_modeChanged = true;
        return true;
    }

    // Passing null makes SDL use the desktop mode again for the window's full screen. A call
    // without an earlier change does nothing.
    void RestoreDisplayMode() override {
        if (!m_modeChanged) return;
        SDL_SetWindowDisplayMode(m_window, nullptr);
        m_modeChanged = false;
    }

    // x and y come from SDL's window position and w and h from its window size.
    WindowRect ClientRect() const override {
        WindowRect r;
        SDL_GetWindowPosition(m_window, &r.x, &r.y);
        SDL_GetWindowSize(m_window, &r.w, &r.h);
        return r;
    }

    // Ignored while the stored style is full screen. Width and height are clamped to at least 1
    // before the resize.
    void SetClientRect(const WindowRect& r) override {
        if (m_style.fullscreen) return;
        SDL_SetWindowSize(m_window, std::max(r.w, 1), std::max(r.h, 1));
        SDL_SetWindowPosition(m_window, r.x, r.y);
    }

    // Full screen is toggled only when it differs from the stored style, so repeating a style does
    // not re-enter full screen. The border is always dropped while full screen. m_style is stored
    // last, and SetClientRect and the next SetStyle compare against it.
    void SetStyle(const WindowStyle& style) override {
        if (style.fullscreen != m_style.fullscreen)
            SDL_SetWindowFullscreen(m_window, style.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_SetWindowBordered(m_window, style.border && !style.fullscreen ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(m_window, style.sizeable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(m_window, style.stayOnTop ? SDL_TRUE : SDL_FALSE);
        m_style = style;
    }

    // SDL takes no 0: 1 x 1 stands for no limit.
    void SetMinimumClientSize(int w, int h) override {
        SDL_SetWindowMinimumSize(m_window, std::max(w, 1), std::max(h, 1));
    }

    void SetVisible(bool visible) override {
        if (visible)
            SDL_ShowWindow(m_window);
        else
            SDL_HideWindow(m_window);
        // Visible() reports this flag, not SDL's window state, so it starts false, matching the
        // hidden window that CreateGameWindow makes.
        m_visible = visible;
    }
    bool Visible() const override { return m_visible; }

    void SetCaption(std::string_view caption) override {
        // Copied because a string_view need not end in a zero, and SDL needs a C string.
        const std::string c(caption);
        SDL_SetWindowTitle(m_window, c.c_str());
    }

    // -1 hides the cursor and keeps its current shape; any other code shows it. Each SDL cursor is
    // created on first use and cached in m_cursors under its SDL id until the destructor frees it.
    // If creation fails, the shape stays as it was and creation is tried again on the next call.
    void SetCursor(int cursor) override {
        if (cursor == -1) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        const SDL_SystemCursor id = SystemCursor(cursor);
        SDL_Cursor*& c = m_cursors[static_cast<std::size_t>(id)];
        if (!c) c = SDL_CreateSystemCursor(id);
        if (c) SDL_SetCursor(c);
        SDL_ShowCursor(SDL_ENABLE);
    }

    // A headless window returns the last position given to SetMousePosition, which is 0, 0 at
    // first. Otherwise it reads SDL's global, desktop-relative mouse position.
    void MousePosition(int& x, int& y) const override {
        if (m_headless) {
            x = m_mouseX;
            y = m_mouseY;
            return;
        }
        SDL_GetGlobalMouseState(&x, &y);
    }

    // The position is stored in every mode but only read back when headless; with a display the
    // pointer is also warped in desktop coordinates.
    void SetMousePosition(int x, int y) override {
        m_mouseX = x;
        m_mouseY = y;
        if (!m_headless) SDL_WarpMouseGlobal(x, y);
    }

    // Returns what the watch collected since the last call and resets it, so each change is
    // reported once.
    WindowChanges TakeChanges() override {
        const WindowChanges c = m_changes;
        m_changes = {};
        return c;
    }

    std::unique_ptr<RenderDevice> CreateDevice(std::string& error) override {
        return CreateGlDevice(m_window, m_headless, error);
    }

private:
    // Sees every window event whoever pumps the event queue.
    static int Watch(void* data, SDL_Event* event) {
        auto* self = static_cast<SdlGameWindow*>(data);
        // The desktop asks the program to quit (the session ends, the process is told to
        // terminate): the game hears it as the player closing its window.
        if (event->type == SDL_QUIT) self->m_changes.closeRequested = true;
        // Window events of other windows, such as a picture window, are told apart by window id
        // and ignored. The watch returns 0 in every case.
        if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(self->m_window))
            return 0;
        switch (event->window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            self->m_changes.resized = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            self->m_changes.exposed = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            self->m_changes.closeRequested = true;
            break;
        default:
            break;
        }
        return 0;
    }

    SDL_Window* m_window;
    bool m_headless;
    bool m_visible = false;
    // True from a successful ChangeDisplayMode until RestoreDisplayMode resets the mode.
    bool m_modeChanged = false;
    WindowStyle m_style;
    // Flags set by Watch and emptied by TakeChanges.
    WindowChanges m_changes;
    int m_mouseX = 0, m_mouseY = 0;
    // Indexed by SDL_SystemCursor; each entry is null until that cursor is first used.
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> m_cursors{};
};

} // namespace

// For a headless window, SDL's offscreen video driver is forced with override priority, before the
// subsystem starts. Every call enters the video subsystem and none leaves it. The GL attributes
// are set before SDL_CreateWindow so they apply to contexts made for this window: a 3.3 core,
// double-buffered context with no depth buffer. The window starts hidden and centred, with its
// size clamped to at least 1 x 1.
std::unique_ptr<GameWindow> CreateGameWindow(const WindowOptions& options, std::string& error) {
    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // The video subsystem and the OpenGL driver stay loaded for the rest of the process once
    // they were: unloading the driver with the last window would leave the memory it holds
    // unreachable, and a new window would load it again. Every window enters the subsystem and
    // none leaves it, so no other user of SDL can take it down under a window either.
    static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverPinned;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                         std::max(options.height, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlGameWindow>(window, options.headless);
}

} // namespace velto
