/*
 * Draws and drives a modal colour picker: a grid of fixed basic colours, a preview strip showing
 * the current colour, and OK and Cancel buttons. The whole layout is fixed at compile time in
 * client coordinates. Paint and Input shift by the frame offset (kLeft, kTop) to move between
 * window and client space. The constructor preselects the swatch equal to the default colour.
 * Arrow keys and swatch clicks change the colour through Select. Close records the result once,
 * after which Finished is true and Input ignores everything.
 */
#include "shell/windows/DialogColor.h"

#include "shell/windows/DialogParts.h"

#include <algorithm>

namespace velto {
namespace {

constexpr int kSwatch = 24;
constexpr int kSpacing = 4;
constexpr int kMargin = 10;
// Spacing lies only between swatches, so one spacing is taken off: 8 * (24 + 4) - 4 = 220 pixels
// wide, and 6 rows give 164 pixels high.
constexpr int kGridWidth = ColorDialog::kColumns * (kSwatch + kSpacing) - kSpacing;
constexpr int kGridHeight = ColorDialog::kRows * (kSwatch + kSpacing) - kSpacing;
constexpr int kClientWidth = kGridWidth + 2 * kMargin;
// Rows stack downwards: the preview at 10 + 164 + 10 = 184, the buttons at 224, and the client
// height comes to 224 + 25 + 10 = 259.
constexpr int kPreviewTop = kMargin + kGridHeight + kMargin;
constexpr int kPreviewHeight = 30;
constexpr int kButtonTop = kPreviewTop + kPreviewHeight + kMargin;
constexpr int kClientHeight = kButtonTop + dialog::kButtonHeight + kMargin;
// The buttons are right-aligned in the 240-wide client: OK starts at 240 - 2 * 85 = 70 and Cancel
// at 155, with a margin between them and at the right edge.
constexpr WindowRect kOk{kClientWidth - 2 * (dialog::kButtonWidth + kMargin), kButtonTop,
                         dialog::kButtonWidth, dialog::kButtonHeight};
constexpr WindowRect kCancel{kClientWidth - dialog::kButtonWidth - kMargin, kButtonTop, dialog::kButtonWidth,
                             dialog::kButtonHeight};
// Offset of the client area inside the window, past the border and title bar: (2, 22).
constexpr int kLeft = dialog::kBorder, kTop = dialog::kBorder + dialog::kTitleHeight;

// Fills rows left to right: index 9 is column 1, row 1, at (38, 38) in client coordinates.
WindowRect SwatchRect(int index) {
    const int column = index % ColorDialog::kColumns, row = index / ColorDialog::kColumns;
    return {kMargin + column * (kSwatch + kSpacing), kMargin + row * (kSwatch + kSpacing), kSwatch, kSwatch};
}

// Red goes in the low byte, so Rgb(255, 128, 0) is 0x0080FF.
constexpr std::int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

} // namespace

const std::array<std::int32_t, ColorDialog::kColumns * ColorDialog::kRows> ColorDialog::kBasicColors{
    Rgb(255, 128, 128), Rgb(255, 255, 128), Rgb(128, 255, 128), Rgb(0, 255, 128),   Rgb(128, 255, 255),
    Rgb(0, 128, 255),   Rgb(255, 128, 192), Rgb(255, 128, 255), Rgb(255, 0, 0),     Rgb(255, 255, 0),
    Rgb(128, 255, 0),   Rgb(0, 255, 64),    Rgb(0, 255, 255),   Rgb(0, 128, 192),   Rgb(128, 128, 192),
    Rgb(255, 0, 255),   Rgb(128, 64, 64),   Rgb(255, 128, 64),  Rgb(0, 255, 0),     Rgb(0, 128, 128),
    Rgb(0, 64, 128),    Rgb(128, 128, 255), Rgb(128, 0, 64),    Rgb(255, 0, 128),   Rgb(128, 0, 0),
    Rgb(255, 128, 0),   Rgb(0, 128, 0),     Rgb(0, 128, 64),    Rgb(0, 0, 255),     Rgb(0, 0, 160),
    Rgb(128, 0, 128),   Rgb(128, 0, 255),   Rgb(64, 0, 0),      Rgb(128, 64, 0),    Rgb(0, 64, 0),
    Rgb(0, 64, 64),     Rgb(0, 0, 128),     Rgb(0, 0, 64),      Rgb(64, 0, 64),     Rgb(64, 0, 128),
    Rgb(0, 0, 0),       Rgb(128, 128, 0),   Rgb(128, 128, 64),  Rgb(128, 128, 128), Rgb(64, 128, 128),
    Rgb(192, 192, 192), Rgb(64, 0, 64),     Rgb(255, 255, 255),
};

// Only the low 24 bits are kept so the value compares equal to table entries; a colour not in the
// table leaves m_selected at -1 and shows only in the preview.
ColorDialog::ColorDialog(std::int32_t defaultColor) : m_color(defaultColor & 0xFFFFFF) {
    const auto it = std::find(kBasicColors.begin(), kBasicColors.end(), m_color);
    if (it != kBasicColors.end()) m_selected = static_cast<int>(it - kBasicColors.begin());
}

WindowRect ColorDialog::Placement(int clientWidth, int clientHeight) {
    // The window adds the border and title bar to the client: 244 x 283, centred in the given
    // area.
    const int w = kClientWidth + 2 * dialog::kBorder, h = kClientHeight + kTop + dialog::kBorder;
    return {(clientWidth - w) / 2, (clientHeight - h) / 2, w, h};
}

void ColorDialog::Paint(WindowPainter& painter) {
    PaintFrame(painter, kClientWidth, kClientHeight, "Color");
    const auto at = [](const WindowRect& r) {
        return WindowRect{r.x + kLeft, r.y + kTop, r.width, r.height};
    };
    for (int i = 0; i < static_cast<int>(kBasicColors.size()); ++i) {
        const WindowRect r = at(SwatchRect(i));
        painter.FillRect(r, kBasicColors[static_cast<std::size_t>(i)]);
        // The selected swatch gets a black frame plus a second black ring 2 pixels outside it; the
        // others get the grey edge.
        painter.FrameRect(r, i == m_selected ? 0 : dialog::kEdge);
        if (i == m_selected) painter.FrameRect({r.x - 2, r.y - 2, r.width + 4, r.height + 4}, 0);
    }
    // The preview spans the grid's width and always shows m_color, which may be a default that
    // matches no swatch.
    const WindowRect preview = at({kMargin, kPreviewTop, kGridWidth, kPreviewHeight});
    painter.FillRect(preview, m_color);
    painter.FrameRect(preview, 0);
    const WindowFont font = DialogFont();
    // One flag drives both the highlight and the pressed look, so a button shows as hot only while
    // it is held down.
    PaintButton(painter, at(kOk), "OK", font, m_pressed == 0, m_pressed == 0);
    PaintButton(painter, at(kCancel), "Cancel", font, m_pressed == 1, m_pressed == 1);
}

void ColorDialog::Close(bool ok) {
    // The first Close wins; a later Enter, Escape or close request cannot change the result.
    if (m_finished) return;
    // Colours are masked to 24 bits and so are never negative, which lets -1 stand for a cancel.
    m_result = ok ? m_color : -1;
    m_finished = true;
}

void ColorDialog::Select(int index) {
    // Clamping does not wrap: Right on swatch 47 stays on 47, and Up from swatch 3 gives -5, which
    // becomes swatch 0.
    m_selected = std::clamp(index, 0, static_cast<int>(kBasicColors.size()) - 1);
    m_color = kBasicColors[static_cast<std::size_t>(m_selected)];
}

// Takes client coordinates; returns -1 in the gaps between swatches and outside the grid.
int ColorDialog::SwatchAt(int x, int y) const {
    for (int i = 0; i < static_cast<int>(kBasicColors.size()); ++i)
        if (Inside(SwatchRect(i), x, y)) return i;
    return -1;
}

void ColorDialog::Input(const InputEvent& event) {
    if (m_finished) return;
    const int x = event.x - kLeft, y = event.y - kTop;
    switch (event.kind) {
    case InputKind::KeyDown: {
        // With nothing selected, any arrow key selects swatch 0 first instead of moving.
        const int at = m_selected < 0 ? 0 : m_selected;
        if (event.code == kVkEnter) return Close(true);
        if (event.code == kVkEscape) return Close(false);
        if (event.code == kVkLeft) return Select(m_selected < 0 ? 0 : at - 1);
        if (event.code == kVkRight) return Select(m_selected < 0 ? 0 : at + 1);
        if (event.code == kVkUp) return Select(m_selected < 0 ? 0 : at - kColumns);
        if (event.code == kVkDown) return Select(m_selected < 0 ? 0 : at + kColumns);
        return;
    }
    case InputKind::MouseDown:
        // Only button code 1 is handled; other buttons are ignored.
        if (event.code != 1) return;
        // A click on a swatch selects it at once and presses no button.
        if (const int swatch = SwatchAt(x, y); swatch >= 0) return Select(swatch);
        // Remembers which button the press began on; the release below only acts when it ends over
        // that same button.
        m_pressed = Inside(kOk, x, y) ? 0 : Inside(kCancel, x, y) ? 1 : -1;
        return;
    case InputKind::MouseUp:
        if (event.code != 1) return;
        if (m_pressed == 0 && Inside(kOk, x, y)) Close(true);
        if (m_pressed == 1 && Inside(kCancel, x, y)) Close(false);
        // Cleared on every release, so dragging off a button and letting go does nothing.
        m_pressed = -1;
        return;
    default:
        return;
    }
}

} // namespace velto
