#pragma once
// Rich text laid out for a window: the runs of a document broken into lines at word
// boundaries to fit a width, each line as high as its highest font, aligned as its paragraph
// says, and painted from a scroll position.

#include "shell/windows/ModalWindow.h"
#include "shell/windows/RtfReader.h"

#include <string>
#include <vector>

namespace velto {

// Tab stops every half inch.
inline constexpr int kRichTextTabWidth = 48;

// Text in one font at a place in its line.
struct RichTextPiece {
    int x = 0; // from the left edge of the text area
    WindowFont font;
    std::string text;
    int height = 0; // the font's line height
};

struct RichTextLine {
    int top = 0; // from the top of the document
    int height = 0;
    std::vector<RichTextPiece> pieces;
};

struct RichTextLayout {
    std::vector<RichTextLine> lines;
    int height = 0; // of all lines
};

// Breaks the document into lines of at most width pixels. A word wider than the width is
// broken between characters; spaces at the end of a line hang beyond it.
RichTextLayout LayoutRichText(const RtfDocument& doc, int width, WindowPainter& measure);

// Draws the lines from firstLine on that fit completely into area (text is drawn at its
// bottom-aligned place in each line, so fonts of different sizes share a base).
void PaintRichText(const RichTextLayout& layout, int firstLine, const WindowRect& area,
                   WindowPainter& painter);

// How many whole lines from firstLine fit into a height (at least 1 when any line remains).
int LinesThatFit(const RichTextLayout& layout, int firstLine, int height);

} // namespace velto
