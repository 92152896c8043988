/*
 * Shared drawing helpers for the runner's modal windows: a fixed dialog font, a framed window with
 * a title bar, centred captions and push buttons, and text cut to a width. They also include
 * TextList, a scrolling list with at most one selection. Everything draws through WindowPainter
 * with the colours of the dialog namespace. TextList's methods share one geometry: the first row
 * starts 2 pixels inside the field, and the field's height minus 4 is divided into rows.
 */
#include "shell/windows/DialogParts.h"

#include <algorithm>

namespace velto {

WindowFont DialogFont() {
    WindowFont font;
    font.name = "Arial";
    font.size = 9;
    return font;
}

void PaintFrame(WindowPainter& painter, int w, int h, std::string_view caption) {
    using namespace dialog;
    // The whole window is the client plus the borders and title: a 240 x 259 client gives 244 x
    // 283.
    const WindowRect whole{0, 0, w + 2 * kBorder, h + 2 * kBorder + kTitleHeight};
    painter.FillRect(whole, kTitle);
    painter.FrameRect(whole, kEdge);
    WindowFont title = DialogFont();
    title.bold = true;
    const TextExtent size = painter.MeasureText(title, caption);
    // The title is centred vertically in the bar and cut to w - 12, leaving 6 pixels at each side.
    painter.DrawText(kBorder + 6, kBorder + (kTitleHeight - size.height) / 2, title,
                     FitText(painter, title, caption, w - 12));
    painter.FillRect({kBorder, kBorder + kTitleHeight, w, h}, kFace);
}

void PaintCaption(WindowPainter& painter, const WindowRect& r, std::string_view caption,
                  const WindowFont& font, int underline) {
    const TextExtent size = painter.MeasureText(font, caption);
    // A caption wider than r gives a negative offset and spills equally over both sides.
    const int x = r.x + (r.width - size.width) / 2, y = r.y + (r.height - size.height) / 2;
    painter.DrawText(x, y, font, caption);
    // An underline index of -1, or one past the caption's end, draws no underline.
    if (underline < 0 || static_cast<std::size_t>(underline) >= caption.size()) return;
    const int before =
        painter.MeasureText(font, caption.substr(0, static_cast<std::size_t>(underline))).width;
    const int width = painter.MeasureText(font, caption.substr(static_cast<std::size_t>(underline), 1)).width;
    // A one-pixel line, 2 pixels above the bottom of the text, as wide as the underlined character
    // and in the text's colour.
    painter.FillRect({x + before, y + size.height - 2, width, 1}, font.color);
}

void PaintButton(WindowPainter& painter, const WindowRect& r, std::string_view caption,
                 const WindowFont& font, bool hot, bool pressed, int underline) {
    using namespace dialog;
    painter.FillRect(r, pressed ? kPressedFace : kButtonFace);
    painter.FrameRect(r, hot ? kHotEdge : kButtonEdge);
    PaintCaption(painter, r, caption, font, underline);
}

std::string_view FitText(WindowPainter& painter, const WindowFont& font, std::string_view text, int width) {
    // Text that fits is returned whole without searching.
    if (painter.MeasureText(font, text).width <= width) return text;
    // Binary search on the length: widths grow with it.
    std::size_t lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounding the midpoint up lets lo = mid always move forward. For 10 bytes of which 6 fit,
        // the midpoints are 5, 8, 6 and 7, and the search ends at 6.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (painter.MeasureText(font, text.substr(0, mid)).width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.substr(0, lo);
}

int TextList::VisibleRows(int height, int rowHeight) const {
    // At least one row; 196 pixels at 16 per row give 12.
    return rowHeight > 0 ? std::max(height / rowHeight, 1) : 1;
}

void TextList::Reveal(int rows) {
    const int count = static_cast<int>(items.size());
    // An empty list always ends with no selection; otherwise the selection is clamped into range.
    selected = count == 0 ? -1 : std::clamp(selected, -1, count - 1);
    if (selected >= 0) {
        // Scrolls as little as needed: with 12 rows, top 0 and selection 20, top becomes 9 so that
        // row 20 is the last visible one.
        if (selected < top) top = selected;
        if (selected >= top + rows) top = selected - rows + 1;
    }
    // Keeps the list from scrolling past its end: with 30 items and 12 rows, top is at most 18.
    top = std::clamp(top, 0, std::max(count - rows, 0));
}

void TextList::Scroll(int delta, int rows) {
    top += delta;
    top = std::clamp(top, 0, std::max(static_cast<int>(items.size()) - rows, 0));
}

int TextList::ItemAt(const WindowRect& field, int rowHeight, int x, int y) const {
    if (!Inside(field, x, y) || rowHeight <= 0) return -1;
    // Subtracts the 2-pixel padding that Paint leaves above the first row.
    const int index = top + (y - field.y - 2) / rowHeight;
    return index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
}

void TextList::Paint(WindowPainter& painter, const WindowRect& field, const WindowFont& font,
                     int rowHeight) const {
    using namespace dialog;
    painter.FillRect(field, kField);
    painter.FrameRect(field, kEdge);
    const int rows = VisibleRows(field.height - 4, rowHeight);
    for (int row = 0; row < rows; ++row) {
        const int index = top + row;
        // Stops at the end of the items, leaving the rest of the field blank.
        if (index < 0 || index >= static_cast<int>(items.size())) break;
        const int y = field.y + 2 + row * rowHeight;
        WindowFont f = font;
        if (index == selected) {
            // The selected row is drawn as a band across the field, inside its frame, with its
            // text in the selected colour.
            painter.FillRect({field.x + 1, y, field.width - 2, rowHeight}, kSelection);
            f.color = kSelectedText;
        }
        painter.DrawText(field.x + 4, y, f,
                         FitText(painter, f, items[static_cast<std::size_t>(index)], field.width - 8));
    }
}

} // namespace velto
