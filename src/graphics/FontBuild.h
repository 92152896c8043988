#pragma once
// Making a font's glyphs at run time: from a system font (rendered into a glyph sheet) or
// from the frames of a sprite, one frame per character.

#include "data/Font.h"

#include <array>
#include <string>

namespace velto {

class CSprite;

// Brings a character range into 0..255 with last >= first.
void ClampCharacterRange(int& first, int& last);

// Fonts made while the game runs get a smaller sheet than stored ones may have: a sheet
// becomes a texture of four bytes per pixel, and 4096 x 4096 already holds the printable
// characters at a few hundred points.
inline constexpr int kMaxRuntimeSheetSide = 4096;

// Renders font's system font (fontName, size, bold, italic, first..last) into its glyph
// sheet, with the 8-bit characters mapped through codePage. When no face can be had or the
// sheet would be larger than maxSheetSide, the font keeps no glyphs (text in it takes no
// room and draws nothing) and error tells why. The texture is not made here.
bool BuildSystemFont(CFont& font, const std::array<char32_t, 256>& codePage, int maxSheetSide,
                     std::string& error);

// Makes font draw the frames of sprite spriteIndex: characters first .. first + frames - 1
// (at most 255), each a sprite-high cell. A proportional font gives every character the
// width of its frame's visible columns (alpha above 0) plus sep and shifts it left so that
// the first visible column starts at the pen; otherwise every character advances by the
// sprite width plus sep. A frame without visible pixels counts as sprite-wide.
void BuildSpriteFont(CFont& font, const CSprite& sprite, int spriteIndex, int first, bool proportional,
                     int sep);

} // namespace velto
