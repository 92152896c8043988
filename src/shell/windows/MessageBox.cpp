/*
 * Lays out, paints and runs a message box with up to three buttons and an optional one-line input
 * field. The constructor splits the text and parses the captions. Prepare measures fonts through
 * the painter, sizes the buttons and field, lays the box out with LayoutMessageBox while wrapping
 * the text, and makes opacity-scaled copies of the pictures, so it must run before Placement and
 * Paint. Input sends keys to Key, characters to Typed and mouse events to hover and press
 * tracking, and every answer goes through Choose. The settings are held by reference and must
 * outlive the box.
 */
#include "shell/windows/MessageBox.h"

#include "shell/windows/DialogParts.h"

#include <algorithm>

namespace velto {
namespace {

constexpr int kMargin = 24;
constexpr int kTop = 16;
constexpr int kGap = 16;
// Plain buttons are wider for long captions.
constexpr int kButtonPadding = 16;
// Space between the input field's frame and its text.
constexpr int kInputPadding = 4;
// The caret shows while the clock Tick stored is in an even period of this length.
constexpr std::int64_t kBlinkMicroseconds = 500000;

} // namespace

// Copies picture and zeroes the fourth byte of every pixel whose first three bytes equal those of
// the first pixel of the last row; alpha is not compared. A buffer shorter than width × height × 4
// bytes comes back unchanged.
TBitmap32 MaskedByCorner(const TBitmap32& picture) {
    TBitmap32 out = picture;
    if (out.Empty() || out.pixels.size() < static_cast<std::size_t>(out.width) * out.height * 4u) return out;
    const std::size_t corner =
        static_cast<std::size_t>(out.height - 1) * static_cast<std::size_t>(out.width) * 4u;
    const std::uint8_t b = out.pixels[corner], g = out.pixels[corner + 1], r = out.pixels[corner + 2];
    for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4)
        if (out.pixels[i] == b && out.pixels[i + 1] == g && out.pixels[i + 2] == r) out.pixels[i + 3] = 0;
    return out;
}

// Scales each pixel's fourth byte by a / 255 with truncation: alpha 128 turns 255 into 128 and 200
// into 100. A negative alpha clamps to 0, which makes the copy fully transparent.
TBitmap32 WithOpacity(const TBitmap32& picture, int alpha) {
    TBitmap32 out = picture;
    if (alpha >= 255) return out;
    const int a = std::clamp(alpha, 0, 255);
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = static_cast<std::uint8_t>(out.pixels[i] * a / 255);
    return out;
}

// Example: width 360 gives a label 312 wide. With three lines of 16 the label is 48 high, so with
// buttons 24 high the height is 48 + 24 + 48 = 120 and the buttons sit at y 80. An input field 22
// high adds 38, which moves the buttons to 118 and the field to 80, just under the label.
MessageLayout LayoutMessageBox(const MessageSettings& settings, const MessageMetrics& metrics,
                               const std::function<int(int labelWidth)>& labelHeight) {
    MessageLayout l;
    l.width = settings.width >= 0 ? settings.width : metrics.backgroundWidth;
    const int labelWidth = std::max(l.width - 2 * kMargin, 0);
    l.label = {kMargin, kTop, labelWidth, labelHeight(labelWidth)};
    if (settings.height >= 0) {
        l.height = settings.height;
    } else {
        l.height = l.label.height + metrics.buttonHeight + 3 * kGap;
        if (metrics.inputHeight > 0) l.height += metrics.inputHeight + kGap;
    }
    const int bw = metrics.buttonWidth, bh = metrics.buttonHeight;
    const int by = l.height - kGap - bh;
    l.buttons[0] = {kMargin, by, bw, bh};
    l.buttons[1] = {(l.width - bw) / 2, by, bw, bh};
    l.buttons[2] = {l.width - kMargin - bw, by, bw, bh};
    if (metrics.inputHeight > 0)
        l.input = {kMargin, by - kGap - metrics.inputHeight, labelWidth, metrics.inputHeight};
    return l;
}

