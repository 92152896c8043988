#pragma once
// The windows a game opens over its game window, and the settings they keep for the run.
// Built-in functions reach it through `engine.subsystems.windows`.

#include "shell/windows/ModalWindow.h"

namespace velto {

class WindowSystem {
public:
    // True when no window can be shown (--headless): every window only prints its text to
    // standard error and answers as pressing Enter would.
    bool Headless() const;

    // Shows window over the game's last frame and processes the window's messages until it
    // has finished; then forgets all keyboard, mouse and joystick state, so that keys and
    // clicks given to the window are not seen by the game.
    void RunModal(ModalWindow& window);
};

} // namespace velto
