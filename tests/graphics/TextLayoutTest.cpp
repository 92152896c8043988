// Text layout without a device: line breaks, wrapping, widths and heights, and where the
// glyphs of aligned and transformed blocks go.

#include "graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velto::test {
namespace {

// Characters 32..126, each 6 pixels wide, with 'W' 10 wide, '-' 4 wide and 'i' shifted one
// pixel left; cells 12 high.
CFont FixedFont(int first = 32, int last = 126) {
    CFont font;
    font.first = first;
    font.last = last;
    for (int c = first; c <= last; ++c) {
        RGlyph& g = font.glyphs[static_cast<std::size_t>(c)];
        g.w = 7;
        g.h = 12;
        g.advance = c == 'W' ? 10 : c == '-' ? 4 : 6;
        g.offset = c == 'i' ? -1 : 0;
    }
    return font;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, LineBreaks) {
    const CFont font = FixedFont();
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"ab#cd", {"ab", "cd"}},
        {"ab\\#cd", {"ab#cd"}},     // an escaped number sign stays, without its backslash
        {"a\\b", {"a\\b"}},         // other backslashes stay
        {"ab\r\ncd", {"ab", "cd"}}, // one break for CR LF
        {"ab\n\rcd", {"ab", "", "cd"}},
        {"ab\ncd\ref", {"ab", "cd", "ef"}},
        {"a##b", {"a", "", "b"}},
        {"#\n", {""}},   // the LF after a converted number sign joins it
        {"ab#", {"ab"}}, // a break at the end starts no line
        {"#", {""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LayoutLines(font, c.text, -1), c.lines) << c.text;
}

TEST(TextLayout, Wrapping) {
    const CFont font = FixedFont();
    // Words end after a space or hyphen; "abc " is 24 pixels, "well-" 28.
    const struct {
        const char* text;
        int w;
        Lines lines;
    } cases[] = {
        {"abc def ghi", -1, {"abc def ghi"}},
        {"abc def ghi", 48, {"abc def ", "ghi"}},
        {"abc def ghi", 47, {"abc ", "def ghi"}},
        {"abc def ghi", 30, {"abc ", "def ", "ghi"}},
        {"abc def ghi", 66, {"abc def ghi"}},
        {"abc def ghi", 0, {"abc ", "def ", "ghi"}},
        {"well-known", 30, {"well-", "known"}}, // a hyphenated word wraps after its hyphen
        // A first word wider than the width stands alone; the rest starts a new line.
        {"abcdefghijklmnopqrstuvwxyz ab cd", 100, {"abcdefghijklmnopqrstuvwxyz ", "ab cd"}},
        {"ab#cd ef", 24, {"ab", "cd ", "ef"}},
        {"ab##cd", 6, {"ab", "", "cd"}}, // empty lines are kept as they are
        {"a  b", 12, {"a ", " b"}},      // a second space is a word of its own
    };
    for (const auto& c : cases) EXPECT_EQ(LayoutLines(font, c.text, c.w), c.lines) << c.text << " w " << c.w;
}

TEST(TextLayout, WidthsAndHeights) {
    const CFont font = FixedFont();
    EXPECT_EQ(TextBlockWidth(font, "", -1), 1);
    EXPECT_EQ(TextBlockHeight(font, "", -1, -1), 1);
    EXPECT_EQ(TextBlockWidth(font, "abc", -1), 18);
    EXPECT_EQ(TextBlockWidth(font, "ab#WWW#c", -1), 30);    // the widest line
    EXPECT_EQ(TextBlockWidth(font, "abc def ghi", 48), 48); // the trailing space counts
    EXPECT_EQ(TextBlockHeight(font, "abc", -1, -1), 12);
    EXPECT_EQ(TextBlockHeight(font, "a#b#c", -1, -1), 36);
    EXPECT_EQ(TextBlockHeight(font, "a#b#c", 20, -1), 52); // cell height + 2 x 20
    EXPECT_EQ(TextBlockHeight(font, "abc def ghi", 15, 30), 42);

    // Characters beyond the range advance like the space; without a space in the range like
    // the first character.
    EXPECT_EQ(CharAdvance(font, 200), 6);
    EXPECT_EQ(CharAdvance(font, 5), 6);
    const CFont capitals = FixedFont('W', 'Z');
    EXPECT_EQ(CharAdvance(capitals, 'a'), 10);
    EXPECT_EQ(TextWidth(capitals, "aW "), 30);

    // Huge stored advances add up without overflow.
    CFont wide = FixedFont();
    wide.glyphs['x'].advance = 2'000'000'000;
    EXPECT_EQ(TextBlockWidth(wide, "xxx", -1), 6'000'000'000);
}

struct Placed {
    unsigned char c;
    double x, y;
};

std::vector<Placed> Place(const CFont& font, double x, double y, const char* text, const RTextBlock& block,
                          int halign, int valign) {
    std::vector<Placed> out;
    PlaceText(font, x, y, text, block, halign, valign, [&](const RPlacedGlyph& g) {
        out.push_back({g.c, g.x, g.y});
    });
    return out;
}

void ExpectPlaced(const std::vector<Placed>& got, const std::vector<Placed>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].c, want[i].c) << what << " glyph " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " glyph " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " glyph " << i;
    }
}

