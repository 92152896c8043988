#pragma once
// Reading the rich text that game information and text splash screens hold: the part of RTF
// such texts use (fonts, colours, sizes, bold, italic, underline, alignment, tabs and line
// breaks). Everything else is skipped. Text without the "{\rtf" start is taken as plain text.
//
// The reader never trusts its input: groups nest at most kRtfMaxDepth deep (deeper groups
// are skipped), the font and colour tables hold at most kRtfMaxTableEntries entries, and
// numbers are clamped, so any bytes give a document no larger than the input.

#include "shell/windows/ModalWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace velto {

inline constexpr int kRtfMaxDepth = 64;
inline constexpr int kRtfMaxTableEntries = 1024;
// The font of text whose font the table does not name, and of plain text.
inline constexpr std::string_view kRtfDefaultFont = "Arial";
inline constexpr int kRtfDefaultSize = 12; // points

enum class RtfAlign { Left, Center, Right, Justify };

// Text in one format. The text is in the game's 8-bit code page; '\t' is a tab and '\n' a
// line break within the paragraph.
struct RtfRun {
    WindowFont font;
    std::string text;
};

struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    std::vector<RtfRun> runs;
    // The format at the paragraph's end: an empty paragraph is as high as this font's line.
    WindowFont mark;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    // The paragraphs' text, paragraphs separated by '\n' (for standard error and tests).
    std::string PlainText() const;
};

bool SameFormat(const WindowFont& a, const WindowFont& b);

// One Unicode character (up to U+FFFF) in the code page; '?' when the code page lacks it.
std::string CharacterToCodePage(char32_t c, int codepage);

// Reads the document; \uN characters are converted to the code page (a character the code
// page lacks becomes '?').
RtfDocument ReadRichText(std::string_view text, int codepage = 1252);

} // namespace velto
