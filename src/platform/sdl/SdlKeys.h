#pragma once
// SDL keys as Windows virtual-key codes, the numbers games test keys with.

#include <cstdint>
#include <string_view>

namespace velto {

// The virtual key of an SDL key (its scancode and, for letters, the keycode of the current
// layout, so that the key that types 'A' is vk 65 on every layout). Keypad digits and its
// period act as the navigation keys while Num Lock is off. Shift, Ctrl and Alt give 16, 17 and
// 18, with their side's code (160..165) in side; other keys leave side 0. 0: no such key.
std::int32_t VirtualKeyOf(int scancode, int keycode, bool numLock, std::int32_t& side);

// The same for a key named as SDL names keys ("Left", "Keypad 7", "Right Shift", "A").
std::int32_t VirtualKeyOfName(std::string_view name, bool numLock, std::int32_t& side);

} // namespace velto
