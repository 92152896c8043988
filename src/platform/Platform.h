#pragma once
// The narrow interface to the machine. Only the implementations in this folder touch SDL,
// OpenGL, OpenAL, FreeType, libffi or sockets; every other folder talks to this.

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

} // namespace velto
