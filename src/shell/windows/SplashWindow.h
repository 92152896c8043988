#pragma once
// A splash screen: a picture, scaled and centred over the background colour, or a rich text.
// Shown in the whole game window (main, or full screen), or as a window of the set position
// and size drawn inside the game window. It ends on its timer, on Escape (stop key), on a
// click (stop mouse), on its close button, or when the player closes the game window (which
// then ends only the splash).

#include "shell/windows/GameInfoWindow.h"
#include "shell/windows/ModalWindow.h"
#include "shell/windows/RichText.h"
#include "shell/windows/SplashSettings.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velto {

inline constexpr int kSplashCloseButton = 16; // the close button's side in pixels

class SplashWindow final : public ModalWindow {
public:
    // A picture splash; delay in milliseconds (below 1: no timer).
    SplashWindow(const SplashSettings& settings, TBitmap32 picture, int delay);
    // A text splash (rich text, or plain text).
    SplashWindow(const SplashSettings& settings, std::string_view text, int codepage, int delay);

    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { m_finished = true; }
    void Tick(std::int64_t microseconds) override;
    bool Finished() const override { return m_finished; }

    // Where the picture is drawn within the window, for the panel of that place and size.
    static WindowRect FitPicture(int pictureWidth, int pictureHeight, double scale, const WindowRect& panel);

private:
    bool OwnWindow() const { return !m_settings.main && !m_settings.fullscreen; }
    WindowRect CloseButton() const;

    SplashSettings m_settings;
    TBitmap32 m_picture;
    std::optional<RtfDocument> m_text;
    RichTextLayout m_layout;
    int m_layoutWidth = -1;
    TextScroller m_scroll;
    int m_delay;
    std::optional<std::int64_t> m_start;
    WindowRect m_rect, m_panel;
    bool m_finished = false;
};

} // namespace velto
