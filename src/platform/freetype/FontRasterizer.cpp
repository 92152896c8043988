#include "platform/FontRasterizer.h"

#include "common/Limits.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace velto {
namespace {

struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

struct FtLibraryFree {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
using FtLibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryFree>;

struct FtFaceFree {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using FtFacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceFree>;

// The face the desktop's font matching chooses for a family and style.
struct RMatchedFace {
    std::string file;
    int index = 0;
    bool isBold = false;
    bool isItalic = false;
};

// Starts fontconfig once per process and releases its configuration and caches at exit.
bool StartFontconfig() {
    static const bool started = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return started;
}

bool MatchFace(const RFontRequest& request, RMatchedFace& face) {
    if (!StartFontconfig()) return false;
    FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) return false;
    const auto* family = reinterpret_cast<const FcChar8*>(request.family.c_str());
    if (!request.family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, family);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    face.file = reinterpret_cast<const char*>(file);
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch)
        face.isBold = weight >= FC_WEIGHT_DEMIBOLD;
    if (FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant) == FcResultMatch)
        face.isItalic = slant != FC_SLANT_ROMAN;
    return true;
}

// One rendered character: the coverage image and its A-B-C widths (left bearing, black box
// width, the rest of the advance).
struct RRenderedGlyph {
    int a = 0;
    int b = 0;
    int advance = 0;
    int top = 0; // rows from the baseline up to the image's first row
    int rows = 0;
    std::vector<std::uint8_t> coverage; // b * rows bytes
};

bool RenderGlyph(FT_Face face, char32_t ch, bool emboldenSynthetic, bool slantSynthetic,
                 RRenderedGlyph& out) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (emboldenSynthetic) FT_GlyphSlot_Embolden(slot);
    if (slantSynthetic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.a = slot->bitmap_left;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.top = slot->bitmap_top;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch >= 0;
    out.b = gray ? static_cast<int>(bitmap.width) : 0;
    out.rows = gray ? static_cast<int>(bitmap.rows) : 0;
    out.coverage.assign(static_cast<std::size_t>(out.b) * static_cast<std::size_t>(out.rows), 0);
    for (int y = 0; y < out.rows; ++y) {
        const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(row, out.b, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.b);
    }
    return true;
}

} // namespace

const std::array<char32_t, 256>& Windows1252() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<char32_t>(i);
        // 0x80..0x9F differ from Latin-1; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined.
        const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
        for (int i = 0; i < 32; ++i) t[static_cast<std::size_t>(0x80 + i)] = high[i];
        return t;
    }();
    return table;
}

bool RasterizeFont(const RFontRequest& request, RFontSheet& sheet, std::string& error) {
    sheet = RFontSheet{};
    if (request.first < 0 || request.last > 255 || request.first > request.last) {
        error = "character range must lie in 0..255 with first <= last";
        return false;
    }
    if (request.size < 1 || request.size > 1000) {
        error = "size must be 1..1000";
        return false;
    }
    RMatchedFace matched;
    if (!MatchFace(request, matched)) {
        error = "no font found for family \"" + request.family + "\"";
        return false;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "cannot start the font renderer";
        return false;
    }
    FtLibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), matched.file.c_str(), matched.index, &rawFace) != 0) {
        error = "cannot open font file " + matched.file;
        return false;
    }
    FtFacePtr face(rawFace);
    FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);
    // Point sizes are at 96 pixels per inch, rounded to whole pixels per em.
    const FT_UInt ppem = static_cast<FT_UInt>((request.size * 96 + 36) / 72);
    if (FT_Set_Pixel_Sizes(face.get(), 0, ppem) != 0) {
        error = "cannot size font file " + matched.file;
        return false;
    }
    sheet.faceFile = matched.file;
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    // Every cell is as high as a line of text.
    const int height = std::max(1, ascent + descent);

    const auto& codePage = request.codePage ? *request.codePage : Windows1252();
    const bool emboldenSynthetic = request.bold && !matched.isBold;
    const bool slantSynthetic = request.italic && !matched.isItalic;
    const int maxSide = std::clamp(request.maxSheetSide, 1, limits::kMaxImageSide);
    const std::int64_t maxArea = std::int64_t{maxSide} * maxSide;
    // Every cell takes at least its own area of the sheet, one pixel apart; once they add up
    // to more than the largest sheet, rendering the rest would be wasted (and for absurd
    // sizes slow and large).
    std::int64_t cellArea = 0;
    auto tooLarge = [&] {
        sheet = RFontSheet{};
        error = "the glyph sheet would be larger than " + std::to_string(maxSide) + " pixels";
        return false;
    };
    std::vector<RRenderedGlyph> rendered(static_cast<std::size_t>(request.last - request.first + 1));
    for (int c = request.first; c <= request.last; ++c) {
        RRenderedGlyph& g = rendered[static_cast<std::size_t>(c - request.first)];
        if (!RenderGlyph(face.get(), codePage[static_cast<std::size_t>(c)], emboldenSynthetic, slantSynthetic,
                         g))
            g = RRenderedGlyph{};
        RGlyphCell& cell = sheet.glyphs[static_cast<std::size_t>(c)];
        // The cell is one column wider than the glyph's black box, the shift is its left
        // bearing and the pen moves by the whole advance.
        cell.w = g.b + 1;
        cell.h = height;
        cell.advance = g.advance;
        cell.offset = g.a;
        cellArea += std::int64_t{cell.w + 1} * (height + 1);
        if (cellArea > maxArea) return tooLarge();
    }

    // Pack the cells row by row, one pixel apart. The sheet starts 128 wide and doubles
    // until it is at least as wide as it is high.
    int width = 64;
    int sheetHeight = 0;
    do {
        width *= 2;
        int x = 0, y = 0;
        for (int c = request.first; c <= request.last; ++c) {
            RGlyphCell& cell = sheet.glyphs[static_cast<std::size_t>(c)];
            if (x >= 1 && x + cell.w >= width) {
                y += height + 1;
                x = 0;
            }
            cell.x = x;
            cell.y = y;
            x += cell.w + 1;
        }
        sheetHeight = y + height + 1;
    } while (width < sheetHeight && width <= maxSide);
    if (width > maxSide || sheetHeight > maxSide) return tooLarge();
    sheet.width = width;
    sheet.height = sheetHeight;
    sheet.alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(sheetHeight), 0);

    // A glyph drawn white on black gives light = coverage and drawn black on white gives
    // dark = 255 - coverage, so the two-pass alpha (light - dark + 255) / 2 is the coverage
    // itself: the coverage image goes into the sheet unchanged.
    for (int c = request.first; c <= request.last; ++c) {
        const RRenderedGlyph& g = rendered[static_cast<std::size_t>(c - request.first)];
        const RGlyphCell& cell = sheet.glyphs[static_cast<std::size_t>(c)];
        const int top = cell.y + ascent - g.top;
        for (int gy = 0; gy < g.rows; ++gy) {
            const int sy = top + gy;
            if (sy < cell.y || sy >= cell.y + cell.h) continue;
            for (int gx = 0; gx < g.b && gx < cell.w; ++gx) {
                const int sx = cell.x + gx;
                if (sx >= width) break; // a glyph wider than the whole sheet is cut
                sheet.alpha[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(sx)] =
                    g.coverage[static_cast<std::size_t>(gy) * static_cast<std::size_t>(g.b) +
                               static_cast<std::size_t>(gx)];
            }
        }
    }
    return true;
}

} // namespace velto