TEST(TextLayout, AlignmentOffsets) {
    const CFont font = FixedFont();
    const RTextBlock plain;
    // "ab" is 12 wide, "Wid" 22 (with 'i' drawn one pixel left of its pen); three lines of
    // 12 pixels are 36 high.
    const char* text = "ab#Wid#a";
    const struct {
        int halign, valign;
        std::vector<Placed> glyphs;
    } cases[] = {
        {kAlignLeft,
         kAlignTop,
         {{'a', 100, 50}, {'b', 106, 50}, {'W', 100, 62}, {'i', 109, 62}, {'d', 116, 62}, {'a', 100, 74}}},
        {kAlignCenter,
         kAlignMiddle,
         {{'a', 94, 32}, {'b', 100, 32}, {'W', 89, 44}, {'i', 98, 44}, {'d', 105, 44}, {'a', 97, 56}}},
        {kAlignRight,
         kAlignBottom,
         {{'a', 88, 14}, {'b', 94, 14}, {'W', 78, 26}, {'i', 87, 26}, {'d', 94, 26}, {'a', 94, 38}}},
        // Any other value stores left (top).
        {5,
         -3,
         {{'a', 100, 50}, {'b', 106, 50}, {'W', 100, 62}, {'i', 109, 62}, {'d', 116, 62}, {'a', 100, 74}}},
    };
    for (const auto& c : cases) {
        const std::string what = "halign " + std::to_string(c.halign) + " valign " + std::to_string(c.valign);
        ExpectPlaced(Place(font, 100, 50, text, plain, c.halign, c.valign), c.glyphs, what.c_str());
    }

    // An odd block height loses its half pixel: three lines of 13 are 39 high, of which 19
    // lie above the start.
    RTextBlock sep13;
    sep13.sep = 13;
    ExpectPlaced(Place(font, 0, 0, "a#b#c", sep13, kAlignCenter, kAlignMiddle),
                 {{'a', -3, -19}, {'b', -3, -6}, {'c', -3, 7}}, "odd sizes");
    // Characters outside the range take room but are not placed.
    ExpectPlaced(Place(font, 0, 0,
                       "a\x01"
                       "b",
                       plain, kAlignLeft, kAlignTop),
                 {{'a', 0, 0}, {'b', 12, 0}}, "outside the range");
}

TEST(TextLayout, TransformedOffsets) {
    const CFont font = FixedFont();
    RTextBlock block;
    block.transformed = true;
    block.xscale = 2;
    block.yscale = 3;
    // Scaled only: glyphs move by advance x 2, lines by 12 x 3; "ab" is 24 wide scaled.
    ExpectPlaced(Place(font, 10, 20, "ab#i", block, kAlignRight, kAlignBottom),
                 {{'a', -14, -52}, {'b', -2, -52}, {'i', -4, -16}}, "scaled");

    // Turned by 90 degrees: the pen runs up the screen, the lines step to the right, and the
    // centring offset runs along the line.
    block.xscale = 1;
    block.yscale = 1;
    block.angle = 90;
    const auto turned = Place(font, 100, 100, "ab#c", block, kAlignCenter, kAlignMiddle);
    ExpectPlaced(turned, {{'a', 88, 106}, {'b', 88, 100}, {'c', 100, 103}}, "turned");

    // Middle alignment rounds half the block: 3 lines of 13 move up by round(19.5) = 20
    // (ties to even), where the plain form moves by 39 div 2 = 19.
    block.angle = 0;
    block.sep = 13;
    ExpectPlaced(Place(font, 0, 0, "a#b#c", block, kAlignLeft, kAlignMiddle),
                 {{'a', 0, -20}, {'b', 0, -7}, {'c', 0, 6}}, "rounded middle");
}

TEST(TextLayout, GradientFractions) {
    const CFont font = FixedFont();
    std::vector<std::pair<double, double>> parts;
    PlaceText(font, 0, 0, "abW#", RTextBlock{}, kAlignLeft, kAlignTop,
              [&](const RPlacedGlyph& g) { parts.emplace_back(g.from, g.to); });
    ASSERT_EQ(parts.size(), 3u);
    // The line is 22 wide: 0..6, 6..12, 12..22.
    EXPECT_DOUBLE_EQ(parts[0].first, 0);
    EXPECT_DOUBLE_EQ(parts[0].second, 6.0 / 22);
    EXPECT_DOUBLE_EQ(parts[1].second, 12.0 / 22);
    EXPECT_DOUBLE_EQ(parts[2].second, 1);
}

} // namespace
} // namespace velto::test
