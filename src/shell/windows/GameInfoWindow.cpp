/*
 * Lays out and draws the game information window, along with helpers the highscore window also
 * uses: placing a window in the client area, painting its frame, and printing instead of showing
 * when there are no windows. The window parses its text once at construction. It lays the text out
 * again only when the inner width changes, and refits the TextScroller on every paint so the first
 * line stays valid for the current height. Escape finishes the window; every other event goes to
 * the scroller, whose first line the next paint uses.
 */
#include "shell/windows/GameInfoWindow.h"

#include "shell/windows/DialogParts.h"
#include "shell/windows/WindowSystem.h"

#include <cstdio>

#include <algorithm>

namespace velto {
namespace {

constexpr int kWheelLines = 3;
constexpr int kTextMargin = 4;

} // namespace

void ShowWindowOrPrint(WindowSystem* windows, ModalWindow& window, std::string_view text) {
    if (!windows) {
        std::string line(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        return;
    }
    if (windows->Headless()) windows->Print(text);
    windows->RunModal(window); // without a window to draw in it ends at once
}

int FrameWidth(bool border) {
    return border ? 2 * dialog::kBorder : 0;
}
int FrameHeight(bool border) {
    return border ? 2 * dialog::kBorder + dialog::kTitleHeight : 0;
}

WindowRect PaintWindowFrame(WindowPainter& painter, int width, int height, std::string_view caption,
                            bool border, std::int32_t background) {
    // The inside starts below the left border and the title bar and is smaller by both frames;
    // without a border the whole window is the inside.
    const WindowRect inside = border ? WindowRect{dialog::kBorder, dialog::kBorder + dialog::kTitleHeight,
                                                  width - FrameWidth(true), height - FrameHeight(true)}
                                     : WindowRect{0, 0, width, height};
    if (border) PaintFrame(painter, inside.width, inside.height, caption);
    painter.FillRect(inside, background);
    return inside;
}

// The size is clamped to 1..client size (at least 1 even for an empty client area). Each axis is
// then centred when negative, or else pulled back so the window ends inside. E.g. client 640 wide,
// width 200: x = -1 gives 220, x = 600 gives 440.
WindowRect PlaceWindow(int x, int y, int width, int height, int clientWidth, int clientHeight) {
    WindowRect r;
    r.width = std::clamp(width, 1, std::max(clientWidth, 1));
    r.height = std::clamp(height, 1, std::max(clientHeight, 1));
    r.x = x < 0 ? (clientWidth - r.width) / 2 : std::min(x, clientWidth - r.width);
    r.y = y < 0 ? (clientHeight - r.height) / 2 : std::min(y, clientHeight - r.height);
    return r;
}

// Works on a candidate line and clamps once at the end, so any scroll past either end stops at 0
// or m_last; unhandled events return false with m_first untouched.
bool TextScroller::Input(const InputEvent& event) {
    int to = m_first;
    if (event.kind == InputKind::WheelUp) {
        to -= kWheelLines;
    } else if (event.kind == InputKind::WheelDown) {
        to += kWheelLines;
    } else if (event.kind == InputKind::KeyDown) {
        switch (event.code) {
        case kVkUp:
            --to;
            break;
        case kVkDown:
            ++to;
            break;
        case kVkPageUp:
            to -= m_page;
            break;
        case kVkPageDown:
            to += m_page;
            break;
        case kVkHome:
            to = 0;
            break;
        case kVkEnd:
            to = m_last;
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    m_first = std::clamp(to, 0, m_last);
    return true;
}

void TextScroller::Fit(const RichTextLayout& layout, int visibleHeight) {
    // The last first line is the one from which the rest of the text just fits.
    const int count = static_cast<int>(layout.lines.size());
    m_last = 0;
    for (int i = count - 1; i > 0; --i) {
        const RichTextLine& line = layout.lines[static_cast<std::size_t>(i - 1)];
        if (layout.height - line.top > visibleHeight) {
            m_last = i;
            break;
        }
    }
    m_first = std::clamp(m_first, 0, m_last);
    m_page = std::max(1, LinesThatFit(layout, m_first, visibleHeight) - 1);
}

GameInfoWindow::GameInfoWindow(const GameHelp& settings, std::string_view text, int codepage)
    : m_doc(ReadRichText(text, codepage)) {
    m_settings = settings;
    m_settings.text.clear();
}

WindowRect GameInfoWindow::Placement(int clientWidth, int clientHeight) {
    const GameHelp& s = m_settings;
    if (s.embed)
        m_rect = {0, 0, clientWidth, clientHeight};
    else
        m_rect = PlaceWindow(s.left, s.top, s.width, s.height, clientWidth, clientHeight);
    return m_rect;
}

void GameInfoWindow::Paint(WindowPainter& painter) {
    const GameHelp& s = m_settings;
    const bool framed = s.border && !s.embed;
    WindowRect inside =
        PaintWindowFrame(painter, m_rect.width, m_rect.height, s.caption, framed, s.backgroundColor);
    inside = {inside.x + kTextMargin, inside.y + kTextMargin, inside.width - 2 * kTextMargin,
              inside.height - 2 * kTextMargin};
    // m_layoutWidth starts at -1, so the first paint always lays the text out; later paints redo
    // it only when the inner width changes.
    if (inside.width != m_layoutWidth) {
        m_layout = LayoutRichText(m_doc, inside.width, painter);
        m_layoutWidth = inside.width;
    }
    m_scroll.Fit(m_layout, inside.height);
    PaintRichText(m_layout, m_scroll.FirstLine(), inside, painter);
}

void GameInfoWindow::Input(const InputEvent& event) {
    if (event.kind == InputKind::KeyDown && event.code == kVkEscape) {
        m_finished = true;
        return;
    }
    m_scroll.Input(event);
}

} // namespace velto
