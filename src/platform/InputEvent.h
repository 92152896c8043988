#pragma once
// Keyboard, mouse and focus input as the game window receives it, already in the terms games
// use: Windows virtual-key codes, mouse buttons 1 left, 2 right, 3 middle, and the raw joystick
// readings of the multimedia joystick interface (axes 0..65535, centre 32767; the hat in
// hundredths of a degree).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velto {

enum class InputKind : std::uint8_t {
    KeyDown, // also every auto-repeat of a held key
    KeyUp,
    Character, // a character typed, control characters (Backspace 8, Enter 13, ...) included
    MouseDown,
    MouseUp,
    MouseMove,
    WheelUp,
    WheelDown,
    FocusGained,
    FocusLost,
};

struct InputEvent {
    InputKind kind = InputKind::KeyDown;
    // KeyDown, KeyUp: the virtual-key code; Shift, Ctrl and Alt arrive as 16, 17 and 18.
    // Character: the Unicode code point. MouseDown, MouseUp: the button 1..3.
    std::int32_t code = 0;
    // KeyDown, KeyUp of Shift, Ctrl and Alt: the key of that side (160..165), else 0.
    std::int32_t sideCode = 0;
    // MouseMove: the pointer relative to the client area's top-left corner.
    std::int32_t x = 0, y = 0;
};

// Receives the input of the window while the platform processes its messages.
using InputSink = std::function<void(const InputEvent&)>;

// Virtual-key codes the runner itself needs to name.
enum : std::int32_t {
    kVkBackspace = 8,
    kVkTab = 9,
    kVkEnter = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkAlt = 18,
    kVkEscape = 27,
    kVkNumLock = 144,
};

// A joystick's position as the system reports it.
struct JoystickState {
    static constexpr std::int32_t kCentre = 32767;
    static constexpr std::int32_t kPovCentred = 65535;
    // x, y, z, r, u, v, each 0..65535.
    std::array<std::int32_t, 6> axes{kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
    // Bit n: button n + 1 is down.
    std::uint32_t buttons = 0;
    // Hundredths of a degree clockwise from up, or kPovCentred.
    std::int32_t pov = kPovCentred;
};

struct JoystickCaps {
    std::string name; // UTF-8
    std::int32_t axes = 0;
    std::int32_t buttons = 0;
    bool hasPov = false;
};

// Events that arrive while the platform processes its messages: synthesised ones (queued by
// the game) are handed on first, in their order, then what the window received. A sink that
// queues more events meanwhile sees them at the next round.
class InputQueue {
public:
    void SetSink(InputSink sink) { m_sink = std::move(sink); }
    void Post(const InputEvent& e) { m_posted.push_back(e); }
    bool HasPosted() const { return !m_posted.empty(); }
    void Deliver(const InputEvent& e) const {
        if (m_sink) m_sink(e);
    }
    void DeliverPosted() {
        std::vector<InputEvent> batch;
        batch.swap(m_posted);
        for (const InputEvent& e : batch) Deliver(e);
    }

private:
    InputSink m_sink;
    std::vector<InputEvent> m_posted;
};

} // namespace velto