// The caret starts after the whole input text, and the text starts selected, so the first typed
// character replaces it.
MessageBoxWindow::MessageBoxWindow(const MessageSettings& settings, std::string_view text,
                                   std::array<std::string, 3> captions, bool input, std::string inputText,
                                   std::function<std::string(std::int32_t)> toGameText)
    : m_settings(settings), m_lines(MessageLines(text)), m_toGameText(std::move(toGameText)),
      m_hasInput(input), m_input(std::move(inputText)) {
    for (std::size_t i = 0; i < 3; ++i) m_captions[i] = ParseCaption(captions[i]);
    m_caret = m_input.size();
}

int MessageBoxWindow::EnterAnswer() const {
    for (std::size_t i = 0; i < 3; ++i)
        if (!m_captions[i].text.empty()) return static_cast<int>(i) + 1;
    return 0;
}

// Picture buttons take the size of the normal picture. Plain buttons are at least the dialog
// default and widen to the widest visible caption plus padding. The input field is the height of
// "0" plus padding above and below.
void MessageBoxWindow::Prepare(WindowPainter& painter) {
    MessageMetrics metrics;
    metrics.backgroundWidth =
        m_settings.background.Empty() ? kPlainMessageWidth : m_settings.background.width;
    if (!m_settings.buttons[0].Empty()) {
        metrics.buttonWidth = m_settings.buttons[0].width;
        metrics.buttonHeight = m_settings.buttons[0].height;
    } else {
        metrics.buttonWidth = dialog::kButtonWidth;
        for (const ButtonCaption& c : m_captions)
            if (!c.text.empty())
                metrics.buttonWidth =
                    std::max(metrics.buttonWidth,
                             painter.MeasureText(m_settings.buttonFont, c.text).width + kButtonPadding);
        metrics.buttonHeight = dialog::kButtonHeight;
    }
    if (m_hasInput)
        metrics.inputHeight = painter.MeasureText(m_settings.inputFont, "0").height + 2 * kInputPadding;
    m_lineHeight = painter.MeasureText(m_settings.textFont, " ").height;
    // LayoutMessageBox calls this once with the label width, and it fills m_wrapped as it runs;
    // m_lines always holds at least one line, so back() is valid.
    m_layout = LayoutMessageBox(m_settings, metrics, [&](int width) {
        // The label's text ends with a space, as the box shows it.
        std::vector<std::string> lines = m_lines;
        lines.back() += ' ';
        m_wrapped = WrapLines(lines, width, [&](const std::string& s) {
            return painter.MeasureText(m_settings.textFont, s).width;
        });
        return static_cast<int>(m_wrapped.size()) * m_lineHeight;
    });
    // The box's opacity applies to its pictures as well as to its plain face.
    m_background = WithOpacity(m_settings.background, m_settings.alpha);
    for (std::size_t i = 0; i < 3; ++i) m_buttons[i] = WithOpacity(m_settings.buttons[i], m_settings.alpha);
    // With a border the client area shifts right by the border and down by the border plus the
    // title bar.
    if (m_settings.border) {
        m_frameLeft = dialog::kBorder;
        m_frameTop = dialog::kBorder + dialog::kTitleHeight;
    }
}

WindowRect MessageBoxWindow::Placement(int clientWidth, int clientHeight) {
    // The bottom frame reuses m_frameLeft, the border width; a negative set position centres the
    // box on that axis.
    const int w = m_layout.width + 2 * m_frameLeft, h = m_layout.height + m_frameTop + m_frameLeft;
    const int x = m_settings.x >= 0 ? m_settings.x : (clientWidth - w) / 2;
    const int y = m_settings.y >= 0 ? m_settings.y : (clientHeight - h) / 2;
    return {x, y, w, h};
}

