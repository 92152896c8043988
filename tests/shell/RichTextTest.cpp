// The rich text reader and the layout of rich text in windows.

#include "RecordingPainter.h"

#include "shell/windows/RichText.h"
#include "shell/windows/RtfReader.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(RtfReader, TextOfDocuments) {
    struct Case {
        std::string rtf, text;
    };
    // The text inside the thousand nested groups is not kept, but text after they close still is.
    const std::string deep = "{\\rtf1 " + std::string(1000, '{') + "deep" + std::string(1000, '}') + "ok}";
    const Case cases[] = {
        {"plain\r\nline two\rthree", "plain\nline two\nthree"},
        {"{\\rtf1\\ansi Hello\\par World}", "Hello\nWorld"},
        {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"{\\rtf1 caf\\'e9 \\'E9}", "caf\xe9 \xe9"},
        {"{\\rtf1 \\u233?x}", "\xe9x"},
        {"{\\rtf1\\uc2 \\u8364\\'80\\'80y}", "\x80y"},
        {"{\\rtf1\\uc0\\u-4064 z}", "?z"}, // 61472 is no character of code page 1252
        {"{\\rtf1 a\\tab b\\line c}", "a\tb\nc"},
        {"{\\rtf1 a\\~b\\_c\\-d\\emdash}", "a\xa0"
                                           "b-cd\x97"},
        {"{\\rtf1{\\*\\generator Foo;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}A{\\pict\\bin2 }{}B}",
         "AB"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1{\\*\\panose 0}Courier;}}{\\colortbl;\\red1;}T}", "T"},
        {"{\\rtf1 x", "x"},
        {"{\\rtf1 a}trailing", "a"},
        {"{\\rtf1 \\'4", ""},
        {"{\\rtf1 \\fs99999999999999999999 big\\bin99999999 }", "big"},
        {deep, "ok"},
        {"", ""},
    };
    // Unclosed groups, text after the last brace, cut-off hex, overflowing numbers and an empty
    // string must all parse without failing.
    for (const Case& c : cases) EXPECT_EQ(ReadRichText(c.rtf).PlainText(), c.text) << c.rtf;
}

TEST(RtfReader, FormatsAndAlignment) {
    // Font sizes are half points, so \\fs30 gives 15. Colours are stored blue-green-red, so red
    // 255 gives 0x0000FF. \\deff0 makes f0 (Arial) the font that \\plain returns to.
    const RtfDocument doc = ReadRichText("{\\rtf1\\deff0{\\fonttbl\\f0\\fswiss Arial;\\f1 Courier New;}"
                                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                         "\\qc\\f1\\fs30\\cf1\\b bold\\b0 {\\i\\ul it}\\cf2 blue\\par"
                                         "\\pard left\\cf9 x\\par\\qr\\plain\\fs23 p}");
    // The two \\par words end the first two paragraphs, and the closing brace ends the third.
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    const RtfParagraph& p1 = doc.paragraphs[0];
    EXPECT_EQ(p1.align, RtfAlign::Center);
    ASSERT_EQ(p1.runs.size(), 3u);
    EXPECT_EQ(p1.runs[0].text, "bold");
    EXPECT_EQ(p1.runs[0].font.name, "Courier New");
    EXPECT_EQ(p1.runs[0].font.size, 15);
    EXPECT_TRUE(p1.runs[0].font.bold);
    EXPECT_EQ(p1.runs[0].font.color, 0x0000FF);
    EXPECT_EQ(p1.runs[1].text, "it");
    // \\b0 turned bold off before the group, so the italic underlined run is not bold.
    EXPECT_TRUE(p1.runs[1].font.italic && p1.runs[1].font.underline && !p1.runs[1].font.bold);
    EXPECT_EQ(p1.runs[2].text, "blue");
    EXPECT_EQ(p1.runs[2].font.color, 0xFF0000);
    EXPECT_FALSE(p1.runs[2].font.italic); // the group's formats ended with it

    const RtfParagraph& p2 = doc.paragraphs[1];
    EXPECT_EQ(p2.align, RtfAlign::Left);
    ASSERT_EQ(p2.runs.size(), 2u);
    // \\pard resets only paragraph properties such as alignment; the colour set by \\cf2 carries
    // on.
    EXPECT_EQ(p2.runs[0].font.color, 0xFF0000);
    EXPECT_EQ(p2.runs[1].font.color, 0); // an index beyond the table is the automatic colour

    const RtfParagraph& p3 = doc.paragraphs[2];
    EXPECT_EQ(p3.align, RtfAlign::Right);
    ASSERT_EQ(p3.runs.size(), 1u);
    EXPECT_EQ(p3.runs[0].font.name, "Arial");
    EXPECT_EQ(p3.runs[0].font.size, 12); // half points round up
    EXPECT_FALSE(p3.runs[0].font.bold);
}

