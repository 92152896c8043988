/*
 * Lays out an RtfDocument into lines and paints a scrolled part of them. LayoutRichText feeds each
 * paragraph to a LineBreaker, which splits runs into words, space runs, tabs and forced breaks. It
 * gathers the current line's pieces at a running x and, on each wrap or break, turns them into a
 * RichTextLine stacked under the last. LinesThatFit and PaintRichText then work on the finished
 * layout from a first line.
 */
#include "shell/windows/RichText.h"

#include <algorithm>

namespace velto {
namespace {

// A piece while its line is being filled; spaces are kept apart so justified lines can
// widen them.
struct PendingPiece {
    RichTextPiece piece;
    bool space = false;
    int width = 0;
};

class LineBreaker {
public:
    // A width of zero or less is treated as 1 pixel, which puts each character on a line of its
    // own.
    LineBreaker(int width, WindowPainter& measure, RichTextLayout& out)
        : m_width(std::max(width, 1)), m_measure(measure), m_out(out) {}

    void Paragraph(const RtfParagraph& p) {
        m_align = p.align;
        m_markHeight = m_measure.MeasureText(p.mark, " ").height;
        StartLine();
        for (const RtfRun& run : p.runs) Run(run);
        EndLine(true);
    }

private:
    void StartLine() {
        m_pieces.clear();
        m_x = 0;
        m_contentRight = 0;
        m_height = 0;
    }

    void Run(const RtfRun& run) {
        const std::string& t = run.text;
        // Measured once per run so that a forced break makes even an empty line as high as this
        // run's font.
        const int fontHeight = m_measure.MeasureText(run.font, " ").height;
        std::size_t i = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '\n') {
                m_height = std::max(m_height, fontHeight);
                EndLine(true);
                StartLine();
                ++i;
            } else if (c == '\t') {
                Tab(fontHeight);
                ++i;
            } else if (c == ' ') {
                const std::size_t end = std::min(t.find_first_not_of(' ', i), t.size());
                Spaces(run.font, t.substr(i, end - i));
                i = end;
            } else {
                const std::size_t end = std::min(t.find_first_of(" \t\n", i), t.size());
                Word(run.font, t.substr(i, end - i));
                i = end;
            }
        }
    }

    void Tab(int fontHeight) {
        // The next multiple of kRichTextTabWidth: at x 50 the advance is 46, reaching 96; at x 0
        // or 48 it is a full 48.
        const int advance = kRichTextTabWidth - m_x % kRichTextTabWidth;
        // A tab that would pass the width moves to a new line unless the line is empty; unlike
        // Wrap it leaves m_wrapped alone.
        if (m_x > 0 && m_x + advance > m_width) {
            EndLine(false);
            StartLine();
        }
        m_x += advance;
        m_contentRight = m_x;
        m_height = std::max(m_height, fontHeight);
    }

    void Spaces(const WindowFont& font, const std::string& text) {
        // Spaces that a wrap carried to the start of a line are dropped.
        if (m_wrapped && m_pieces.empty()) return;
        Add(font, text, true);
    }

    void Word(const WindowFont& font, std::string text) {
        int w = m_measure.MeasureText(font, text).width;
        // A word that does not fit wraps unless it already starts a line.
        if (m_x > 0 && m_x + w > m_width) Wrap();
        // A word wider than a whole line is broken between characters.
        while (w > m_width && text.size() > 1) {
            // The line is empty here, so each pass puts a prefix at x 0 until the rest fits or is
            // one character.
            const std::size_t n = FittingPrefix(font, text);
            Add(font, text.substr(0, n), false);
            text.erase(0, n);
            Wrap();
            w = m_measure.MeasureText(font, text).width;
        }
        Add(font, text, false);
        m_wrapped = false;
    }

