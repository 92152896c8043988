#pragma once
// The run sequence after the game data is loaded: preparing the game step by step with its
// loading texts, playing it, and releasing what it used.

#include <functional>
#include <string>
#include <string_view>

namespace velto {

class GameRuntime;

struct RPrepareSetup {
    // The loading window's percentage and text before each step (and "Ready" at 100).
    std::function<void(int percent, std::string_view text)> progress;
    // A plain message box for the failure of a step.
    std::function<void(std::string_view text)> showMessage;
    std::string tempDir;
    // The sound engine: started (with master volume 1) and the sounds prepared; shut down.
    // Unset until the sound system is wired in: nothing to prepare.
    std::function<bool()> prepareSounds;
    std::function<void()> shutdownSound;
    // The display, the game window and the textures; shows its own messages. Unset until
    // the graphics exist: nothing to prepare.
    std::function<bool()> prepareGraphics;
    // Installs the keyboard, mouse and close handlers on the game window.
    std::function<void()> installInput;
};

// The preparation steps in their order; the first that fails shows its message (after the
// step's own messages) and makes the result false.
bool PrepareGame(GameRuntime& rt, const RPrepareSetup& setup);

// Prepares and plays the game; false when it could not be started (its messages shown).
bool RunAll(GameRuntime& rt, const RPrepareSetup& setup);

} // namespace velto
