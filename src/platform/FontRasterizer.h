#pragma once
// Renders a system font into a glyph sheet: one alpha byte per sheet pixel and, for every
// character code, the cell that holds its glyph with the pen movement and horizontal shift.
// Fonts are named by family as a game names them ("Arial"); the desktop's font matching
// picks the installed face that stands in for that family (Liberation Sans for Arial).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

struct RGlyphCell {
    int x = 0, y = 0; // top-left of the glyph's cell in the sheet
    int w = 0, h = 0; // cell size
    int advance = 0;  // pen movement after the glyph
    int offset = 0;   // horizontal shift of the cell relative to the pen (may be negative)
};

struct RFontRequest {
    std::string family;
    int size = 12; // points, at 96 pixels per inch
    bool bold = false;
    bool italic = false;
    int first = 32; // character range, 0..255 with first <= last
    int last = 128;
    // Unicode character of each 8-bit character code; nullptr selects Windows-1252.
    const std::array<char32_t, 256>* codePage = nullptr;
    // Largest width or height of the sheet (at most the stored picture limit).
    int maxSheetSide = 16384;
};

struct RFontSheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;      // width * height bytes, rows from the top
    std::array<RGlyphCell, 256> glyphs{}; // zero outside first..last
    std::string faceFile;                 // the font file that was used
};

// Renders the characters first..last of the font into a sheet. False, with a message in
// error, when the request is out of range, no face can be found or the sheet would be too
// large.
bool RasterizeFont(const RFontRequest& request, RFontSheet& sheet, std::string& error);

// The Unicode characters of the Windows-1252 code page (undefined codes map to themselves).
const std::array<char32_t, 256>& Windows1252();

} // namespace velto
