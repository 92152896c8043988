/*
 * Parses a bar-separated item string into menu items and runs them as a pop-up modal window.
 * Prepare measures the rows with the dialog font and stores each item's top and the menu's size;
 * Placement, Paint and ItemAt read those values, so Prepare must run first. Keys and the mouse
 * move a highlight that skips separators. Enter, an accelerator, or a press then release inside
 * the menu chooses an item, and Choose turns its index into a count of the non-separator items
 * before it. Escape, a press outside and a close request finish with the result still at the
 * default answer.
 */
#include "shell/windows/Menu.h"

#include "shell/windows/DialogParts.h"
#include "shell/windows/MessageBoxText.h"

#include <algorithm>

namespace velto {
namespace {

constexpr int kRowPadding = 6;
constexpr int kSeparatorHeight = 8;
constexpr int kTextIndent = 20;
constexpr int kFrame = 2;

} // namespace

// Every bar starts a new item, so "a||b" has an empty middle item and an empty string gives one
// empty item; only an item of exactly "-" is a separator.
std::vector<MenuItem> ParseMenuItems(std::string_view items) {
    std::vector<MenuItem> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = items.find('|', start);
        const std::string_view item = items.substr(start, bar == std::string_view::npos ? bar : bar - start);
        MenuItem m;
        if (item == "-") {
            m.separator = true;
        } else {
            const ButtonCaption caption = ParseCaption(item);
            m.text = caption.text;
            m.accelerator = caption.accelerator;
        }
        out.push_back(std::move(m));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

PopupMenu::PopupMenu(std::string_view items, int defaultAnswer, int x, int y)
    : m_items(ParseMenuItems(items)), m_result(defaultAnswer), m_x(x), m_y(y) {}

// Example: with text 14 high, rows are 20, and "A|-|B" gets tops 2, 22 and 30 and a height of 52,
// since a separator takes 8 and the frame adds 2 above and below.
void PopupMenu::Prepare(WindowPainter& painter) {
    const WindowFont font = DialogFont();
    m_rowHeight = painter.MeasureText(font, " ").height + kRowPadding;
    int widest = 0;
    int y = kFrame;
    m_tops.clear();
    for (const MenuItem& item : m_items) {
        m_tops.push_back(y);
        y += item.separator ? kSeparatorHeight : m_rowHeight;
        if (!item.separator) widest = std::max(widest, painter.MeasureText(font, item.text).width);
    }
    m_width = widest + 2 * kTextIndent + 2 * kFrame;
    m_height = y + kFrame;
}

WindowRect PopupMenu::Placement(int clientWidth, int clientHeight) {
    // A menu larger than the client area clamps to 0 on that axis; otherwise it slides back to
    // fit, so x 600 in a client 640 wide with a menu 100 wide becomes 540.
    const int x = std::clamp(m_x, 0, std::max(clientWidth - m_width, 0));
    const int y = std::clamp(m_y, 0, std::max(clientHeight - m_height, 0));
    return {x, y, m_width, m_height};
}

void PopupMenu::Paint(WindowPainter& painter) {
    using namespace dialog;
    const WindowRect whole{0, 0, m_width, m_height};
    painter.FillRect(whole, kFace);
    painter.FrameRect(whole, kEdge);
    const WindowFont font = DialogFont();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const MenuItem& item = m_items[i];
        const int top = m_tops[i];
        if (item.separator) {
            painter.FillRect({kFrame + 2, top + kSeparatorHeight / 2, m_width - 2 * kFrame - 4, 1}, kEdge);
            continue;
        }
        WindowFont f = font;
        if (static_cast<int>(i) == m_highlight) {
            painter.FillRect({kFrame, top, m_width - 2 * kFrame, m_rowHeight}, kSelection);
            f.color = kSelectedText;
        }
        painter.DrawText(kFrame + kTextIndent, top + kRowPadding / 2, f, item.text);
    }
}

// Separators and points below the last row give -1, so hovering over a separator clears the
// highlight and releasing over one chooses nothing.
int PopupMenu::ItemAt(int y) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const int height = m_items[i].separator ? kSeparatorHeight : m_rowHeight;
        if (y >= m_tops[i] && y < m_tops[i] + height) return m_items[i].separator ? -1 : static_cast<int>(i);
    }
    return -1;
}

// Wraps around and skips separators; with nothing highlighted, down starts at the first item and
// up at the last. The bound on tries leaves the highlight unchanged when every item is a
// separator.
void PopupMenu::Move(int step) {
    const int count = static_cast<int>(m_items.size());
    int i = m_highlight;
    for (int tries = 0; tries < count; ++tries) {
        i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
        if (!m_items[static_cast<std::size_t>(i)].separator) {
            m_highlight = i;
            return;
        }
    }
}

// Example: in "A|-|B" index 2 gives 1. An out-of-range or separator index leaves the menu open.
void PopupMenu::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()) ||
        m_items[static_cast<std::size_t>(index)].separator)
        return;
    int number = 0;
    for (int i = 0; i < index; ++i)
        if (!m_items[static_cast<std::size_t>(i)].separator) ++number;
    m_result = number;
    m_finished = true;
}

void PopupMenu::Input(const InputEvent& event) {
    if (m_finished) return;
    switch (event.kind) {
    case InputKind::KeyDown:
        if (event.code == kVkEscape) m_finished = true;
        if (event.code == kVkUp) Move(-1);
        if (event.code == kVkDown) Move(1);
        if (event.code == kVkEnter) {
            // Enter without a highlighted item closes the menu without a choice.
            if (m_highlight >= 0)
                Choose(m_highlight);
            else
                m_finished = true;
        }
        return;
    case InputKind::Character:
        // Only printable ASCII picks by accelerator, and the first matching item wins.
        if (event.code < 32 || event.code > 126) return;
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].separator &&
                MatchesAccelerator(m_items[i].accelerator, static_cast<char>(event.code)))
                return Choose(static_cast<int>(i));
        return;
    case InputKind::MouseMove:
        m_highlight = event.x >= 0 && event.x < m_width ? ItemAt(event.y) : -1;
        return;
    case InputKind::MouseDown:
        // A press outside the menu closes it without a choice.
        if (event.x < 0 || event.y < 0 || event.x >= m_width || event.y >= m_height)
            m_finished = true;
        else
            m_armed = true;
        return;
    case InputKind::MouseUp:
        if (m_armed && event.x >= 0 && event.x < m_width) Choose(ItemAt(event.y));
        return;
    default:
        return;
    }
}

} // namespace velto