    // The longest prefix (at least one character) that fits into the rest of the line.
    std::size_t FittingPrefix(const WindowFont& font, const std::string& text) {
        // hi stops at size - 1 so a character is left for the next line; lo starts at 1 so even a
        // too-narrow line takes one character.
        std::size_t lo = 1, hi = text.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (m_x + m_measure.MeasureText(font, text.substr(0, mid)).width <= m_width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    void Wrap() {
        EndLine(false);
        StartLine();
        m_wrapped = true;
    }

    void Add(const WindowFont& font, const std::string& text, bool space) {
        const TextExtent e = m_measure.MeasureText(font, text);
        // Pieces merge only when the new text directly continues the last piece in the same
        // format; justified lines keep every word and space apart so Justify can move them.
        const bool merge = m_align != RtfAlign::Justify && !m_pieces.empty() &&
                           SameFormat(m_pieces.back().piece.font, font) &&
                           m_pieces.back().piece.x + m_pieces.back().width == m_x;
        if (merge) {
            m_pieces.back().piece.text += text;
            m_pieces.back().width += e.width;
        } else {
            m_pieces.push_back({{m_x, font, text, e.height}, space, e.width});
        }
        m_x += e.width;
        // Spaces widen the line but not its content, so trailing spaces hang past the width and do
        // not shift aligned text.
        if (!space) m_contentRight = m_x;
        m_height = std::max(m_height, e.height);
    }

    // Places the line: last says whether it ends its paragraph or a forced break, which a
    // justified paragraph does not widen.
    void EndLine(bool last) {
        int offset = 0;
        // Not positive when a character or tab wider than the line overflows it; the line then
        // stays at the left.
        const int free = m_width - m_contentRight;
        if (free > 0 && m_align == RtfAlign::Center) offset = free / 2;
        if (free > 0 && m_align == RtfAlign::Right) offset = free;
        if (free > 0 && m_align == RtfAlign::Justify && !last) Justify(free);
        RichTextLine line;
        line.top = m_out.height;
        line.height = m_height > 0 ? m_height : m_markHeight;
        for (PendingPiece& p : m_pieces) {
            if (p.space && m_align == RtfAlign::Justify) continue;
            p.piece.x += offset;
            line.pieces.push_back(std::move(p.piece));
        }
        m_out.height += line.height;
        m_out.lines.push_back(std::move(line));
    }

    // Spreads the free width over the gaps between words, the first gaps getting the
    // remainder.
    void Justify(int free) {
        // A gap is a space piece followed directly by a word piece; trailing spaces make none.
        int gaps = 0;
        for (std::size_t i = 0; i + 1 < m_pieces.size(); ++i)
            if (m_pieces[i].space && !m_pieces[i + 1].space) ++gaps;
        if (gaps == 0) return;
        int gap = 0, shift = 0;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (i > 0 && m_pieces[i - 1].space && !m_pieces[i].space) {
                // Each gap adds free / gaps, and the first free % gaps gaps add one more: 10 free
                // pixels over 3 gaps shift the words after them by 4, 7 and 10.
                shift += free / gaps + (gap < free % gaps ? 1 : 0);
                ++gap;
            }
            m_pieces[i].piece.x += shift;
        }
    }

    int m_width;
    WindowPainter& m_measure;
    RichTextLayout& m_out;
    RtfAlign m_align = RtfAlign::Left;
    int m_markHeight = 0;
    std::vector<PendingPiece> m_pieces;
    int m_x = 0;
    int m_contentRight = 0;
    int m_height = 0;
    bool m_wrapped = false;
};

} // namespace

RichTextLayout LayoutRichText(const RtfDocument& doc, int width, WindowPainter& measure) {
    RichTextLayout layout;
    LineBreaker breaker(width, measure, layout);
    for (const RtfParagraph& p : doc.paragraphs) breaker.Paragraph(p);
    return layout;
}

int LinesThatFit(const RichTextLayout& layout, int firstLine, int height) {
    const int count = static_cast<int>(layout.lines.size());
    if (firstLine < 0 || firstLine >= count) return 0;
    const int top = layout.lines[static_cast<std::size_t>(firstLine)].top;
    int n = 0;
    for (int i = firstLine; i < count; ++i) {
        const RichTextLine& line = layout.lines[static_cast<std::size_t>(i)];
        if (n > 0 && line.top + line.height - top > height) break;
        ++n;
    }
    return n;
}

void PaintRichText(const RichTextLayout& layout, int firstLine, const WindowRect& area,
                   WindowPainter& painter) {
    const int n = LinesThatFit(layout, firstLine, area.height);
    if (n == 0) return;
    const int top = layout.lines[static_cast<std::size_t>(firstLine)].top;
    for (int i = firstLine; i < firstLine + n; ++i) {
        const RichTextLine& line = layout.lines[static_cast<std::size_t>(i)];
        for (const RichTextPiece& p : line.pieces) {
            if (p.text.empty()) continue;
            painter.DrawText(area.x + p.x, area.y + line.top - top + line.height - p.height, p.font, p.text);
        }
    }
}

} // namespace velto
