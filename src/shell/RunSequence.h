#pragma once
// The run sequence after the game data is loaded: preparing the game step by step with its
// loading texts, playing it, and releasing what it used.

#include <functional>
#include <string>
#include <string_view>

namespace velto {

class GameRuntime;

struct RRunSetup {
    // The loading window's percentage and text before each step (and "Ready" at 100).
    std::function<void(int percent, std::string_view text)> progress;
    // A plain message box for the failure of a step.
    std::function<void(std::string_view text)> showMessage;
    std::string tempDir;
    // The sound engine: started (with master volume 1) and the sounds prepared; shut down
    // (also when it was not started). Unset until the sound system is wired in: nothing to do.
    std::function<bool()> prepareSounds;
    std::function<void()> shutdownSound;
    // The display, the game window and the textures; shows its own messages. Shut down: the
    // textures and the device released and the display mode restored (also after a failed
    // start). Unset until the graphics exist: nothing to do.
    std::function<bool()> prepareGraphics;
    std::function<void()> shutdownGraphics;
    // Installs the keyboard, mouse and close handlers on the game window.
    std::function<void()> installInput;
    // Hides the loading window once the game is ready.
    std::function<void()> hideLoading;
};

// The preparation steps in their order; the first that fails shows its message (after the
// step's own messages) and makes the result false.
bool PrepareGame(GameRuntime& rt, const RRunSetup& setup);

// Prepares and plays the game; false when it could not be started (its messages shown).
bool RunAll(GameRuntime& rt, const RRunSetup& setup);

// Releases what the game used, on every way out once the game was loaded: the graphics
// first (textures and device, then the display mode), then the sound, then the included
// files this run exported and marked for removal.
void ShutdownGame(GameRuntime& rt, const RRunSetup& setup);

} // namespace velto
