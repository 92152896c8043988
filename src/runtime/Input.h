#pragma once
// The keyboard state the main loop raises keyboard events from. The window's key
// notifications fill it; the main loop clears the per-step flags after each step.

#include <array>
#include <cstdint>

namespace velto {

inline constexpr int kKeyCodes = 256;

struct RInputState {
    std::array<bool, kKeyCodes> keyDown{};
    std::array<bool, kKeyCodes> keyPressed{};
    std::array<bool, kKeyCodes> keyReleased{};
    // The key held last (0 when none) and the last key that went down.
    std::int32_t currentKey = 0;
    std::int32_t lastKey = 0;

    // A key went down / up (codes outside 0..255 are ignored). A key that is already held
    // is not pressed again, so auto-repeat does not repeat the press.
    void KeyDown(std::int32_t k) {
        if (k < 0 || k >= kKeyCodes) return;
        const auto i = static_cast<std::size_t>(k);
        currentKey = lastKey = k;
        if (!keyDown[i]) keyPressed[i] = true;
        keyDown[i] = true;
    }
    void KeyUp(std::int32_t k) {
        if (k < 0 || k >= kKeyCodes) return;
        const auto i = static_cast<std::size_t>(k);
        if (k == currentKey) currentKey = 0;
        keyDown[i] = false;
        keyReleased[i] = true;
    }

    // After the events of a step: what happened during the step is forgotten.
    void ClearStepFlags() {
        keyPressed.fill(false);
        keyReleased.fill(false);
    }
    // Everything is forgotten (after a blocking window, at room start).
    void ClearAll() {
        keyDown.fill(false);
        ClearStepFlags();
        currentKey = lastKey = 0;
    }
};

} // namespace velto