TEST(RtfReader, UnicodeGoesToTheCodePage) {
    // U+1046 exists in code page 1251 as one byte. Code page 1252 has no such character, so the
    // result is "?".
    EXPECT_EQ(ReadRichText("{\\rtf1 \\u1046?}", 1251).PlainText(), "\xc6");
    EXPECT_EQ(ReadRichText("{\\rtf1 \\u1046?}", 1252).PlainText(), "?");
}

// One run of text in a font of that size.
RtfParagraph Para(std::string text, RtfAlign align = RtfAlign::Left, int size = 10) {
    RtfParagraph p;
    p.align = align;
    // The mark's size gives an empty paragraph its line height.
    p.mark.size = size;
    WindowFont f;
    f.size = size;
    p.runs.push_back({f, std::move(text)});
    return p;
}

// The lines as their pieces' "x:text" lists.
std::vector<std::string> Lines(const RichTextLayout& layout) {
    // Each piece is written as "x:text", separated by single spaces. A line with no pieces gives
    // "".
    std::vector<std::string> out;
    for (const RichTextLine& line : layout.lines) {
        std::string s;
        for (const RichTextPiece& p : line.pieces)
            s += (s.empty() ? "" : " ") + std::to_string(p.x) + ":" + p.text;
        out.push_back(s);
    }
    return out;
}

// The painter makes each character 10 wide. "aaa bbb " is 80 but fits 75 because trailing spaces
// do not count. A word wider than the line breaks by characters, 3 per 35. Centre gives
// (100-20)/2=40, and right gives 100-20=80. Justify spreads the 40 spare pixels over 2 gaps and
// leaves the last line alone. A tab moves to the stop at 48, and \\n breaks the line.
TEST(RichTextLayout, BreaksAndAlignsLines) {
    using L = std::vector<std::string>;
    struct Case {
        RtfParagraph para;
        int width;
        L lines;
    };
    const Case cases[] = {
        {Para("aaa bbb ccc"), 75, L{"0:aaa bbb ", "0:ccc"}},
        {Para("abcdefghij"), 35, L{"0:abc", "0:def", "0:ghi", "0:j"}},
        {Para("ab   cd"), 20, L{"0:ab   ", "0:cd"}},
        {Para("ab", RtfAlign::Center), 100, L{"40:ab"}},
        {Para("ab", RtfAlign::Right), 100, L{"80:ab"}},
        {Para("aa bb cc dd", RtfAlign::Justify), 100, L{"0:aa 40:bb 80:cc", "0:dd"}},
        {Para("a\tb\nc"), 200, L{"0:a 48:b", "0:c"}},
        {Para(""), 100, L{""}},
    };
    RecordingPainter painter;
    for (const Case& c : cases) {
        const RichTextLayout layout = LayoutRichText({{c.para}}, c.width, painter);
        EXPECT_EQ(Lines(layout), c.lines) << c.para.runs[0].text;
    }
}

// Line height is twice the largest font size. The first line is max(20,40)=40. The empty paragraph
// takes 30 from its mark's size of 15. The third line's top is 40+30=70, and the total height is
// 70+20=90.
TEST(RichTextLayout, LineHeightsAndPainting) {
    RtfDocument doc;
    RtfParagraph mixed = Para("small ", RtfAlign::Left, 10);
    WindowFont big;
    big.size = 20;
    mixed.runs.push_back({big, "BIG"});
    doc.paragraphs = {mixed, Para("", RtfAlign::Left, 15), Para("next")};
    RecordingPainter painter;
    const RichTextLayout layout = LayoutRichText(doc, 500, painter);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].height, 40); // the highest font of the line
    EXPECT_EQ(layout.lines[1].height, 30); // an empty paragraph: its mark's font
    EXPECT_EQ(layout.lines[2].top, 70);
    EXPECT_EQ(layout.height, 90);

    // Text shares the line's bottom; only whole lines are drawn.
    PaintRichText(layout, 0, {5, 7, 500, 75}, painter);
    ASSERT_EQ(painter.texts.size(), 2u);
    EXPECT_EQ(painter.texts[0].text, "small ");
    EXPECT_EQ(painter.texts[0].y, 7 + 20);
    EXPECT_EQ(painter.texts[1].x, 5 + 60);
    EXPECT_EQ(painter.texts[1].y, 7);

    // Scrolled by two lines, the third is drawn at the top.
    painter.texts.clear();
    // The first line to draw is index 2. It is placed at the top of the rectangle.
    PaintRichText(layout, 2, {5, 7, 500, 75}, painter);
    ASSERT_EQ(painter.texts.size(), 1u);
    EXPECT_EQ(painter.texts[0].text, "next");
    EXPECT_EQ(painter.texts[0].y, 7);
    EXPECT_EQ(LinesThatFit(layout, 0, 75), 2);
    EXPECT_EQ(LinesThatFit(layout, 3, 75), 0);
}

} // namespace
} // namespace velto::test
