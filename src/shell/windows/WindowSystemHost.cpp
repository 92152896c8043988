/*
 * Builds and wires the window system for a running game. It owns the system, an optional canvas
 * over the graphics and a headless error fallback in a heap-held Parts. It sets the text
 * conversions to the configured code page, binds input restore and mouse callbacks to the
 * runtime's input, and publishes the system in the engine while the host lives. ShowErrorWindow
 * adds the message to the error memo, echoes it to standard error and runs an ErrorWindow whose
 * copy action puts UTF-8 text on the clipboard.
 */
#include "shell/windows/WindowSystemHost.h"

#include "shell/windows/ErrorWindow.h"
#include "shell/windows/WindowCanvas.h"
#include "shell/windows/WindowSystem.h"

#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "shell/CodePage.h"
#include "shell/ErrorOutput.h"
#include "shell/GamePath.h"

#include <cstdio>
#include <optional>

namespace velto {

struct WindowSystemHost::Parts {
    WindowSystem windows;
    std::optional<WindowCanvas> canvas;
    ErrorOutput headlessErrors;
};

WindowSystemHost::WindowSystemHost(Platform& platform, GraphicsSystem* graphics, GameRuntime& rt,
                                   const WindowSystemOptions& options)
    : m_parts(std::make_unique<Parts>()), m_rt(rt) {
    WindowSystem& w = m_parts->windows;
    w.platform = &platform;
    w.headless = options.headless;
    if (graphics) {
        m_parts->canvas.emplace(*graphics);
        // The pointer into the optional stays valid because Parts stays at one heap address for
        // the host's life.
        w.canvas = &*m_parts->canvas;
    }
    const int codepage = options.codepage;
    w.toUtf8 = [codepage](std::string_view text) { return CodePageToUtf8(text, codepage); };
    w.toGameText = [codepage](std::string_view utf8) { return Utf8ToCodePage(utf8, codepage); };
    w.hostPath = [codepage](std::string_view name) { return ResolveGamePath(name, codepage); };
    // Until the game's input is installed the window's input goes nowhere, and stays so.
    w.restoreInput = [&rt] {
        RInputState& in = rt.input;
        if (in.feedingPlatform) in.feedingPlatform->SetInputSink([&in](const InputEvent& e) { in.Apply(e); });
        in.ClearAll();
    };
    w.mousePosition = [&rt](int& x, int& y) {
        x = rt.input.windowMouseX;
        y = rt.input.windowMouseY;
    };
    rt.engine.subsystems.windows = &w;
}

WindowSystemHost::~WindowSystemHost() {
    // Clears the engine's pointer only if it still points here, so a newer host's registration is
    // not erased.
    if (m_rt.engine.subsystems.windows == &m_parts->windows) m_rt.engine.subsystems.windows = nullptr;
}

WindowSystem& WindowSystemHost::Windows() {
    return m_parts->windows;
}

ErrorPresenter::Choice WindowSystemHost::ShowErrorWindow(std::string_view message, bool canIgnore) {
    WindowSystem& w = m_parts->windows;
    // On the headless path the message is not added to the window's error memo.
    if (w.Headless()) return m_parts->headlessErrors.ShowErrorWindow(message, canIgnore);
    w.errors.Append(message);
    const std::string lines = ErrorOutput::WindowLines(message);
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
    Platform* platform = w.platform;
    ErrorWindow window(w.errors, canIgnore,
                       [&w, platform](const std::string& text) { platform->SetClipboardText(w.Utf8(text)); });
    w.RunModal(window);
    // Anything other than an ignore choice in the window counts as abort.
    return window.Ignored() ? ErrorPresenter::Choice::Ignore : ErrorPresenter::Choice::Abort;
}

} // namespace velto
