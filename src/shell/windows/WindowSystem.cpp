/*
 * Runs modal windows over the game's last frame. RunModal brackets the work with the canvas's
 * Begin and End and points the platform's input at the window through a sink that turns mouse
 * positions into window-relative pixels. Each frame it places, paints and presents the window,
 * pumps messages, forwards close requests and ticks the clock until the window has finished;
 * ClearInput then hands input back to the game. Render paints once and reads the buffer back
 * without presenting. When headless, nothing is drawn and the window is closed at once.
 */
#include "shell/windows/WindowSystem.h"

#include "shell/windows/DialogParts.h"
#include "shell/windows/GraphicsPainter.h"
#include "shell/windows/WindowCanvas.h"

#include "platform/Platform.h"
#include "shell/CodePage.h"

#include <cstdio>

namespace velto {
namespace {

// The modal loop's pace: about sixty frames a second.
constexpr std::int64_t kFrameMicroseconds = 16000;

// Wheel turns count as mouse events so that they also get the last known position.
bool IsMouse(InputKind kind) {
    return kind == InputKind::MouseDown || kind == InputKind::MouseUp || kind == InputKind::MouseMove ||
           kind == InputKind::WheelUp || kind == InputKind::WheelDown;
}

} // namespace

bool WindowSystem::Headless() const {
    // Headless when the flag is set, or a platform, canvas or ready device is missing.
    return headless || !platform || !canvas || !canvas->Ready();
}

std::string WindowSystem::Utf8(std::string_view gameText) const {
    return toUtf8 ? toUtf8(gameText) : CodePageToUtf8(gameText);
}

std::string WindowSystem::GameText(std::int32_t codePoint) const {
    const std::string utf8 = Utf8Of(codePoint);
    return toGameText ? toGameText(utf8) : Utf8ToCodePage(utf8);
}

void WindowSystem::ClientToWindowArea(int& x, int& y) const {
    if (canvas) canvas->ClientToBuffer(x, y);
}

void WindowSystem::MouseInWindowArea(int& x, int& y) const {
    // The zeroes also pass through the conversion, so without a mouse callback the result is the
    // client origin in buffer pixels.
    x = y = 0;
    if (mousePosition) mousePosition(x, y);
    ClientToWindowArea(x, y);
}

void WindowSystem::Print(std::string_view gameText) const {
    std::string line = Utf8(gameText);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool WindowSystem::Render(ModalWindow& window, TBitmap32& out) {
    if (!canvas || !canvas->Ready()) return false;
    canvas->Begin();
    bool ok = false;
    {
        GraphicsPainter painter(canvas->Render(), canvas->Draw(), canvas->Textures(), canvas->CodePage());
        window.Prepare(painter);
        const WindowRect place = window.Placement(canvas->Width(), canvas->Height());
        canvas->DrawBackdrop();
        painter.SetOrigin(place.x, place.y);
        window.Paint(painter);
        // Captured before the backdrop is redrawn, so the picture holds the window.
        ok = canvas->Capture(out);
        // The buffer gets the game's frame back.
        canvas->DrawBackdrop();
    }
    canvas->End();
    return ok;
}

void WindowSystem::RunModal(ModalWindow& window) {
    if (Headless()) {
        // Nothing can be shown; the window answers as closing it would.
        window.CloseRequested();
        ClearInput();
        return;
    }
    canvas->Begin();
    {
        GraphicsPainter painter(canvas->Render(), canvas->Draw(), canvas->Textures(), canvas->CodePage());
        window.Prepare(painter);
        // toWindow captures place by reference, so the sink always converts against the latest
        // placement from the loop.
        WindowRect place = window.Placement(canvas->Width(), canvas->Height());
        // Mouse positions arrive with moves only; presses and wheel turns get the last one.
        int mouseX = -1, mouseY = -1;
        const auto toWindow = [&](int x, int y) {
            canvas->ClientToBuffer(x, y);
            mouseX = x - place.x;
            mouseY = y - place.y;
        };
        if (mousePosition) {
            int x = 0, y = 0;
            mousePosition(x, y);
            toWindow(x, y);
            // An initial move gives the window a mouse position before any press arrives.
            window.Input(InputEvent{InputKind::MouseMove, 0, 0, mouseX, mouseY});
        }
        // The sink refers to locals of this block by reference; it is replaced with an empty sink
        // before the block ends.
        platform->SetInputSink([&](const InputEvent& e) {
            InputEvent local = e;
            // Only moves update the position; presses, releases and wheel turns reuse the last
            // one.
            if (e.kind == InputKind::MouseMove) toWindow(e.x, e.y);
            if (IsMouse(e.kind)) {
                local.x = mouseX;
                local.y = mouseY;
            }
            window.Input(local);
        });
        while (!window.Finished()) {
            place = window.Placement(canvas->Width(), canvas->Height());
            canvas->DrawBackdrop();
            painter.SetOrigin(place.x, place.y);
            window.Paint(painter);
            canvas->Present();
            platform->ProcessMessages();
            // Closing the game window is passed to the window as a close request rather than
            // ending the game.
            if (canvas->TakeCloseRequest()) window.CloseRequested();
            // Ticks come after the messages, so input from this frame is handled before the timer
            // is checked.
            window.Tick(platform->Microseconds());
            if (window.Finished()) break;
            // Without a player nothing would ever end the window.
            if (!platform->InputCanArrive()) {
                window.CloseRequested();
                break;
            }
            // A fixed 16 ms sleep; the time spent painting is not subtracted.
            platform->Sleep(kFrameMicroseconds);
        }
        platform->SetInputSink({});
        // The window disappears: the game's frame is shown again.
        canvas->DrawBackdrop();
        canvas->Present();
    }
    canvas->End();
    ClearInput();
}

} // namespace velto
