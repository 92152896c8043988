#pragma once
// The colour dialog of get_color: a grid of the basic colours and the colour picked, with OK
// and Cancel. Enter takes the colour shown, which starts as the default.

#include "shell/windows/ModalWindow.h"

#include <array>
#include <cstdint>

namespace velto {

class ColorDialog final : public ModalWindow {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 6;
    static const std::array<std::int32_t, kColumns * kRows> kBasicColors;

    explicit ColorDialog(std::int32_t defaultColor);

    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { Close(false); }
    bool Finished() const override { return m_finished; }

    // The colour chosen, or -1 when the dialog was cancelled.
    std::int32_t Result() const { return m_result; }

private:
    void Close(bool ok);
    void Select(int index);
    int SwatchAt(int x, int y) const;

    std::int32_t m_color;
    int m_selected = -1;
    int m_pressed = -1; // 0 OK, 1 Cancel
    std::int32_t m_result = -1;
    bool m_finished = false;
};

} // namespace velto
