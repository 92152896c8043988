/*
 * Fills a CFont's per-character glyph table, either from a system font rendered by the platform
 * rasterizer or from the frames of a sprite. Both builders first wipe the glyphs, the sheet and
 * the sprite link, so no cells from an earlier build survive, and both bring the character range
 * into 0..255 before using it.
 */
#include "graphics/FontBuild.h"

#include "data/Sprite.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <string>

namespace velto {

void ClampCharacterRange(int& first, int& last) {
    first = std::clamp(first, 0, 255);
    // Clamping last against the already clamped first keeps the range non-empty: first 300 and
    // last 10 become 255 and 255, and first -5 and last 40 become 0 and 40.
    last = std::clamp(last, first, 255);
}

bool BuildSystemFont(CFont& font, const std::array<char32_t, 256>& codePage, int maxSheetSide,
                     std::string& error) {
    ClampCharacterRange(font.first, font.last);
    // The reset comes before rasterizing, so when RasterizeFont fails the font is left with no
    // glyphs and no sheet.
    font.glyphs = {};
    font.sheetWidth = font.sheetHeight = 0;
    font.sheet.clear();
    font.sprite = -1;
    RFontRequest request;
    request.family = font.fontName;
    request.size = font.size;
    request.bold = font.bold;
    request.italic = font.italic;
    request.first = font.first;
    request.last = font.last;
    request.codePage = &codePage;
    request.maxSheetSide = maxSheetSide;
    RFontSheet sheet;
    if (!RasterizeFont(request, sheet, error)) return false;
    for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
        const RGlyphCell& g = sheet.glyphs[c];
        font.glyphs[c] = RGlyph{g.x, g.y, g.w, g.h, g.advance, g.offset};
    }
    font.sheetWidth = sheet.width;
    font.sheetHeight = sheet.height;
    font.sheet = std::move(sheet.alpha);
    return true;
}

void BuildSpriteFont(CFont& font, const CSprite& sprite, int spriteIndex, int first, bool proportional,
                     int sep) {
    font.glyphs = {};
    font.sheetWidth = font.sheetHeight = 0;
    font.sheet.clear();
    font.sprite = spriteIndex;
    // A separation beyond any picture size is a mistake of the game; keep the sums in range.
    sep = std::clamp(sep, -kMaxRuntimeSheetSide, kMaxRuntimeSheetSide);
    // A sprite without frames still makes a one-character font that draws nothing.
    int last =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{first} + std::max(sprite.Count(), 1) - 1, 255));
    // The 64-bit sum above cannot overflow for any first: first 32 with 3 frames gives last 34,
    // and with no frames last equals first.
    ClampCharacterRange(first, last);
    font.first = first;
    font.last = last;
    for (int c = first; c <= last; ++c) {
        RGlyph& g = font.glyphs[static_cast<std::size_t>(c)];
        g.w = sprite.Width();
        g.h = sprite.Height();
        g.advance = sprite.Width() + sep;
        const std::size_t frame = static_cast<std::size_t>(c - first);
        if (!proportional || frame >= sprite.images.size()) continue;
        const TBox box = AutomaticBox(sprite.images[frame], 0);
        // A box whose right edge is below its left edge means the frame has no visible pixel, so
        // the glyph keeps the sprite-wide advance.
        if (box.right < box.left) continue;
        // The box's right edge lies after its last visible column.
        g.offset = -box.left;
        // For example, visible columns 2 to 9 with sep 1 give an offset of -2 and an advance of 9.
        g.advance = box.right + 1 - box.left + sep;
    }
}

} // namespace velto
