/*
 * Tests RasterizeFont with the Arial family on the desktop font setup. The first test checks the
 * layout of a default sheet: size rules, cells for codes 32 through 128, packing, ink and
 * advances. The second test compares bold and larger requests against a plain A-to-Z request. The
 * third test checks that out-of-range requests fail with a non-empty error.
 */
#include "platform/FontRasterizer.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Sums alpha over a glyph's cell, indexing the sheet row by row as y*width+x. A blank cell sums to
// 0.
int Ink(const RFontSheet& sheet, const RGlyphCell& cell) {
    int sum = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y)
        for (int x = cell.x; x < cell.x + cell.w; ++x)
            sum += sheet.alpha[static_cast<std::size_t>(y * sheet.width + x)];
    return sum;
}

TEST(FontRasterizer, SheetHoldsEveryCharacterOfTheRange) {
    RFontRequest request;
    request.family = "Arial";
    RFontSheet sheet;
    std::string error;
    ASSERT_TRUE(RasterizeFont(request, sheet, error)) << error;
    // Arial is found through the desktop's metric-compatible stand-in.
    EXPECT_NE(sheet.faceFile.find("Liberation"), std::string::npos) << sheet.faceFile;
    // The width is a power of two from 128 and at least the height.
    EXPECT_GE(sheet.width, 128);
    // w & (w-1) is zero only for powers of two or zero, and zero is ruled out by the check above.
    // For example, 256 & 255 is 0, while 384 & 383 is 256.
    EXPECT_EQ(sheet.width & (sheet.width - 1), 0);
    EXPECT_GE(sheet.width, sheet.height);
    ASSERT_EQ(sheet.alpha.size(),
              static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height));

    const int lineHeight = sheet.glyphs['A'].h;
    EXPECT_GE(lineHeight, 16); // 12 points at 96 pixels per inch are 16 pixels per em
    for (int c = 0; c < 256; ++c) {
        const RGlyphCell& g = sheet.glyphs[static_cast<std::size_t>(c)];
        // Codes below 32 and above 128 must have no cell, and 32 through 128 must each have one.
        // Together these pin the default range of the request.
        if (c < 32 || c > 128) {
            EXPECT_EQ(g.w, 0) << c;
            continue;
        }
        EXPECT_EQ(g.h, lineHeight) << c;
        EXPECT_GE(g.w, 1) << c;
        EXPECT_LE(g.x + g.w, sheet.width) << c;
        EXPECT_LE(g.y + g.h, sheet.height) << c;
    }
    EXPECT_EQ(Ink(sheet, sheet.glyphs[' ']), 0);
    EXPECT_GT(Ink(sheet, sheet.glyphs['A']), 0);
    EXPECT_GT(sheet.glyphs['W'].advance, sheet.glyphs['i'].advance);
    EXPECT_GT(sheet.glyphs[' '].advance, 0);
    // Cells are packed one pixel apart along a row.
    const RGlyphCell& a = sheet.glyphs['A'];
    const RGlyphCell& b = sheet.glyphs['B'];
    // The one-pixel gap is only checked when 'A' and 'B' share a row, since a row can end between
    // them.
    if (a.y == b.y) {
        EXPECT_EQ(b.x, a.x + a.w + 1);
    }
    // Code 128 is the euro sign in Windows-1252.
    EXPECT_GT(Ink(sheet, sheet.glyphs[128]), 0);
}

TEST(FontRasterizer, StyleAndSizeChangeTheGlyphs) {
    RFontRequest plain;
    plain.family = "Arial";
    plain.first = 'A';
    plain.last = 'Z';
    RFontRequest bold = plain;
    bold.bold = true;
    RFontRequest big = plain;
    big.size = 24;
    RFontSheet a, b, c;
    std::string error;
    ASSERT_TRUE(RasterizeFont(plain, a, error)) << error;
    ASSERT_TRUE(RasterizeFont(bold, b, error)) << error;
    ASSERT_TRUE(RasterizeFont(big, c, error)) << error;
    int plainWidth = 0, boldWidth = 0;
    for (int ch = 'A'; ch <= 'Z'; ++ch) {
        plainWidth += a.glyphs[static_cast<std::size_t>(ch)].advance;
        boldWidth += b.glyphs[static_cast<std::size_t>(ch)].advance;
    }
    EXPECT_GT(boldWidth, plainWidth);
    // Size 24 must make 'M' more than one and a half times the plain height. Because of integer
    // division, a plain height of 17 requires more than 25.
    EXPECT_GT(c.glyphs['M'].h, a.glyphs['M'].h * 3 / 2);
}

TEST(FontRasterizer, RequestsOutsideTheLimitsAreRefused) {
    const struct {
        int first, last, size;
    } cases[] = {{-1, 10, 12}, {0, 256, 12}, {50, 40, 12}, {32, 127, 0}, {32, 127, 1001}};
    for (const auto& c : cases) {
        RFontRequest request;
        request.family = "Arial";
        request.first = c.first;
        request.last = c.last;
        request.size = c.size;
        RFontSheet sheet;
        std::string error;
        EXPECT_FALSE(RasterizeFont(request, sheet, error)) << c.first << ".." << c.last << " size " << c.size;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace velto
