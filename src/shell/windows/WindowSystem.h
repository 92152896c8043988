#pragma once
// The windows a game opens over its game window, and the settings they keep for the run.
// Built-in functions reach it through `engine.subsystems.windows`.

#include "shell/windows/ErrorWindow.h"
#include "shell/windows/GameInfoWindow.h"
#include "shell/windows/MessageBox.h"
#include "shell/windows/ModalWindow.h"

#include "common/Bitmap32.h"

#include <functional>
#include <string>
#include <string_view>

namespace velto {

class Platform;
class WindowCanvas;

class WindowSystem {
public:
    // A window system without a platform or canvas shows nothing (as --headless).
    WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // True when no window can be shown (--headless, or no game window to draw in): every
    // window only prints its text to standard error and answers as pressing Enter would.
    bool Headless() const;

    // Shows window over the game's last frame and processes the window's messages until it
    // has finished; then forgets all keyboard, mouse and joystick state, so that keys and
    // clicks given to the window are not seen by the game.
    void RunModal(ModalWindow& window);

    // Draws the game's last frame and window over it once and reads the result back (the
    // whole back buffer); false without a canvas. For pictures of windows.
    bool Render(ModalWindow& window, TBitmap32& out);

    // Gives the input back to the game and clears its input state, as after every window; for
    // functions that answered without showing one.
    void ClearInput() const {
        if (restoreInput) restoreInput();
    }

    // The mouse in the pixels windows are placed in (0, 0 without a mouse).
    void MouseInWindowArea(int& x, int& y) const;
    // A point of the game window's client area in the pixels windows are placed in.
    void ClientToWindowArea(int& x, int& y) const;

    // Writes a window's text to standard error, one line per line of the window.
    void Print(std::string_view gameText) const;

    // ---- connections (the runner sets them) ----
    Platform* platform = nullptr;
    // The game's graphics; null while there is none.
    WindowCanvas* canvas = nullptr;
    // Set for --headless: the windows are never shown.
    bool headless = false;
    // Gives the window's input back to the game and clears all of the game's input state.
    std::function<void()> restoreInput;
    // The game's 8-bit text in UTF-8 (standard error, clipboard) and UTF-8 in the game's text;
    // without them the game's text is Windows-1252.
    std::function<std::string(std::string_view)> toUtf8;
    std::function<std::string(std::string_view utf8)> toGameText;
    // The host path of a file name a game gives (backslashes, drive letters, its code page).
    std::function<std::string(std::string_view gameName)> hostPath;
    // The mouse in the game window's client area (for pop-up menus).
    std::function<void(int& x, int& y)> mousePosition;

    // ---- settings and state kept for the run ----
    MessageSettings message;
    ErrorMemo errors;
    InfoWindowsState info; // game information, splash screens, highscore table

    // A typed character in the game's text, and the game's text in UTF-8.
    std::string GameText(std::int32_t codePoint) const;
    std::string Utf8(std::string_view gameText) const;
};

} // namespace velto
