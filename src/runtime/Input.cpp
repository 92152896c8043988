/*
 * Turns the platform's input events into the game's view of keyboard and mouse. Apply routes each
 * event. Key events first mark the unmapped direct arrays, then pass through keyMap into the held,
 * pressed and released arrays. Characters become single bytes of the typed string. Mouse events
 * set the button arrays. ClearStepFlags forgets the pressed and released flags after a step, while
 * directPressed is cleared only when CheckDirect asks about that key.
 */
#include "runtime/Input.h"

#include "common/Utf8.h"

namespace velto {
namespace {

// Valid codes are 0..255. The test is applied both to the raw code and to the code the map gives.
bool IsKey(std::int32_t k) {
    return k >= 0 && k < kKeyCodes;
}
// Buttons are 1..3; 0 is excluded so that mouseButton 0 can mean no button.
bool IsButton(std::int32_t b) {
    return b >= 1 && b < kMouseButtons;
}
std::size_t At(std::int32_t k) {
    return static_cast<std::size_t>(k);
}


} // namespace

void RInputState::KeyDown(std::int32_t v) {
    if (!IsKey(v)) return;
    // The map can redirect a key, e.g. keyMap[65] = 66 makes the key with code 65 read as 66. A
    // mapped code outside 0..255 hides the key, since the next check drops it.
    const std::int32_t k = keyMap[At(v)];
    if (!IsKey(k)) return;
    currentKey = lastKey = k;
    // The press is set only on the change from up to down, so repeated KeyDown calls while the key
    // is held leave keyPressed as it was.
    if (!keyDown[At(k)]) keyPressed[At(k)] = true;
    keyDown[At(k)] = true;
}

void RInputState::KeyUp(std::int32_t v) {
    if (!IsKey(v)) return;
    const std::int32_t k = keyMap[At(v)];
    if (!IsKey(k)) return;
    // Releasing a key other than currentKey leaves currentKey as it was. keyReleased is set even
    // when the key was not held.
    if (k == currentKey) currentKey = 0;
    keyDown[At(k)] = false;
    keyReleased[At(k)] = true;
}

// The string is cut before the character is added, so it can hold one more than the limit.
void RInputState::Character(char c) {
    lastChar = c;
    // With a limit of 1024, a string of 1030 bytes loses its first 6 bytes before the new one is
    // added, giving 1025.
    if (typedString.size() > kTypedStringLimit) typedString.erase(0, typedString.size() - kTypedStringLimit);
    // Backspace removes the last byte. Other bytes below 32 are kept only in lastChar.
    if (c == kVkBackspace) {
        if (!typedString.empty()) typedString.pop_back();
    } else if (static_cast<unsigned char>(c) >= 32) {
        typedString += c;
    }
}

// A press is recorded even when the button was held already.
void RInputState::MouseDown(std::int32_t button) {
    if (!IsButton(button)) return;
    mouseButton = mouseLastButton = button;
    buttonDown[At(button)] = true;
    buttonPressed[At(button)] = true;
}

// Releasing any button leaves no button held, even when another one still is.
void RInputState::MouseUp(std::int32_t button) {
    if (!IsButton(button)) return;
    mouseButton = 0;
    buttonDown[At(button)] = false;
    buttonReleased[At(button)] = true;
}

void RInputState::Apply(const InputEvent& e) {
    switch (e.kind) {
    case InputKind::KeyDown:
        // The common code and the side code both reach the direct arrays; a code of 0 is skipped.
        for (std::int32_t k : {e.code, e.sideCode}) {
            if (!IsKey(k) || k == 0) continue;
            directDown[At(k)] = true;
            directPressed[At(k)] = true;
        }
        // Only e.code goes through the key map into the game's key arrays; the side code stays in
        // the direct arrays.
        KeyDown(e.code);
        return;
    case InputKind::KeyUp:
        // Only directDown is cleared, so a press released before CheckDirect asks is still
        // reported once.
        for (std::int32_t k : {e.code, e.sideCode})
            if (IsKey(k) && k != 0) directDown[At(k)] = false;
        KeyUp(e.code);
        return;
    case InputKind::Character:
        if (e.code < 0) return;
        // Control characters go through as they are, so backspace reaches Character without
        // conversion.
        if (e.code < 32) {
            Character(static_cast<char>(e.code));
            return;
        }
        if (toGameText) {
            // One typed character can become several bytes, each added in turn.
            for (char c : toGameText(Utf8Of(e.code))) Character(c);
            return;
        }
        Character(e.code < 256 ? static_cast<char>(e.code) : '?');
        return;
    case InputKind::MouseDown:
        MouseDown(e.code);
        return;
    case InputKind::MouseUp:
        MouseUp(e.code);
        return;
    case InputKind::MouseMove:
        windowMouseX = e.x;
        windowMouseY = e.y;
        return;
    case InputKind::WheelUp:
        wheelUp = true;
        return;
    case InputKind::WheelDown:
        wheelDown = true;
        return;
    case InputKind::FocusGained:
        windowActive = true;
        return;
    case InputKind::FocusLost:
        windowActive = false;
        return;
    }
}

void RInputState::MouseRoomPosition(std::int32_t& x, std::int32_t& y) const {
    // Without the hook, the window position stands in for the room position unchanged.
    if (mouseInRoom) {
        mouseInRoom(x, y);
        return;
    }
    x = windowMouseX;
    y = windowMouseY;
}

void RInputState::ClearStepFlags() {
    // Held keys and buttons, the typed text and the direct arrays are left as they are.
    keyPressed.fill(false);
    keyReleased.fill(false);
    buttonPressed.fill(false);
    buttonReleased.fill(false);
    wheelUp = wheelDown = false;
}

void RInputState::ClearAll() {
    ClearStepFlags();
    keyDown.fill(false);
    buttonDown.fill(false);
    typedString.clear();
    currentKey = lastKey = 0;
    lastChar = 0;
    mouseButton = mouseLastButton = 0;
}

void RInputState::ResetKeyMap() {
    // Each code maps to itself.
    for (std::size_t k = 0; k < keyMap.size(); ++k) keyMap[k] = static_cast<std::int32_t>(k);
}

bool RInputState::CheckDirect(std::int32_t key) {
    if (!IsKey(key)) return false;
    // Asking clears the pending press of this key only.
    const bool result = directDown[At(key)] || directPressed[At(key)];
    directPressed[At(key)] = false;
    return result;
}

} // namespace velto
