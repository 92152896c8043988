/*
 * Implements Platform on SDL: message boxes, clipboard, time, input and up to two joysticks.
 * StartVideo starts video lazily, and only when DISPLAY or WAYLAND_DISPLAY is set. Without video,
 * the clipboard uses a private string and message boxes go only to stderr. ProcessMessages first
 * delivers input queued by PostInput, then drains SDL's queue through Translate. Translate turns
 * keys, text, mouse buttons and motion, the wheel, focus and joystick removal into InputEvents for
 * the InputQueue. Joysticks are opened on demand by OpenJoystick and read directly, not through
 * events. The destructor closes joysticks and quits only the subsystems this object started.
 */
#include "platform/Platform.h"
#include "platform/StdErr.h"
#include "platform/SteadyClock.h"
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace velto {
namespace {

// An empty variable counts as unset; either an X11 or a Wayland display is enough.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The character a key types besides text: the control characters that keys and Ctrl with a
// letter give (0: none).
std::int32_t ControlCharacter(std::int32_t vk, Uint16 mod) {
    switch (vk) {
    case kVkBackspace:
    case kVkTab:
    case kVkEnter:
    case kVkEscape:
        return vk;
    default:
        break;
    }
    if (vk >= 'A' && vk <= 'Z' && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) return vk - 'A' + 1;
    return 0;
}

// SDL's left, right and middle buttons become 1, 2 and 3. Other buttons give 0, and Translate
// drops them.
std::int32_t MouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

// A joystick axis (-32768..32767) on the 0..65535 scale: the rest position at the centre
// 32767 and both ends at the ends of the scale, so the two halves are scaled apart.
std::int32_t RawAxis(Sint16 value) {
    if (value < 0) return (value + 32768) * JoystickState::kCentre / 32768;
    return JoystickState::kCentre + value * (65535 - JoystickState::kCentre) / 32767;
}

// Hundredths of a degree clockwise from up. Centred and any hat state not listed give kPovCentred.
std::int32_t PovAngle(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JoystickState::kPovCentred;
    }
}

class SdlPlatform final : public Platform {
public:
    // Only subsystems this object started itself are quit, which balances its own
    // SDL_InitSubSystem calls. Windows enter video on their own and never leave it.
    ~SdlPlatform() override {
        for (SDL_Joystick* j : m_joysticks)
            if (j) SDL_JoystickClose(j);
        if (m_joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The text is always written to stderr first, so it is kept even when no box can be shown. The
    // box has no parent window and blocks until it is closed.
    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
        if (!StartVideo()) return;
        const std::string c(caption), t(text);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr);
    }

    // Without a display, m_clipboard is used instead, so text set within the process can still be
    // read back.
    bool ClipboardHasText() override {
        if (!StartVideo()) return !m_clipboard.empty();
        return SDL_HasClipboardText() == SDL_TRUE;
    }

    std::string ClipboardText() override {
        if (!StartVideo()) return m_clipboard;
        // SDL returns an allocated string, which must be released with SDL_free; a null result
        // becomes "".
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }

    void SetClipboardText(std::string_view text) override {
        if (!StartVideo()) {
            m_clipboard = text;
            return;
        }
        const std::string t(text);
        SDL_SetClipboardText(t.c_str());
    }

    std::int64_t Microseconds() override { return SteadyMicroseconds(); }
    void Sleep(std::int64_t microseconds) override { SteadySleep(microseconds); }
    // Synthesised input first, then every queued event, so that the queue never fills. Window
    // events (resize, close) reach the game window through its own watch as they are queued.
    void ProcessMessages() override {
        m_input.DeliverPosted();
        // When neither video nor joysticks are up, SDL has nothing to poll, so only posted input
        // is delivered.
        if (!SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK)) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) Translate(event);
    }

    void SetInputSink(InputSink sink) override { m_input.SetSink(std::move(sink)); }
    void PostInput(const InputEvent& event) override { m_input.Post(event); }
    // Input can come only from posted events or, once video is up from any source, from SDL.
    bool InputCanArrive() const override { return m_input.HasPosted() || SDL_WasInit(SDL_INIT_VIDEO) != 0; }
    bool NumLock() const override { return (SDL_GetModState() & KMOD_NUM) != 0; }
    // The toggle can only change as this program sees it; the keyboard's light stays.
    void SetNumLock(bool on) override {
        // Only the Num Lock bit changes; the other modifier bits are written back as they were
        // read.
        const SDL_Keymod mod = SDL_GetModState();
        SDL_SetModState(static_cast<SDL_Keymod>(on ? mod | KMOD_NUM : mod & ~KMOD_NUM));
    }

    // SDL_JoystickUpdate refreshes the values because they are read directly here rather than from
    // events. Axes beyond state.axes and buttons past 32 are dropped. Axes the device lacks keep
    // whatever state already held. Only the first hat is read.
    bool ReadJoystick(int index, JoystickState& state) override {
        SDL_Joystick* j = OpenJoystick(index);
        if (!j) return false;
        SDL_JoystickUpdate();
        const int axes = std::min(SDL_JoystickNumAxes(j), static_cast<int>(state.axes.size()));
        for (int a = 0; a < axes; ++a)
            state.axes[static_cast<std::size_t>(a)] = RawAxis(SDL_JoystickGetAxis(j, a));
        const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
        state.buttons = 0;
        for (int b = 0; b < buttons; ++b)
            if (SDL_JoystickGetButton(j, b)) state.buttons |= 1u << b;
        state.pov =
            SDL_JoystickNumHats(j) > 0 ? PovAngle(SDL_JoystickGetHat(j, 0)) : JoystickState::kPovCentred;
        return true;
    }

    // A negative count, which is SDL's error value, becomes 0.
    bool ReadJoystickCaps(int index, JoystickCaps& caps) override {
        SDL_Joystick* j = OpenJoystick(index);
        if (!j) return false;
        const char* name = SDL_JoystickName(j);
        caps.name = name ? name : "";
        caps.axes = std::max(SDL_JoystickNumAxes(j), 0);
        caps.buttons = std::max(SDL_JoystickNumButtons(j), 0);
        caps.hasPov = SDL_JoystickNumHats(j) > 0;
        return true;
    }

