/*
 * Shows the highscore table as a centred modal window in which the newly placed rank, if any,
 * shows the name being typed with a bar as cursor. Placement sizes the window from the font's row
 * height. Paint fills the frame, stretches the optional background over the inside and draws names
 * left and scores right. Input edits the name and finishes on Enter or Escape.
 */
#include "shell/windows/HighscoreWindow.h"

#include "shell/windows/GameInfoWindow.h"

#include <algorithm>

namespace velto {
namespace {

constexpr int kWidth = 360;
constexpr int kMargin = 24;
constexpr int kGap = 16;

} // namespace

HighscoreWindow::HighscoreWindow(const HighscoreSettings& settings, const HighscoreRanks& ranks, int newRank,
                                 const TBitmap32* background,
                                 std::function<std::string(std::int32_t)> gameText)
    : m_settings(settings), m_ranks(ranks),
      m_newRank(newRank >= 1 && newRank <= kHighscoreRanks ? newRank : 0), m_background(background),
      m_gameText(std::move(gameText)) {}

WindowFont HighscoreWindow::Font(std::int32_t color) const {
    WindowFont f;
    f.name = m_settings.font;
    f.size = std::clamp(m_settings.size, 1, 200);
    f.bold = m_settings.style == 1 || m_settings.style == 3;
    f.italic = m_settings.style == 2 || m_settings.style == 3;
    f.color = color;
    return f;
}

// A line of the font at 96 pixels per inch, with some room between lines.
int HighscoreWindow::RowHeight() const {
    // Points to pixels rounded up, plus 6: size 12 gives (1152 + 71) / 72 = 16, so rows of 22.
    return (Font(0).size * 96 + 71) / 72 + 6;
}

WindowRect HighscoreWindow::Placement(int clientWidth, int clientHeight) {
    // Eleven rows: the ten ranks and the footer line.
    const int height = FrameHeight(m_settings.border) + kGap + (kHighscoreRanks + 1) * RowHeight() + 2 * kGap;
    m_rect = PlaceWindow(-1, -1, kWidth, height, clientWidth, clientHeight);
    return m_rect;
}

void HighscoreWindow::Paint(WindowPainter& painter) {
    const HighscoreSettings& s = m_settings;
    WindowRect inside =
        PaintWindowFrame(painter, m_rect.width, m_rect.height, s.caption, s.border, s.backColor);
    if (m_background && !m_background->Empty()) painter.DrawPicture(*m_background, inside);
    const int row = RowHeight();
    int y = inside.y + kGap;
    for (int r = 1; r <= kHighscoreRanks; ++r, y += row) {
        const HighscoreEntry& e = m_ranks[static_cast<std::size_t>(r - 1)];
        const WindowFont font = Font(r == m_newRank ? s.newColor : s.otherColor);
        painter.DrawText(inside.x + kMargin, y, font, r == m_newRank ? m_name + "|" : e.name);
        const std::string score = std::to_string(e.score);
        const int w = painter.MeasureText(font, score).width;
        painter.DrawText(inside.x + inside.width - kMargin - w, y, font, score);
    }
    const WindowFont footer = Font(s.otherColor);
    const int w = painter.MeasureText(footer, s.escape).width;
    // The footer sits one gap below the last rank row, centred.
    painter.DrawText(inside.x + (inside.width - w) / 2, y + kGap, footer, s.escape);
}

void HighscoreWindow::Input(const InputEvent& event) {
    if (event.kind == InputKind::KeyDown) {
        if (event.code == kVkEnter || event.code == kVkEscape) m_finished = true;
        if (event.code == kVkBackspace && !m_name.empty()) m_name.pop_back();
        return;
    }
    if (event.kind == InputKind::Character && event.code >= 32 && m_newRank > 0 && m_gameText) {
        const std::string text = m_gameText(event.code);
        // A converted character that would take the name past kMaxHighscoreName bytes is dropped
        // whole.
        if (m_name.size() + text.size() <= kMaxHighscoreName) m_name += text;
    }
}

} // namespace velto
