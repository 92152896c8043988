#pragma once
// What built-in variables and functions need from outside the language: facts the shell
// knows (game id, directories, modes), the clocks, the system clipboard, and the events the
// runtime performs when lives or health run out.
//
// The base class is the stand-in for a game that runs nowhere in particular: game id 0, the
// process's current directory, no program or temporary directory, the real clocks, an empty
// clipboard and no events. The shell and runtime derive from it and fill in what they know.

#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

class BuiltinServices {
public:
    virtual ~BuiltinServices() = default;

    // ---- the game and the process ----
    virtual std::int32_t GameId() const { return 0; }
    virtual bool SecureMode() const { return false; }
    virtual bool DebugMode() const { return false; }
    virtual std::string WorkingDirectory() const;
    virtual std::string ProgramDirectory() const { return {}; }
    // Empty when no temporary directory could be made.
    virtual std::string TempDirectory() const { return {}; }

    // The desktop's handle of the game window (`window_handle`); 0 without a window.
    virtual std::uint64_t WindowHandle() const { return 0; }
    // Sets the process's scheduling priority for `set_program_priority` (-3 .. 3, 0 normal).
    virtual void SetProgramPriority(int) {}

    // ---- clocks ----
    // Milliseconds of a monotonic clock, wrapping at 2^32.
    virtual std::uint32_t TickCount() const;
    // The local date and time as a date value: days since 30 December 1899, the fraction
    // being the time of day.
    virtual double LocalNow() const;
    // A seed for `randomize`.
    virtual std::uint32_t ClockSeed() const;

    // ---- clipboard (text in the game's code page; the implementation converts) ----
    virtual bool ClipboardHasText() { return false; }
    virtual std::string ClipboardText() { return {}; }
    virtual void SetClipboardText(std::string_view) {}

    // ---- events the runtime performs for every instance ----
    // `lives` went from 1 or more to below 1.
    virtual void NoMoreLives() {}
    // `health` went from above 0 to 0 or below.
    virtual void NoMoreHealth() {}
};

} // namespace velto
