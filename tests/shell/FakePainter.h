#pragma once
// A painter that draws nothing and measures every character 8 pixels wide and every line 16
// pixels high, so window layouts can be checked by arithmetic.

#include "shell/windows/ModalWindow.h"

#include <string>
#include <vector>

namespace velto::test {

class FakePainter final : public WindowPainter {
public:
    std::vector<std::string> texts; // every text drawn, in order

    void FillRect(const WindowRect&, std::int32_t, double) override {}
    void FrameRect(const WindowRect&, std::int32_t) override {}
    TextExtent MeasureText(const WindowFont&, std::string_view text) override {
        return {static_cast<int>(text.size()) * 8, 16};
    }
    void DrawText(int, int, const WindowFont&, std::string_view text) override { texts.emplace_back(text); }
    void DrawPicture(const TBitmap32&, const WindowRect&) override {}
};

inline InputEvent Key(std::int32_t vk, InputKind kind = InputKind::KeyDown) {
    return InputEvent{kind, vk, 0, 0, 0};
}
inline InputEvent Typed(std::int32_t c) {
    return InputEvent{InputKind::Character, c, 0, 0, 0};
}
inline InputEvent Mouse(InputKind kind, int x, int y, std::int32_t button = 1) {
    return InputEvent{kind, button, 0, x, y};
}

} // namespace velto::test
