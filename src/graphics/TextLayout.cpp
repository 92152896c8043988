#include "graphics/TextLayout.h"

#include "script/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {
namespace {

constexpr unsigned char kSpace = ' ';

// Round to nearest with ties to even; a value without an integer counts as 0.
double RoundEven(double v) {
    std::int64_t r = 0;
    return RoundToInt64(v, r) ? static_cast<double>(r) : 0.0;
}

// The part of a line of width w that lies before pen position p, for colour gradients.
double Fraction(std::int64_t p, std::int64_t w) {
    if (w == 0) return 0;
    return std::clamp(static_cast<double>(p) / static_cast<double>(w), 0.0, 1.0);
}

// The text with every line break written as one carriage return: '#' becomes a break and
// "\#" a plain '#'; LF alone becomes CR and the LF of a CR LF pair goes.
std::string NormalizeBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            out += '#';
            ++i;
        } else if (c == '#') {
            out += '\r';
        } else if (c == '\n') {
            if (out.empty() || out.back() != '\r') out += '\r';
        } else {
            out += c;
        }
    }
    return out;
}

// Length of the word at the start of text: up to and including the first space or hyphen.
std::size_t WordLength(std::string_view text) {
    const std::size_t end = text.find_first_of(" -");
    return end == std::string_view::npos ? text.size() : end + 1;
}

// Appends the wrapped pieces of one line: words are added while the piece is narrower than
// w and the next word still fits within w.
void WrapLine(const CFont& font, std::string_view line, std::int64_t w, std::vector<std::string>& lines) {
    while (!line.empty()) {
        std::size_t length = WordLength(line);
        std::int64_t width = TextWidth(font, line.substr(0, length));
        while (length < line.size() && width < w) {
            const std::string_view rest = line.substr(length);
            const std::size_t next = WordLength(rest);
            const std::int64_t nextWidth = TextWidth(font, rest.substr(0, next));
            if (width + nextWidth > w) break;
            length += next;
            width += nextWidth;
        }
        lines.emplace_back(line.substr(0, length));
        line.remove_prefix(length);
    }
}

} // namespace

int CharAdvance(const CFont& font, unsigned char c) {
    if (font.first <= c && c <= font.last) return font.glyphs[c].advance;
    if (font.first <= kSpace && kSpace <= font.last) return font.glyphs[kSpace].advance;
    return font.glyphs[static_cast<std::size_t>(std::clamp(font.first, 0, 255))].advance;
}

std::int64_t TextWidth(const CFont& font, std::string_view text) {
    std::int64_t width = 0;
    for (const char c : text) width += CharAdvance(font, static_cast<unsigned char>(c));
    return width;
}

int LineDistance(const CFont& font, int sep) {
    if (sep >= 0) return sep;
    return font.glyphs[static_cast<std::size_t>(std::clamp(font.first, 0, 255))].h;
}

std::vector<std::string> LayoutLines(const CFont& font, std::string_view text, int w) {
    const std::string normalized = NormalizeBreaks(text);
    std::vector<std::string> lines;
    std::string_view rest = normalized;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\r');
        const std::string_view line = rest.substr(0, end);
        if (w < 0 || line.empty())
            lines.emplace_back(line);
        else
            WrapLine(font, line, w, lines);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::int64_t TextBlockWidth(const CFont& font, std::string_view text, int w) {
    std::int64_t widest = 1;
    for (const std::string& line : LayoutLines(font, text, w))
        widest = std::max(widest, TextWidth(font, line));
    return widest;
}

std::int64_t TextBlockHeight(const CFont& font, std::string_view text, int sep, int w) {
    const std::size_t count = LayoutLines(font, text, w).size();
    if (count == 0) return 1;
    return LineDistance(font, -1) +
           static_cast<std::int64_t>(LineDistance(font, sep)) * static_cast<std::int64_t>(count - 1);
}

void PlaceText(const CFont& font, double x, double y, std::string_view text, const RTextBlock& block,
               int halign, int valign, const std::function<void(const RPlacedGlyph&)>& place) {
    const std::vector<std::string> lines = LayoutLines(font, text, block.w);
    const auto count = static_cast<std::int64_t>(lines.size());
    const std::int64_t distance = LineDistance(font, block.sep);

    // The step from one line to the next, and the pen's direction with the scale.
    double sin = 0, cos = 1, xscale = 1, stepX = 0, stepY = static_cast<double>(distance);
    if (block.transformed) {
        const double a = block.angle * std::numbers::pi / 180;
        sin = std::sin(a);
        cos = std::cos(a);
        xscale = block.xscale;
        stepX = sin * static_cast<double>(distance) * block.yscale;
        stepY = cos * static_cast<double>(distance) * block.yscale;
        // Lines the start moves back by: half the block (middle) or all of it (bottom).
        const double back = valign == kAlignMiddle   ? static_cast<double>(count) / 2
                            : valign == kAlignBottom ? static_cast<double>(count)
                                                     : 0;
        x -= RoundEven(back * stepX);
        y -= RoundEven(back * stepY);
    } else if (valign == kAlignMiddle) {
        y -= static_cast<double>(count * distance / 2);
    } else if (valign == kAlignBottom) {
        y -= static_cast<double>(count * distance);
    }
    const double dirX = xscale * cos, dirY = -xscale * sin;

    for (const std::string& line : lines) {
        const std::int64_t width = TextWidth(font, line);
        double offset = 0;
        if (block.transformed) {
            if (halign == kAlignCenter) offset = -RoundEven(xscale * static_cast<double>(width) / 2);
            if (halign == kAlignRight) offset = -RoundEven(xscale * static_cast<double>(width));
        } else {
            if (halign == kAlignCenter) offset = -static_cast<double>(width / 2);
            if (halign == kAlignRight) offset = -static_cast<double>(width);
        }
        // The offset runs along the turned line.
        const double startX = x + offset * cos, startY = y - offset * sin;
        std::int64_t pen = 0;
        for (const char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            const int advance = CharAdvance(font, c);
            if (font.first <= c && c <= font.last) {
                const double along = static_cast<double>(pen + font.glyphs[c].offset);
                place(RPlacedGlyph{c, startX + along * dirX, startY + along * dirY, Fraction(pen, width),
                                   Fraction(pen + advance, width)});
            }
            pen += advance;
        }
        x += stepX;
        y += stepY;
    }
}

} // namespace velto
