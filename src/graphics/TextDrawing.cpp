/*
 * TextDrawing keeps the text state and draws text. CurrentFont returns the selected game font or a
 * default font that is built on first use. Draw has PlaceText compute each glyph's position and
 * gradient fractions, then hands each glyph to DrawGlyph, which draws it either from the font's
 * glyph-sheet texture or from a sprite frame. The texture methods keep the fonts' sheet textures
 * in step with the TextureTable: they make them, upload the sheets again under the same ids, or
 * drop the ids.
 */
#include "graphics/TextDrawing.h"

#include "data/GameData.h"
#include "graphics/Color.h"
#include "graphics/FontBuild.h"
#include "graphics/TextLayout.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {

TextDrawing::TextDrawing(CGameData& game, Drawing& draw, TextureTable& textures)
    : codePage(Windows1252()), m_game(game), m_draw(draw), m_textures(textures) {}

void TextDrawing::SetFont(int index) {
    // A missing index stores -1, which makes CurrentFont use the default font.
    m_font = m_game.fonts.Exists(index) ? index : -1;
}

void TextDrawing::SetHalign(int align) {
    m_halign = align == kAlignCenter || align == kAlignRight ? align : kAlignLeft;
}

void TextDrawing::SetValign(int align) {
    m_valign = align == kAlignMiddle || align == kAlignBottom ? align : kAlignTop;
}

const CFont& TextDrawing::CurrentFont() {
    if (const CFont* font = m_game.fonts.Get(m_font)) return *font;
    // The default is built only on the first call, marked as made before building.
    if (!m_defaultMade) {
        m_defaultMade = true;
        m_default.fontName = "Arial";
        m_default.size = 12;
        m_default.first = 32;
        m_default.last = 127;
        std::string error;
        // The system font's codes 32..127 are mapped through codePage, and the sheet side is
        // limited to kMaxRuntimeSheetSide.
        BuildSystemFont(m_default, codePage, kMaxRuntimeSheetSide, error);
        PrepareTexture(m_default);
    }
    return m_default;
}

void TextDrawing::Draw(double x, double y, std::string_view text, const RTextBlock& block,
                       const RTextColors* colors) {
    const CFont& font = CurrentFont();
    // A sheet font without a live texture draws nothing.
    if (font.sprite < 0 && !m_textures.Exists(font.texture)) return;
    const std::uint32_t plain = m_draw.DeviceDrawColor();
    // Without colours, every corner takes the drawing colour.
    std::array<std::uint32_t, 4> corner{plain, plain, plain, plain};
    PlaceText(font, x, y, text, block, m_halign, m_valign, [&](const RPlacedGlyph& glyph) {
        if (colors) {
            const auto& k = colors->colors;
            const double alpha = colors->alpha;
            // Top corners mix c1 toward c2, bottom corners c4 toward c3, at the glyph's start and
            // end fractions along its line.
            corner = {DeviceColor(MergeColor(k[0], k[1], glyph.from), alpha),
                      DeviceColor(MergeColor(k[0], k[1], glyph.to), alpha),
                      DeviceColor(MergeColor(k[3], k[2], glyph.to), alpha),
                      DeviceColor(MergeColor(k[3], k[2], glyph.from), alpha)};
        }
        DrawGlyph(font, glyph.c, glyph.x, glyph.y, block, corner);
    });
}

void TextDrawing::DrawGlyph(const CFont& font, unsigned char c, double x, double y, const RTextBlock& block,
                            const std::array<std::uint32_t, 4>& colors) {
    // An untransformed block draws at scale 1 and angle 0.
    const double xscale = block.transformed ? block.xscale : 1, yscale = block.transformed ? block.yscale : 1;
    const double angle = block.transformed ? block.angle : 0;
    if (font.sprite < 0) {
        const RGlyph& g = font.glyphs[c];
        // Glyphs of no size are skipped.
        if (g.w <= 0 || g.h <= 0) return;
        const RImage sheet{font.texture, font.sheetWidth, font.sheetHeight, 0, 0};
        m_draw.ImagePart(sheet, g.x, g.y, g.w, g.h, x, y, xscale, yscale, angle, colors);
        return;
    }
    const CSprite* sprite = m_game.sprites.Get(font.sprite);
    // A character below font.first gives a negative value that wraps to a huge size_t, which the
    // bounds check below rejects.
    const auto frame = static_cast<std::size_t>(c - font.first);
    if (!sprite || frame >= sprite->images.size() || frame >= sprite->textures.size()) return;
    const TBitmap32& image = sprite->images[frame];
    // The frame's origin lands on the glyph position: move back by the scaled origin, turned
    // with the text.
    const double a = angle * std::numbers::pi / 180;
    const double ox = sprite->xOrigin * xscale, oy = sprite->yOrigin * yscale;
    // At angle 0 with origin (4, 6) and scale 1, the frame lands at (x - 4, y - 6).
    const double px = x - ox * std::cos(a) - oy * std::sin(a), py = y + ox * std::sin(a) - oy * std::cos(a);
    const RImage picture{sprite->textures[frame], image.width, image.height, 0, 0};
    m_draw.ImagePart(picture, 0, 0, image.width, image.height, px, py, xscale, yscale, angle, colors);
}

void TextDrawing::PrepareTexture(CFont& font) {
    // The old texture is freed before a new one is made.
    m_textures.Free(font.texture);
    font.texture = -1;
    // Sprite fonts and fonts with an empty sheet end with texture -1.
    if (font.sprite >= 0 || font.sheet.empty()) return;
    font.texture = m_textures.FromAlpha(font.sheetWidth, font.sheetHeight, font.sheet);
}

void TextDrawing::PrepareAllTextures() {
    for (int i = 0; i < m_game.fonts.Count(); ++i)
        if (CFont* font = m_game.fonts.Get(i)) PrepareTexture(*font);
    if (m_defaultMade) PrepareTexture(m_default);
}

void TextDrawing::RestoreTextures() {
    // Only fonts holding a texture id are uploaded.
    auto restore = [this](const CFont& font) {
        if (font.texture >= 0) m_textures.UploadAlpha(font.texture, font.sheet);
    };
    for (int i = 0; i < m_game.fonts.Count(); ++i)
        if (const CFont* font = m_game.fonts.Get(i)) restore(*font);
    if (m_defaultMade) restore(m_default);
}

void TextDrawing::ForgetTextures() {
    for (int i = 0; i < m_game.fonts.Count(); ++i)
        if (CFont* font = m_game.fonts.Get(i)) font->texture = -1;
    // m_defaultMade stays set, so the default font is still covered by the next prepare or
    // restore.
    m_default.texture = -1;
}

} // namespace velto
