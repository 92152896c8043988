#pragma once
// Text layout: how a string of the game's 8-bit text is cut into lines and how wide and high
// the result is with a given font. Pure arithmetic on the font's metrics, so it needs no
// device; drawing and the measuring functions share it.

#include "data/Font.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
enum : int { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };

// How a block is placed: its line distance and wrap width, and for the transformed forms
// the scale and the angle (degrees, counter-clockwise).
struct RTextBlock {
    int sep = -1;
    int w = -1;
    bool transformed = false;
    double xscale = 1, yscale = 1, angle = 0;
};

// A glyph of a laid-out block: its character, where it is drawn (the top-left corner of its
// sheet cell, or the origin of its sprite frame), and the part of its line that lies before
// its left and its right edge (for gradients).
struct RPlacedGlyph {
    unsigned char c = 0;
    double x = 0, y = 0;
    double from = 0, to = 0;
};

// The pen movement after character c. A character outside the font's range moves the pen
// like the space when the range holds one, else like the first character.
int CharAdvance(const CFont& font, unsigned char c);

// The sum of the characters' advances (64 bits: stored advances may be huge).
std::int64_t TextWidth(const CFont& font, std::string_view text);

// The distance between lines: sep, or the cell height of the font's first character when
// sep is negative.
int LineDistance(const CFont& font, int sep);

// Cuts text into lines: a number sign is a line break unless a backslash stands before it
// (the backslash is dropped and the sign stays); a line feed alone, a carriage return alone
// and the pair CR LF each end a line; a break at the very end starts no further line. With
// w >= 0 every non-empty line is wrapped at w pixels after a space or a hyphen; a word wider
// than w gets a line of its own.
std::vector<std::string> LayoutLines(const CFont& font, std::string_view text, int w);

// The widest line, at least 1.
std::int64_t TextBlockWidth(const CFont& font, std::string_view text, int w);
// 1 for a text without lines; else the cell height of the first character plus the line
// distance for every further line.
std::int64_t TextBlockHeight(const CFont& font, std::string_view text, int sep, int w);

// Lays out text at (x, y) with the alignments and hands every glyph of the font's range to
// place, line by line. Plain blocks align with whole-pixel halves (integer division);
// transformed blocks round their scaled, turned offsets to whole pixels, ties to even.
void PlaceText(const CFont& font, double x, double y, std::string_view text, const RTextBlock& block,
               int halign, int valign, const std::function<void(const RPlacedGlyph&)>& place);

} // namespace velto