private:
    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent in;
            const bool down = e.type == SDL_KEYDOWN;
            in.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
            // Num Lock is taken from the event's own modifiers, so it matches the moment of the
            // key press. The side code is written straight into in.sideCode.
            in.code = VirtualKeyOf(e.key.keysym.scancode, e.key.keysym.sym,
                                   (e.key.keysym.mod & KMOD_NUM) != 0, in.sideCode);
            // A key without a virtual key sends nothing, not even a control character.
            if (in.code == 0) return;
            m_input.Deliver(in);
            if (!down) return;
            // A control character follows only key-down events, after the key event itself. For
            // example, Ctrl+A down gives KeyDown 65 and then Character 1, and each auto-repeat
            // repeats both.
            if (const std::int32_t c = ControlCharacter(in.code, e.key.keysym.mod))
                m_input.Deliver({InputKind::Character, c, 0, 0, 0});
            return;
        }
        case SDL_TEXTINPUT:
            // Each character on its own, as the keyboard typed them. The text is converted to
            // little-endian UTF-32 by the system's converter (SDL's own UCS-4 name is unknown
            // to it), its closing zero included.
            if (char* text = SDL_iconv_string("UTF-32LE", "UTF-8", e.text.text, SDL_strlen(e.text.text) + 1)) {
                // Reads four bytes per character and stops at the converted closing zero, or at
                // any value above U+10FFFF.
                const auto* b = reinterpret_cast<const unsigned char*>(text);
                for (std::size_t i = 0;; i += 4) {
                    const std::uint32_t c = b[i] | std::uint32_t{b[i + 1]} << 8 | std::uint32_t{b[i + 2]} << 16 |
                                            std::uint32_t{b[i + 3]} << 24;
                    if (c == 0 || c > 0x10FFFF) break;
                    m_input.Deliver({InputKind::Character, static_cast<std::int32_t>(c), 0, 0, 0});
                }
                SDL_free(text);
            }
            return;
        case SDL_MOUSEMOTION:
            m_input.Deliver({InputKind::MouseMove, 0, 0, e.motion.x, e.motion.y});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const std::int32_t b = MouseButton(e.button.button))
                m_input.Deliver({e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp, b,
                                 0, e.button.x, e.button.y});
            return;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel is turned back so that positive always means up. Only the sign is
            // used, so one event gives at most one wheel step, however large it is.
            const Sint32 y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (y > 0) m_input.Deliver({InputKind::WheelUp, 0, 0, 0, 0});
            if (y < 0) m_input.Deliver({InputKind::WheelDown, 0, 0, 0, 0});
            return;
        }
        // Focus comes from the focus events of any window. Other window events are left to the
        // game window's watch.
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                m_input.Deliver({InputKind::FocusGained, 0, 0, 0, 0});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m_input.Deliver({InputKind::FocusLost, 0, 0, 0, 0});
            return;
        case SDL_JOYDEVICEREMOVED:
            // A joystick that goes is closed; the next query opens what is then at its place.
            for (SDL_Joystick*& j : m_joysticks)
                if (j && SDL_JoystickInstanceID(j) == e.jdevice.which) {
                    SDL_JoystickClose(j);
                    j = nullptr;
                }
            return;
        default:
            return;
        }
    }

    // Joystick 0 or 1 is the system's first or second; null when there is none.
    SDL_Joystick* OpenJoystick(int index) {
        // Only indices 0 and 1 have slots; any other index gives null.
        if (index < 0 || index >= static_cast<int>(m_joysticks.size())) return nullptr;
        // The joystick subsystem starts on first use. A failed start is remembered, so every later
        // call returns null at once.
        if (!m_joystickStarted) {
            if (m_joystickFailed) return nullptr;
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
                m_joystickFailed = true;
                return nullptr;
            }
            m_joystickStarted = true;
        }
        SDL_Joystick*& j = m_joysticks[static_cast<std::size_t>(index)];
        // A handle whose device was unplugged is closed first, so the slot follows whatever device
        // is now at that index.
        if (j && !SDL_JoystickGetAttached(j)) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
        // Opened by device index; if fewer devices are attached, the slot stays null.
        if (!j && index < SDL_NumJoysticks()) j = SDL_JoystickOpen(index);
        return j;
    }

    // Starts video at most once. After a failed start every later call returns false at once; a
    // missing display is checked again on each call.
    bool StartVideo() {
        if (m_videoStarted) return true;
        if (m_videoFailed || !HasDisplay()) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_videoFailed = true;
            return false;
        }
        m_videoStarted = true;
        return true;
    }

    std::string m_clipboard; // used when no display can be opened
    bool m_videoStarted = false;
    bool m_videoFailed = false;
    InputQueue m_input;
    // One slot for each supported index, null until OpenJoystick opens it.
    std::array<SDL_Joystick*, 2> m_joysticks{};
    bool m_joystickStarted = false;
    bool m_joystickFailed = false;
};

} // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
    return std::make_unique<SdlPlatform>();
}

} // namespace velto
