#pragma once
// WindowPainter over the game's drawing library: rectangles as shapes, system-font text from
// glyph sheets made on first use, pictures as textures. Everything it makes is kept until it
// goes, which is when its window closes.

#include "shell/windows/ModalWindow.h"

#include "data/Font.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace velto {

class Drawing;
class Renderer;
class TextureTable;

class GraphicsPainter final : public WindowPainter {
public:
    GraphicsPainter(Renderer& renderer, Drawing& draw, TextureTable& textures,
                    const std::array<char32_t, 256>& codePage)
        : m_renderer(renderer), m_draw(draw), m_textures(textures), m_codePage(codePage) {}
    ~GraphicsPainter() override;
    GraphicsPainter(const GraphicsPainter&) = delete;
    GraphicsPainter& operator=(const GraphicsPainter&) = delete;

    // Where the window's client area lies in the buffer: every coordinate is moved by it.
    void SetOrigin(int x, int y) {
        m_x = x;
        m_y = y;
    }

    void FillRect(const WindowRect& r, std::int32_t color, double alpha = 1) override;
    void FrameRect(const WindowRect& r, std::int32_t color) override;
    TextExtent MeasureText(const WindowFont& font, std::string_view text) override;
    void DrawText(int x, int y, const WindowFont& font, std::string_view text) override;
    void DrawPicture(const TBitmap32& picture, const WindowRect& r) override;

private:
    using FontKey = std::tuple<std::string, int, bool, bool>;
    const CFont& Font(const WindowFont& font);

    struct Picture {
        int texture = -1;
        int width = 0, height = 0;
        const std::uint8_t* pixels = nullptr;
    };

    Renderer& m_renderer;
    Drawing& m_draw;
    TextureTable& m_textures;
    const std::array<char32_t, 256>& m_codePage;
    int m_x = 0, m_y = 0;
    std::map<FontKey, std::unique_ptr<CFont>> m_fonts;
    std::map<const TBitmap32*, Picture> m_pictures;
};

} // namespace velto
