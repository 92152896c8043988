#pragma once
// A painter that measures every character as 10 pixels wide and a line as twice the font's
// point size high, and records what is drawn, so window layouts can be checked exactly.

#include "shell/windows/ModalWindow.h"

#include <string>
#include <vector>

namespace velto::test {

class RecordingPainter final : public WindowPainter {
public:
    struct Text {
        int x, y;
        WindowFont font;
        std::string text;
    };

    void FillRect(const WindowRect& r, std::int32_t color, double) override { fills.push_back({r, color}); }
    void FrameRect(const WindowRect&, std::int32_t) override {}
    TextExtent MeasureText(const WindowFont& font, std::string_view text) override {
        return {static_cast<int>(text.size()) * 10, font.size * 2};
    }
    void DrawText(int x, int y, const WindowFont& font, std::string_view text) override {
        texts.push_back({x, y, font, std::string(text)});
    }
    void DrawPicture(const TBitmap32&, const WindowRect& r) override { pictures.push_back(r); }

    // The first text drawn that equals text, or null.
    const Text* Find(std::string_view text) const {
        for (const Text& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    struct Fill {
        WindowRect rect;
        std::int32_t color;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<WindowRect> pictures;
};

} // namespace velto::test
