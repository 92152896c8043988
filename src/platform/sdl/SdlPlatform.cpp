#include "platform/Platform.h"
#include "platform/StdErr.h"
#include "platform/SteadyClock.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace velto {
namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override {
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
        if (!StartVideo()) return;
        const std::string c(caption), t(text);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr);
    }

    bool ClipboardHasText() override {
        if (!StartVideo()) return !m_clipboard.empty();
        return SDL_HasClipboardText() == SDL_TRUE;
    }

    std::string ClipboardText() override {
        if (!StartVideo()) return m_clipboard;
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
    // The queued events stay for their readers; pumping keeps the window responsive. The game
    // window may have started the video subsystem on its own.
    void ProcessMessages() override {
        if (m_videoStarted || SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_PumpEvents();
    }

private:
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
};

} // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
    return std::make_unique<SdlPlatform>();
}

} // namespace velto
