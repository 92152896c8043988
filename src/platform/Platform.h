#pragma once
// The narrow interface to the machine. Only the implementations in this folder touch SDL,
// OpenGL, OpenAL, FreeType, libffi or sockets; every other folder talks to this.

#include "platform/InputEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velto {

class Platform {
public:
    virtual ~Platform() = default;

    // Shows a plain message box with one OK button and waits until it is closed. The text
    // always goes to standard error as well, so that nothing is lost without a display.
    virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

    // The system clipboard's text, in UTF-8. Without a desktop the clipboard belongs to
    // the process alone.
    virtual bool ClipboardHasText() = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;

    // Microseconds of a monotonic clock (its zero is arbitrary).
    virtual std::int64_t Microseconds() = 0;
    // Blocks the thread for at least that many microseconds; 0 or less only gives up the
    // processor for a moment, so a waiting loop that spins on the clock does not hog it.
    virtual void Sleep(std::int64_t microseconds) = 0;
    // Handles the window messages that are waiting (input, close requests) and returns.
    virtual void ProcessMessages() = 0;

    // ---- input ----
    // Where keyboard, mouse and focus input goes while messages are processed (empty: nowhere).
    virtual void SetInputSink(InputSink sink) = 0;
    // Queues an event as if the window had received it; it arrives at the next
    // ProcessMessages. Games synthesise keys this way; nothing reaches other programs.
    virtual void PostInput(const InputEvent& event) = 0;
    // Whether input can still arrive: false when no window can deliver any and nothing is
    // queued, so that waiting for a key would never end.
    virtual bool InputCanArrive() const = 0;
    // The Num Lock toggle of the keyboard, as far as this program sees it.
    virtual bool NumLock() const = 0;
    virtual void SetNumLock(bool on) = 0;
    // Joystick 0 or 1: false when it is absent or cannot be read.
    virtual bool ReadJoystick(int index, JoystickState& state) = 0;
    virtual bool ReadJoystickCaps(int index, JoystickCaps& caps) = 0;
};

// The desktop implementation (SDL). Message boxes show when a display can be opened.
std::unique_ptr<Platform> CreateSdlPlatform();
// No window and no sound: message boxes only go to standard error. Its clock is the real one,
// or, with a manual clock, one that moves only when told: by AdvanceClock and by Sleep, each
// sleep taking its time and at least one microsecond, so a loop that waits for the clock to
// pass a mark always ends.
enum class NullClock { Real, Manual };
std::unique_ptr<Platform> CreateNullPlatform(NullClock clock = NullClock::Real);
// Moves the manual clock of a null platform forward (nothing for any other platform).
void AdvanceClock(Platform& platform, std::int64_t microseconds);
// Plugs a joystick (0 or 1) into a null platform with that state, or unplugs it (null caps);
// nothing for any other platform.
void SetNullJoystick(Platform& platform, int index, const JoystickCaps* caps,
                     const JoystickState& state = {});

} // namespace velto
