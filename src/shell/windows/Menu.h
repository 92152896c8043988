#pragma once
// The pop-up menu of show_menu and show_menu_pos: items separated by vertical bars, a lone
// minus sign a separator line; the answer counts the items that are not separators from 0.

#include "shell/windows/ModalWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct MenuItem {
    std::string text; // as shown
    char accelerator = 0;
    bool separator = false;
};

std::vector<MenuItem> ParseMenuItems(std::string_view items);

class PopupMenu final : public ModalWindow {
public:
    // (x, y): the menu's top-left corner in the game window's picture; it is moved to fit.
    PopupMenu(std::string_view items, int defaultAnswer, int x, int y);

    void Prepare(WindowPainter& painter) override;
    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { m_finished = true; }
    bool Finished() const override { return m_finished; }

    // The chosen item's number over the items that are not separators, or the default.
    int Result() const { return m_result; }
    const std::vector<MenuItem>& Items() const { return m_items; }
    // Each item's top within the menu (after Prepare).
    const std::vector<int>& ItemTops() const { return m_tops; }

private:
    int ItemAt(int y) const;
    void Move(int step);
    void Choose(int index);

    std::vector<MenuItem> m_items;
    std::vector<int> m_tops; // each item's top within the menu
    int m_result;
    int m_x, m_y;
    int m_width = 0, m_height = 0, m_rowHeight = 0;
    int m_highlight = -1;
    // A release chooses only after a press inside: the click that opened the menu ends outside it.
    bool m_armed = false;
    bool m_finished = false;
};

} // namespace velto
