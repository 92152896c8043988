#include "shell/windows/GameInfoWindow.h"

#include <algorithm>

namespace velto {
namespace {

constexpr std::int32_t kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36, kVkUp = 38, kVkDown = 40;
constexpr int kWheelLines = 3;
constexpr int kTextMargin = 4;
// A sizeable window has a thicker frame.
constexpr int kThinFrame = 1, kSizeableFrame = 3;

} // namespace

WindowRect PaintWindowFrame(WindowPainter& painter, int width, int height, std::string_view caption, bool border,
                            int frameWidth, std::int32_t background) {
    painter.FillRect({0, 0, width, height}, background);
    if (!border) return {0, 0, width, height};
    for (int i = 0; i < frameWidth; ++i)
        painter.FrameRect({i, i, width - 2 * i, height - 2 * i}, kWindowFrameColor);
    painter.FillRect({frameWidth, frameWidth, width - 2 * frameWidth, kWindowCaptionHeight}, kWindowCaptionColor);
    WindowFont font;
    font.bold = true;
    font.color = 0xFFFFFF;
    const TextExtent e = painter.MeasureText(font, caption);
    painter.DrawText(frameWidth + 6, frameWidth + (kWindowCaptionHeight - e.height) / 2, font, caption);
    const int top = frameWidth + kWindowCaptionHeight;
    return {frameWidth, top, width - 2 * frameWidth, height - top - frameWidth};
}

WindowRect PlaceWindow(int x, int y, int width, int height, int clientWidth, int clientHeight) {
    WindowRect r;
    r.width = std::clamp(width, 1, std::max(clientWidth, 1));
    r.height = std::clamp(height, 1, std::max(clientHeight, 1));
    r.x = x < 0 ? (clientWidth - r.width) / 2 : std::min(x, clientWidth - r.width);
    r.y = y < 0 ? (clientHeight - r.height) / 2 : std::min(y, clientHeight - r.height);
    return r;
}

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
    WindowRect inside = PaintWindowFrame(painter, m_rect.width, m_rect.height, s.caption, framed,
                                         s.sizeable ? kSizeableFrame : kThinFrame, s.backgroundColor);
    inside = {inside.x + kTextMargin, inside.y + kTextMargin, inside.width - 2 * kTextMargin,
              inside.height - 2 * kTextMargin};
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
