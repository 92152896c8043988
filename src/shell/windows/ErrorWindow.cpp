/*
 * Keeps the run's error messages as a list of lines and shows them in a modal window with a
 * scrollable memo and up to four buttons. ErrorMemo::Append adds each message behind a separator
 * and drops the oldest lines past kMaxLines; ErrorWindow reads the lines through a reference and
 * shows a slice of them starting at m_top. Prepare must run before painting or scrolling, because
 * it measures the row height that Rows and the scroll limits depend on. Input turns keys, wheel
 * and mouse clicks into scrolling or into Press, and Close records the outcome once, after which
 * Input ignores everything.
 */
#include "shell/windows/ErrorWindow.h"

#include "shell/windows/MessageBoxText.h"

#include <algorithm>
#include <array>

namespace velto {
namespace {

// x is relative to the client area. The caption goes through ParseCaption, which yields the shown
// text, the underlined letter and the Alt accelerator.
struct ButtonSpec {
    int x;
    const char* caption;
    const char* hint;
};
// The order must match the Button enum (kAbort, kIgnore, kCopy, kClear), because an enum value is
// used as the index into this table.
constexpr std::array<ButtonSpec, 4> kButtonSpecs{{
    {8, "&Abort", "Abort the execution of the game"},
    {96, "&Ignore", "Ignore the error and continue the game"},
    {328, "&Copy", "Copy the error messages to the clipboard"},
    {416, "C&lear", "Clear the list of error messages"},
}};
// One row for all buttons, 15 pixels below the memo's bottom edge at 8 + 305 = 313.
constexpr int kButtonY = 328;
constexpr WindowRect kMemo{8, 8, 481, 305};
constexpr int kUnderscores = 43;

// i must be 0..3. The rect is client-relative: Paint adds the border and title offset, while
// ButtonAt gets coordinates that Input has already shifted.
WindowRect ButtonRect(int i) {
    return {kButtonSpecs[static_cast<std::size_t>(i)].x, kButtonY, dialog::kButtonWidth,
            dialog::kButtonHeight};
}

} // namespace

// For example, "a\r\nb" gives the lines "", 43 underscores, "a" and "b": characters join the last
// line, CR opens a new one and LF is skipped.
void ErrorMemo::Append(std::string_view message) {
    m_lines.emplace_back();
    m_lines.emplace_back(kUnderscores, '_');
    m_lines.emplace_back();
    for (const char c : message) {
        if (c == '\n') continue;
        if (c == '\r')
            m_lines.emplace_back();
        else
            m_lines.back() += c;
    }
    // Trims from the front so exactly kMaxLines remain; 10003 lines lose the first 3. This can cut
    // an old message's separator block in two.
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(m_lines.size() - kMaxLines));
}

// An empty memo gives an empty string, and there is no trailing CR LF.
std::string ErrorMemo::Text() const {
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += m_lines[i];
    }
    return text;
}

// The memo is held by reference and must outlive the window. copy may be empty; Press checks it
// before calling.
ErrorWindow::ErrorWindow(ErrorMemo& memo, bool canIgnore, std::function<void(const std::string&)> copy)
    : m_memo(memo), m_canIgnore(canIgnore), m_copy(std::move(copy)) {
    // A fixed-pitch face 12 pixels high (9 points).
    m_memoFont.name = "Courier New";
    m_memoFont.size = 9;
}

void ErrorWindow::Prepare(WindowPainter& painter) {
    // At least 1, so that the division in Rows can never be by zero.
    m_rowHeight = std::max(painter.MeasureText(m_memoFont, " ").height, 1);
    // The newest message shows: the memo is scrolled to its end.
    m_top = std::max(static_cast<int>(m_memo.Lines().size()) - Rows(), 0);
}

// The memo's inner height divided by the row height; with 12-pixel rows, (305 - 4) / 12 = 25 rows,
// and never fewer than 1.
int ErrorWindow::Rows() const {
    return std::max((kMemo.height - 4) / m_rowHeight, 1);
}

void ErrorWindow::ScrollBy(int lines) {
    // With 30 lines and 25 rows, m_top stays in 0..5. When everything fits, the upper bound is 0.
    m_top = std::clamp(m_top + lines, 0, std::max(static_cast<int>(m_memo.Lines().size()) - Rows(), 0));
}

// Centres the outer size, including the borders and title bar. The result goes negative when the
// client area is smaller than the window.
WindowRect ErrorWindow::Placement(int clientWidth, int clientHeight) {
    const int w = kWidth + 2 * dialog::kBorder, h = kHeight + 2 * dialog::kBorder + dialog::kTitleHeight;
    return {(clientWidth - w) / 2, (clientHeight - h) / 2, w, h};
}

