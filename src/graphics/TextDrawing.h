#pragma once
// Text drawing: the text state (current font, alignment), the default font, the fonts'
// textures, and drawing a laid-out block glyph by glyph through the drawing library.

#include "data/Font.h"
#include "graphics/Drawing.h"
#include "graphics/TextLayout.h"
#include "graphics/TextureTable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velto {

class CGameData;

// The colours of a gradient along each line: c1 top-left, c2 top-right, c3 bottom-right,
// c4 bottom-left, with one alpha.
struct RTextColors {
    std::array<std::int32_t, 4> colors{};
    double alpha = 1;
};

class TextDrawing {
public:
    TextDrawing(CGameData& game, Drawing& draw, TextureTable& textures);

    // ---- state ----
    // A font that does not exist selects the default font (-1).
    void SetFont(int index);
    int FontIndex() const { return m_font; }
    // Values other than the three alignments store left (top).
    void SetHalign(int align);
    void SetValign(int align);
    int Halign() const { return m_halign; }
    int Valign() const { return m_valign; }

    // The font text is laid out in: the current game font, or the default font ("Arial",
    // 12 points, characters 32..127), which is made on first use.
    const CFont& CurrentFont();

    // ---- drawing ----
    // Lays out text and draws it at (x, y) in the drawing colour and alpha, or in the
    // gradient when colors is given. A font without a texture lays out and draws nothing.
    void Draw(double x, double y, std::string_view text, const RTextBlock& block, const RTextColors* colors);

    // ---- textures ----
    // Makes (again) the texture of a font with a glyph sheet; a sprite font has none.
    void PrepareTexture(CFont& font);
    // Makes the textures of the game's fonts and of the default font.
    void PrepareAllTextures();
    // Forgets every font texture id (after the table was freed with the device).
    void ForgetTextures();
    // Uploads the glyph sheets again into the fonts' textures, which the table made anew
    // under the same ids on a new device.
    void RestoreTextures();

    // Unicode character of each 8-bit character code of the game's text; used when a system
    // font is rendered.
    std::array<char32_t, 256> codePage;

private:
    void DrawGlyph(const CFont& font, unsigned char c, double x, double y, const RTextBlock& block,
                   const std::array<std::uint32_t, 4>& colors);

    CGameData& m_game;
    Drawing& m_draw;
    TextureTable& m_textures;
    int m_font = -1;
    int m_halign = kAlignLeft;
    int m_valign = kAlignTop;
    CFont m_default;
    bool m_defaultMade = false;
};

} // namespace velto
