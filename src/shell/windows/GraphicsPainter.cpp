/*
 * Implements WindowPainter by turning window-relative rectangles, text and pictures into calls on
 * the drawing library, each shifted by the origin SetOrigin set. Fonts are built on first request
 * into glyph sheets, and pictures into textures. Both are cached in maps for the painter's life,
 * and the destructor frees them all.
 */
#include "shell/windows/GraphicsPainter.h"

#include "graphics/Color.h"
#include "graphics/Drawing.h"
#include "graphics/FontBuild.h"
#include "graphics/Renderer.h"
#include "graphics/TextLayout.h"
#include "graphics/TextureTable.h"

#include <algorithm>

namespace velto {
namespace {

// Window fonts beyond this many points would only take long to render and cover the screen.
constexpr int kMaxFontSize = 200;
// Window fonts hold every character of the code page.
constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 255;

} // namespace

GraphicsPainter::~GraphicsPainter() {
    // The batch may still draw with these textures.
    m_renderer.Flush();
    for (auto& [key, font] : m_fonts) m_textures.Free(font->texture);
    for (auto& [key, picture] : m_pictures) m_textures.Free(picture.texture);
}

void GraphicsPainter::FillRect(const WindowRect& r, std::int32_t color, double alpha) {
    if (r.width <= 0 || r.height <= 0) return;
    const std::uint32_t c = DeviceColor(color, std::clamp(alpha, 0.0, 1.0));
    // Corners are inclusive, hence the - 1: a 1 x 1 rectangle at (0, 0) maps to the single point
    // (m_x, m_y).
    m_draw.Rectangle(m_x + r.x, m_y + r.y, m_x + r.x + r.width - 1, m_y + r.y + r.height - 1, {c, c, c, c},
                     false);
}

void GraphicsPainter::FrameRect(const WindowRect& r, std::int32_t color) {
    if (r.width <= 0 || r.height <= 0) return;
    const std::uint32_t c = DeviceColor(color, 1);
    m_draw.Rectangle(m_x + r.x, m_y + r.y, m_x + r.x + r.width - 1, m_y + r.y + r.height - 1, {c, c, c, c},
                     true);
}

const CFont& GraphicsPainter::Font(const WindowFont& font) {
    const int size = std::clamp(font.size, 1, kMaxFontSize);
    // Colour and underline are not in the key, so one glyph sheet serves every colour; a font
    // whose build failed is cached as well and is not built again.
    const FontKey key{font.name, size, font.bold, font.italic};
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return *it->second;
    auto made = std::make_unique<CFont>();
    made->fontName = font.name;
    made->size = size;
    made->bold = font.bold;
    made->italic = font.italic;
    made->first = kFirstCharacter;
    made->last = kLastCharacter;
    std::string error;
    // A face that cannot be had leaves a font without glyphs: its text takes no room.
    if (BuildSystemFont(*made, m_codePage, kMaxRuntimeSheetSide, error) && !made->sheet.empty())
        made->texture = m_textures.FromAlpha(made->sheetWidth, made->sheetHeight, made->sheet);
    return *m_fonts.emplace(key, std::move(made)).first->second;
}

TextExtent GraphicsPainter::MeasureText(const WindowFont& font, std::string_view text) {
    const CFont& f = Font(font);
    const std::int64_t width = TextWidth(f, text);
    // The width is clamped to 0..2^24 before narrowing to int; the height is the font's line
    // distance.
    return {static_cast<int>(std::clamp<std::int64_t>(width, 0, 1 << 24)), LineDistance(f, -1)};
}

void GraphicsPainter::DrawText(int x, int y, const WindowFont& font, std::string_view text) {
    const CFont& f = Font(font);
    // A font left without a texture draws nothing.
    if (!m_textures.Exists(f.texture)) return;
    const std::uint32_t c = DeviceColor(font.color, 1);
    const std::array<std::uint32_t, 4> colors{c, c, c, c};
    const RImage sheet{f.texture, f.sheetWidth, f.sheetHeight, 0, 0};
    std::int64_t pen = 0;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code >= f.first && code <= f.last) {
            const RGlyph& g = f.glyphs[code];
            if (g.w > 0 && g.h > 0)
                m_draw.ImagePart(sheet, g.x, g.y, g.w, g.h, static_cast<double>(m_x + x + pen + g.offset),
                                 m_y + y, 1, 1, 0, colors);
        }
        // Every character advances the pen, including codes outside the font's range and glyphs
        // with no image.
        pen += CharAdvance(f, code);
    }
    // The underline spans the total advance and lies 2 pixels above one line distance below y.
    if (font.underline && pen > 0) {
        const int line = m_y + y + LineDistance(f, -1) - 2;
        m_draw.Line(m_x + x, line, static_cast<double>(m_x + x + pen), line, c, c);
    }
}

void GraphicsPainter::DrawPicture(const TBitmap32& picture, const WindowRect& r) {
    if (picture.Empty() || r.width <= 0 || r.height <= 0) return;
    // Pictures are keyed by object address. When the texture is replaced, the batch is flushed
    // first so no queued draw still uses the freed texture.
    Picture& kept = m_pictures[&picture];
    // The same object with other pixels gets a new texture.
    if (kept.texture < 0 || kept.width != picture.width || kept.height != picture.height ||
        kept.pixels != picture.pixels.data()) {
        m_renderer.Flush();
        m_textures.Free(kept.texture);
        kept = {m_textures.FromImage(picture), picture.width, picture.height, picture.pixels.data()};
    }
    // A failed texture stays -1 in the cache, so this call draws nothing and the next one tries
    // again.
    if (kept.texture < 0) return;
    const RImage image{kept.texture, picture.width, picture.height, 0, 0};
    m_draw.ImageStretched(image, m_x + r.x, m_y + r.y, r.width, r.height, kOpaqueWhite);
}

} // namespace velto
