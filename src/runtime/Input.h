#pragma once
// The record of what the player does with keyboard and mouse. The window's input (handed on
// by the platform while it processes messages) updates it; the main loop raises the keyboard
// and mouse events of a step from it and clears the per-step flags after the step; built-in
// variables and functions read and change it. Joysticks are not part of it: their functions
// ask the platform each time.

#include "platform/InputEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velto {

class Platform;

inline constexpr int kKeyCodes = 256;
// Mouse buttons 1 left, 2 right, 3 middle; index 0 is unused.
inline constexpr int kMouseButtons = 4;
// keyboard_string keeps at most this many characters before the next one is added.
inline constexpr std::size_t kTypedStringLimit = 1024;

struct RInputState {
    RInputState() { ResetKeyMap(); }

    std::array<bool, kKeyCodes> keyDown{};
    std::array<bool, kKeyCodes> keyPressed{};
    std::array<bool, kKeyCodes> keyReleased{};
    // Every key code from the window goes through this map first; a code outside 0..255
    // makes the key invisible to the game.
    std::array<std::int32_t, kKeyCodes> keyMap{};
    // The key held last (0 when none) and the last key that went down.
    std::int32_t currentKey = 0;
    std::int32_t lastKey = 0;
    // The last character typed (in the game's code page) and the text typed so far.
    char lastChar = 0;
    std::string typedString;

    // The button held now (0 none) and the last that went down.
    std::int32_t mouseButton = 0;
    std::int32_t mouseLastButton = 0;
    std::array<bool, kMouseButtons> buttonDown{};
    std::array<bool, kMouseButtons> buttonPressed{};
    std::array<bool, kMouseButtons> buttonReleased{};
    bool wheelUp = false;
    bool wheelDown = false;

    // The keys as the keyboard has them, without the map and untouched by clearing: held, and
    // went down since keyboard_check_direct last asked for the key. Shift, Ctrl and Alt are
    // held under both their common code and the code of their side.
    std::array<bool, kKeyCodes> directDown{};
    std::array<bool, kKeyCodes> directPressed{};

    // The pointer over the client area, as the last motion reported it.
    std::int32_t windowMouseX = 0;
    std::int32_t windowMouseY = 0;
    // The room position of the mouse at the previous step's mouse events (for enter / leave).
    std::int32_t previousRoomMouseX = 0;
    std::int32_t previousRoomMouseY = 0;
    // Whether the game window has the keyboard focus.
    bool windowActive = true;

    // The platform whose input comes here (set by InstallInput), or null.
    Platform* feedingPlatform = nullptr;

    // ---- hooks the runner fills ----
    // The mouse in room coordinates. The display maps the window's mouse through the views of
    // the last drawn frame; unset, the window position is taken as it is.
    std::function<void(std::int32_t& x, std::int32_t& y)> mouseInRoom;
    // A character (UTF-8) in the game's code page; unset, characters up to 255 are taken as
    // they are and the others become '?'.
    std::function<std::string(std::string_view utf8)> toGameText;

    // ---- the window's notifications ----
    // A key went down / up (v before the map; codes outside 0..255 are ignored). A key that is
    // already held is not pressed again, so auto-repeat does not repeat the press.
    void KeyDown(std::int32_t v);
    void KeyUp(std::int32_t v);
    // A character (one byte of the game's text) was typed.
    void Character(char c);
    void MouseDown(std::int32_t button);
    void MouseUp(std::int32_t button);
    // An event from the platform, dispatched to the notifications above.
    void Apply(const InputEvent& e);

    // ---- operations ----
    void MouseRoomPosition(std::int32_t& x, std::int32_t& y) const;
    // After the events of a step: what happened during the step is forgotten.
    void ClearStepFlags();
    // Everything the game sees is forgotten (io_clear, blocking windows); the map stays.
    void ClearAll();
    void ResetKeyMap();
    // keyboard_check_direct: held, or went down since the last question about this key.
    bool CheckDirect(std::int32_t key);
};

} // namespace velto