void MessageBoxWindow::Paint(WindowPainter& painter) {
    // The plain face is filled at the box's opacity, while the pictures already carry that opacity
    // from Prepare.
    const double alpha = m_settings.alpha / 255.0;
    const int ox = m_frameLeft, oy = m_frameTop;
    const auto at = [&](const WindowRect& r) { return WindowRect{r.x + ox, r.y + oy, r.width, r.height}; };
    if (m_settings.border) PaintFrame(painter, m_layout.width, m_layout.height, m_settings.caption);
    const WindowRect client{ox, oy, m_layout.width, m_layout.height};
    if (m_settings.background.Empty()) {
        painter.FillRect(client, dialog::kFace, alpha);
        if (!m_settings.border) painter.FrameRect(client, dialog::kEdge);
    } else {
        painter.DrawPicture(m_background, client);
    }
    for (std::size_t i = 0; i < m_wrapped.size(); ++i)
        painter.DrawText(m_layout.label.x + ox, m_layout.label.y + oy + static_cast<int>(i) * m_lineHeight,
                         m_settings.textFont, m_wrapped[i]);

    for (int i = 0; i < 3; ++i) {
        const ButtonCaption& caption = m_captions[static_cast<std::size_t>(i)];
        if (caption.text.empty()) continue;
        const WindowRect r = at(m_layout.buttons[static_cast<std::size_t>(i)]);
        // State 2 applies only when the pressed button is also hot, that is, when the mouse is
        // still over it. When there is no picture for the chosen state, the button is drawn plain.
        const bool hot = m_hot == i, pressed = hot && m_pressed == i;
        const std::size_t state = pressed ? 2 : hot ? 1 : 0;
        WindowFont font = m_settings.buttonFont;
        if (hot) font.color = m_settings.mouseColor;
        if (m_settings.buttons[state].Empty()) {
            PaintButton(painter, r, caption.text, font, hot, pressed, caption.underline);
            continue;
        }
        painter.DrawPicture(m_buttons[state], r);
        PaintCaption(painter, r, caption.text, font, caption.underline);
    }

    if (!m_hasInput) return;
    const WindowRect field = at(m_layout.input);
    painter.FillRect(field, m_settings.inputColor);
    painter.FrameRect(field, dialog::kEdge);
    const int tx = field.x + kInputPadding, ty = field.y + kInputPadding;
    WindowFont font = m_settings.inputFont;
    if (m_selected && !m_input.empty()) {
        const TextExtent size = painter.MeasureText(font, m_input);
        painter.FillRect({tx, ty, size.width, size.height}, dialog::kSelection);
        font.color = dialog::kSelectedText;
    }
    painter.DrawText(tx, ty, font, m_input);
    // The caret is a one-pixel bar placed after the measured text before it, drawn in the input
    // font's own colour even over a selection.
    if ((m_clock / kBlinkMicroseconds) % 2 == 0) {
        const TextExtent before = painter.MeasureText(font, std::string_view(m_input).substr(0, m_caret));
        painter.FillRect({tx + before.width, ty, 1, before.height}, m_settings.inputFont.color);
    }
}

// Only the first choice counts; later calls leave the result alone.
void MessageBoxWindow::Choose(int button) {
    if (m_finished) return;
    m_result = button;
    m_finished = true;
}

// Event points are in window coordinates, so the frame offsets are taken off before testing the
// layout's client-area rectangles; hidden buttons are never hit.
int MessageBoxWindow::ButtonAt(int x, int y) const {
    for (int i = 0; i < 3; ++i)
        if (!m_captions[static_cast<std::size_t>(i)].text.empty() &&
            Inside(m_layout.buttons[static_cast<std::size_t>(i)], x - m_frameLeft, y - m_frameTop))
            return i;
    return -1;
}

