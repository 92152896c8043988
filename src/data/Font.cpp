#include "data/Font.h"

#include "common/Limits.h"

#include <algorithm>
#include <cstdint>

namespace velto {

namespace {

constexpr std::int32_t kFontVersion = 800;
constexpr int kLastCharacter = 255;

// Keeps a glyph's cell inside the sheet, so drawing never samples outside it. A cell that
// starts beyond the sheet ends up empty at its edge.
void ClipCell(RGlyph& g, int sheetWidth, int sheetHeight) {
    g.x = std::clamp(g.x, 0, sheetWidth);
    g.y = std::clamp(g.y, 0, sheetHeight);
    g.w = std::clamp(g.w, 0, sheetWidth - g.x);
    g.h = std::clamp(g.h, 0, sheetHeight - g.y);
}

} // namespace

bool CFont::ReadFont(CStream& s) {
    *this = CFont{};
    if (s.ReadInt() != kFontVersion) return false;
    fontName = s.ReadString();
    size = s.ReadInt();
    bold = s.ReadBool();
    italic = s.ReadBool();
    first = std::clamp(s.ReadInt(), 0, kLastCharacter);
    last = std::clamp(s.ReadInt(), 0, kLastCharacter);
    // A reversed range keeps its first character.
    if (last < first) last = first;
    for (RGlyph& g : glyphs) {
        g.x = s.ReadInt();
        g.y = s.ReadInt();
        g.w = s.ReadInt();
        g.h = s.ReadInt();
        g.advance = s.ReadInt();
        g.offset = s.ReadInt();
    }
    const std::int32_t w = s.ReadInt();
    const std::int32_t h = s.ReadInt();
    if (s.err() || w < 0 || h < 0 || w > limits::kMaxImageSide || h > limits::kMaxImageSide) return false;
    sheetWidth = w;
    sheetHeight = h;
    const CStream block = s.ReadRawBlock();
    const std::size_t need = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (s.err() || block.Size() < need) return false;
    sheet.assign(block.Bytes().begin(), block.Bytes().begin() + static_cast<std::ptrdiff_t>(need));
    for (RGlyph& g : glyphs) ClipCell(g, sheetWidth, sheetHeight);
    return true;
}

void CFont::WriteFont(CStream& s) const {
    s.WriteInt(kFontVersion);
    s.WriteString(fontName);
    s.WriteInt(size);
    s.WriteBool(bold);
    s.WriteBool(italic);
    s.WriteInt(first);
    s.WriteInt(last);
    for (const RGlyph& g : glyphs) {
        s.WriteInt(g.x);
        s.WriteInt(g.y);
        s.WriteInt(g.w);
        s.WriteInt(g.h);
        s.WriteInt(g.advance);
        s.WriteInt(g.offset);
    }
    s.WriteInt(sheetWidth);
    s.WriteInt(sheetHeight);
    // The stored sheet always holds exactly width x height bytes; a sheet of another length
    // is cut or padded with transparent pixels.
    const std::size_t need = static_cast<std::size_t>(std::max(sheetWidth, 0)) *
                             static_cast<std::size_t>(std::max(sheetHeight, 0));
    if (sheet.size() == need) {
        s.WriteRawBlock(sheet);
        return;
    }
    std::vector<std::uint8_t> bytes(need, 0);
    std::copy_n(sheet.begin(), std::min(need, sheet.size()), bytes.begin());
    s.WriteRawBlock(bytes);
}

} // namespace velto