// The hint is painted last so that it lies over the memo and the buttons.
void ErrorWindow::Paint(WindowPainter& painter) {
    using namespace dialog;
    PaintFrame(painter, kWidth, kHeight, "Error Messages");
    const int ox = kBorder, oy = kBorder + kTitleHeight;
    const WindowRect memo{kMemo.x + ox, kMemo.y + oy, kMemo.width, kMemo.height};
    painter.FillRect(memo, kField);
    painter.FrameRect(memo, kEdge);
    const auto& lines = m_memo.Lines();
    for (int row = 0; row < Rows(); ++row) {
        const int index = m_top + row;
        if (index >= static_cast<int>(lines.size())) break;
        painter.DrawText(
            memo.x + 4, memo.y + 2 + row * m_rowHeight, m_memoFont,
            FitText(painter, m_memoFont, lines[static_cast<std::size_t>(index)], memo.width - 8));
    }
    const WindowFont font = DialogFont();
    for (int i = 0; i < kButtons; ++i) {
        // A disallowed Ignore is neither painted nor hit-tested (see ButtonAt), so it leaves a gap
        // in the row.
        if (i == kIgnore && !m_canIgnore) continue;
        WindowRect r = ButtonRect(i);
        r.x += ox;
        r.y += oy;
        const ButtonCaption caption = ParseCaption(kButtonSpecs[static_cast<std::size_t>(i)].caption);
        // A button looks pressed only while the pointer is still over the button it was pressed
        // on.
        PaintButton(painter, r, caption.text, font, m_hot == i, m_hot == i && m_pressed == i,
                    caption.underline);
        // Abort is the default button.
        if (i == kAbort) painter.FrameRect({r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 0);
    }
    // The tooltip appears 20 pixels below the pointer. Its x is clamped so it stays inside the
    // window's width; m_mouseX is client-relative, so ox is added back.
    if (m_hot >= 0) {
        const char* hint = kButtonSpecs[static_cast<std::size_t>(m_hot)].hint;
        const TextExtent size = painter.MeasureText(font, hint);
        const int x = std::clamp(m_mouseX + ox, 0, std::max(kWidth - size.width - 8, 0));
        const int y = m_mouseY + oy + 20;
        painter.FillRect({x, y, size.width + 8, size.height + 4}, 0xE1FFFF);
        painter.FrameRect({x, y, size.width + 8, size.height + 4}, 0);
        painter.DrawText(x + 4, y + 2, font, hint);
    }
}

int ErrorWindow::ButtonAt(int x, int y) const {
    for (int i = 0; i < kButtons; ++i)
        if ((i != kIgnore || m_canIgnore) && Inside(ButtonRect(i), x, y)) return i;
    return -1;
}

// Only the first close counts, so a later Escape cannot change an Ignore into an abort.
void ErrorWindow::Close(bool ignored) {
    if (m_finished) return;
    m_ignored = ignored;
    m_finished = true;
}

// Copy leaves the memo and the view as they are. Clear also resets m_top, because no lines remain
// to scroll through.
void ErrorWindow::Press(int button) {
    switch (button) {
    case kAbort:
        return Close(false);
    case kIgnore:
        if (m_canIgnore) Close(true);
        return;
    case kCopy: {
        // Copying keeps the view where it was.
        if (m_copy) m_copy(m_memo.Text());
        return;
    }
    case kClear:
        m_memo.Clear();
        m_top = 0;
        return;
    default:
        return;
    }
}

// ox and oy take off the border and title, so the mouse coordinates match ButtonRect's
// client-relative rects.
void ErrorWindow::Input(const InputEvent& event) {
    if (m_finished) return;
    const int ox = dialog::kBorder, oy = dialog::kBorder + dialog::kTitleHeight;
    switch (event.kind) {
    case InputKind::KeyDown:
        // Alt is tracked from KeyDown to KeyUp and reset on FocusLost, so a release missed while
        // unfocused does not leave it stuck.
        if (event.code == kVkAlt) m_alt = true;
        // Enter activates the default button, Abort.
        if (event.code == kVkEnter) return Press(kAbort);
        if (event.code == kVkEscape) return Close(false);
        if (event.code == kVkUp) return ScrollBy(-1);
        if (event.code == kVkDown) return ScrollBy(1);
        if (event.code == kVkPageUp) return ScrollBy(-Rows());
        if (event.code == kVkPageDown) return ScrollBy(Rows());
        // The accelerator of a hidden Ignore still reaches Press, but Press(kIgnore) closes
        // nothing unless m_canIgnore is set.
        if (m_alt && event.code >= 'A' && event.code <= 'Z')
            for (int i = 0; i < kButtons; ++i)
                if (MatchesAccelerator(
                        ParseCaption(kButtonSpecs[static_cast<std::size_t>(i)].caption).accelerator,
                        static_cast<char>(event.code)))
                    return Press(i);
        return;
    case InputKind::KeyUp:
        if (event.code == kVkAlt) m_alt = false;
        return;
    case InputKind::MouseMove:
        m_mouseX = event.x - ox;
        m_mouseY = event.y - oy;
        m_hot = ButtonAt(m_mouseX, m_mouseY);
        return;
    case InputKind::MouseDown:
        // Only mouse code 1 arms a button. A press outside every button stores -1.
        if (event.code == 1) m_pressed = ButtonAt(event.x - ox, event.y - oy);
        return;
    case InputKind::MouseUp:
        // A click needs the release over the same button it was pressed on; m_pressed is cleared
        // either way.
        if (event.code == 1 && m_pressed >= 0 && m_pressed == ButtonAt(event.x - ox, event.y - oy))
            Press(m_pressed);
        m_pressed = -1;
        return;
    case InputKind::WheelUp:
        return ScrollBy(-3);
    case InputKind::WheelDown:
        return ScrollBy(3);
    case InputKind::FocusLost:
        m_alt = false;
        return;
    default:
        return;
    }
}

} // namespace velto
