#pragma once
// Fonts: a pre-rendered glyph sheet with per-character metrics.

#include "data/Stream.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

struct RGlyph {
    int x = 0, y = 0; // the glyph's cell in the sheet
    int w = 0, h = 0; // cell size
    int advance = 0;  // pen movement after the glyph
    int offset = 0;   // horizontal shift of the cell
    bool operator==(const RGlyph&) const = default;
};

class CFont {
public:
    std::string fontName;
    int size = 12;
    bool bold = false;
    bool italic = false;
    int first = 32;
    int last = 128;
    std::array<RGlyph, 256> glyphs{};
    int sheetWidth = 0;
    int sheetHeight = 0;
    std::vector<std::uint8_t> sheet; // alpha per sheet pixel, rows from the top
    int texture = -1;                // run time
    int sprite = -1;                 // run time: the sprite whose frames are the glyphs, or -1

    // Resets every field, then reads the font record. False on a wrong version, sheet sizes
    // that are negative or too large, or a sheet block shorter than width x height bytes.
    // The character range is brought into 0..255 with first <= last, and every glyph cell is
    // clipped to the sheet.
    bool ReadFont(CStream& s);
    void WriteFont(CStream& s) const;
};

} // namespace velto
