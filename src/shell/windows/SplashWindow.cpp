/*
 * Shows a splash screen as either a picture scaled into the window's panel or a rich text that is
 * laid out and scrolled, and ends it on a timer, a key, a click or a close request. Placement sets
 * m_rect before Paint draws, and Paint stores m_panel, which CloseButton reads, so the close
 * button's hit test in Input uses the panel of the last paint. The text layout is cached by width
 * and rebuilt only when the text area's width changes. Tick keeps the first timestamp it sees as
 * the start of the delay.
 */
#include "shell/windows/SplashWindow.h"

#include "shell/windows/DialogParts.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

constexpr int kTextMargin = 8;

} // namespace

SplashWindow::SplashWindow(const SplashSettings& settings, TBitmap32 picture, int delay)
    : m_settings(settings), m_picture(std::move(picture)), m_delay(delay) {}

SplashWindow::SplashWindow(const SplashSettings& settings, std::string_view text, int codepage, int delay)
    : m_settings(settings), m_text(ReadRichText(text, codepage)), m_delay(delay) {}

WindowRect SplashWindow::FitPicture(int pictureWidth, int pictureHeight, double scale,
                                    const WindowRect& panel) {
    // A picture with no area gets an empty rectangle at the panel's top-left corner.
    if (pictureWidth <= 0 || pictureHeight <= 0) return {panel.x, panel.y, 0, 0};
    // A scale of 0 or below means fit: the smaller ratio keeps the aspect ratio, e.g. a 400x200
    // picture in a 200x200 panel gives ratios 0.5 and 1, so s is 0.5 and the picture is 200x100.
    const double s = scale > 0 ? scale
                               : std::min(static_cast<double>(panel.width) / pictureWidth,
                                          static_cast<double>(panel.height) / pictureHeight);
    // Sizes are kept within a sane range whatever the scale.
    const int w = static_cast<int>(std::clamp(std::lround(pictureWidth * s), 0L, 1L << 16));
    const int h = static_cast<int>(std::clamp(std::lround(pictureHeight * s), 0L, 1L << 16));
    // Centred with integer halves: the 200x100 picture in the 200x200 panel sits 50 pixels down; a
    // picture larger than the panel gets negative offsets.
    return {panel.x + (panel.width - w) / 2, panel.y + (panel.height - h) / 2, w, h};
}

WindowRect SplashWindow::Placement(int clientWidth, int clientHeight) {
    // In the main or full-screen game window the splash covers the whole client area, whatever
    // size the settings give.
    if (!OwnWindow()) {
        m_rect = {0, 0, clientWidth, clientHeight};
        return m_rect;
    }
    int w = m_settings.width, h = m_settings.height;
    // Only picture splashes adapt; a text splash keeps the set size.
    if (m_settings.adapt && !m_text) {
        // The window shrinks around the scaled picture.
        const int fw = FrameWidth(m_settings.border), fh = FrameHeight(m_settings.border);
        const WindowRect pic =
            FitPicture(m_picture.width, m_picture.height, m_settings.scale, {0, 0, w - fw, h - fh});
        // std::min lets the window only shrink, never grow past the set size.
        w = std::min(w, pic.width + fw);
        h = std::min(h, pic.height + fh);
    }
    m_rect = PlaceWindow(m_settings.x, m_settings.y, w, h, clientWidth, clientHeight);
    return m_rect;
}

WindowRect SplashWindow::CloseButton() const {
    return {m_panel.x + m_panel.width - kSplashCloseButton - 2, m_panel.y + 2, kSplashCloseButton,
            kSplashCloseButton};
}

void SplashWindow::Paint(WindowPainter& painter) {
    // The returned panel is the area inside the frame; a border is drawn only when the splash has
    // its own window.
    m_panel = PaintWindowFrame(painter, m_rect.width, m_rect.height, m_settings.caption,
                               OwnWindow() && m_settings.border, m_settings.color);
    if (m_text) {
        const WindowRect area{m_panel.x + kTextMargin, m_panel.y + kTextMargin,
                              m_panel.width - 2 * kTextMargin, m_panel.height - 2 * kTextMargin};
        // Layout is costly, so it is redone only when the width changes; m_layoutWidth starts at
        // -1 to force the first layout.
        if (area.width != m_layoutWidth) {
            m_layout = LayoutRichText(*m_text, area.width, painter);
            m_layoutWidth = area.width;
        }
        m_scroll.Fit(m_layout, area.height);
        PaintRichText(m_layout, m_scroll.FirstLine(), area, painter);
    } else if (!m_picture.Empty()) {
        painter.DrawPicture(m_picture,
                            FitPicture(m_picture.width, m_picture.height, m_settings.scale, m_panel));
    }
    if (m_settings.closeButton) {
        const WindowRect b = CloseButton();
        painter.FillRect(b, 0xC0C0C0);
        painter.FrameRect(b, 0x404040);
        WindowFont font;
        font.bold = true;
        const TextExtent e = painter.MeasureText(font, "x");
        painter.DrawText(b.x + (b.width - e.width) / 2, b.y + (b.height - e.height) / 2, font, "x");
    }
}

void SplashWindow::Input(const InputEvent& event) {
    // Escape ends the splash only when the stop key is enabled.
    if (event.kind == InputKind::KeyDown && event.code == kVkEscape && m_settings.stopKey) {
        m_finished = true;
    } else if (event.kind == InputKind::MouseDown) {
        // With stop mouse, any press ends it; otherwise only a press inside the close button does,
        // in the window-relative coordinates that the event carries.
        if (m_settings.stopMouse || (m_settings.closeButton && Inside(CloseButton(), event.x, event.y)))
            m_finished = true;
    } else if (m_text) {
        m_scroll.Input(event);
    }
}

void SplashWindow::Tick(std::int64_t microseconds) {
    // A delay below 1 means no timer, so only input or a close request ends the splash.
    if (m_delay < 1) return;
    if (!m_start) m_start = microseconds;
    // The delay is in milliseconds and the ticks are in microseconds: a delay of 3000 ends the
    // splash once 3,000,000 have passed since the first tick.
    if (microseconds - *m_start >= static_cast<std::int64_t>(m_delay) * 1000) m_finished = true;
}

} // namespace velto