void MessageBoxWindow::Input(const InputEvent& event) {
    if (m_finished) return;
    switch (event.kind) {
    case InputKind::KeyDown:
        // Alt is tracked for accelerators; losing focus clears it so that a release elsewhere does
        // not leave it set.
        if (event.code == kVkAlt) m_alt = true;
        Key(event.code);
        break;
    case InputKind::KeyUp:
        if (event.code == kVkAlt) m_alt = false;
        break;
    case InputKind::Character:
        Typed(event.code);
        break;
    case InputKind::MouseMove:
        m_hot = ButtonAt(event.x, event.y);
        break;
    case InputKind::MouseDown:
        if (event.code == 1) m_pressed = ButtonAt(event.x, event.y);
        break;
    case InputKind::MouseUp:
        // A click chooses only when the press and the release land on the same visible button; any
        // release clears the press.
        if (event.code == 1 && m_pressed >= 0 && m_pressed == ButtonAt(event.x, event.y))
            Choose(m_pressed + 1);
        m_pressed = -1;
        break;
    case InputKind::FocusLost:
        m_alt = false;
        break;
    default:
        break;
    }
}

void MessageBoxWindow::Key(std::int32_t vk) {
    // Escape answers 0. Space acts like Enter only without an input field, where it would
    // otherwise be text; with no visible button, Enter leaves the box open.
    if (vk == kVkEscape) return Choose(0);
    if (vk == kVkEnter || (vk == kVkSpace && !m_hasInput)) {
        if (const int button = EnterAnswer()) Choose(button);
        return;
    }
    // Alt with a letter or digit chooses by accelerator, also while the input field shows.
    if (m_alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        for (int i = 0; i < 3; ++i)
            if (!m_captions[static_cast<std::size_t>(i)].text.empty() &&
                MatchesAccelerator(m_captions[static_cast<std::size_t>(i)].accelerator,
                                   static_cast<char>(vk)))
                return Choose(i + 1);
        return;
    }
    if (!m_hasInput) return;
    switch (vk) {
    // Moving the caret drops the selection, so the next character inserts at the caret instead of
    // replacing the whole text.
    case kVkLeft:
        if (m_caret > 0) --m_caret;
        m_selected = false;
        break;
    case kVkRight:
        if (m_caret < m_input.size()) ++m_caret;
        m_selected = false;
        break;
    case kVkHome:
        m_caret = 0;
        m_selected = false;
        break;
    case kVkEnd:
        m_caret = m_input.size();
        m_selected = false;
        break;
    case kVkDelete:
        if (m_selected) {
            m_input.clear();
            m_caret = 0;
        } else if (m_caret < m_input.size()) {
            m_input.erase(m_caret, 1);
        }
        m_selected = false;
        break;
    default:
        break;
    }
}

void MessageBoxWindow::Typed(std::int32_t code) {
    // Characters typed with Alt held belong to the accelerators.
    if (m_alt) return;
    // Without an input field, a character only picks a button, and only when its game text is a
    // single byte; an empty m_toGameText gives an empty string, so nothing matches.
    if (!m_hasInput) {
        if (code < 32) return;
        const std::string typed = m_toGameText ? m_toGameText(code) : std::string();
        if (typed.size() != 1) return;
        for (int i = 0; i < 3; ++i)
            if (!m_captions[static_cast<std::size_t>(i)].text.empty() &&
                MatchesAccelerator(m_captions[static_cast<std::size_t>(i)].accelerator, typed[0]))
                return Choose(i + 1);
        return;
    }
    if (code == kVkBackspace) {
        if (m_selected) {
            m_input.clear();
            m_caret = 0;
        } else if (m_caret > 0) {
            m_input.erase(--m_caret, 1);
        }
        m_selected = false;
        return;
    }
    if (code < 32 || code == 127) return;
    if (m_selected) {
        m_input.clear();
        m_caret = 0;
        m_selected = false;
    }
    // The game text may be several bytes; the caret advances past all of them.
    const std::string typed = m_toGameText ? m_toGameText(code) : std::string();
    m_input.insert(m_caret, typed);
    m_caret += typed.size();
}

} // namespace velto
