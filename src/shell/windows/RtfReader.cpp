/*
 * Turns RTF text into an RtfDocument of paragraphs and formatted runs, or plain text into one
 * paragraph per line. RtfParser reads one byte at a time: braces push and pop a GroupState,
 * backslashes start control words, symbols and hex escapes, raw line breaks are ignored and other
 * bytes are characters. The group's destination sends characters to the text, the font table, the
 * colour table or nowhere. Table entries are committed on ';' and looked up for each character as
 * it is appended; a paragraph's alignment and mark are taken when it ends.
 */
#include "shell/windows/RtfReader.h"

#include "shell/CodePage.h"
#include "shell/windows/DialogParts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace velto {
namespace {

// Control words are compared on their first 32 letters; longer words match none of the known ones.
constexpr std::size_t kMaxWordLength = 32;
constexpr std::size_t kMaxFontName = 128;
constexpr int kMaxUnicodeSkip = 16;
// Caps \fs so that a font size is at most 1638 points.
constexpr int kMaxHalfPoints = 3276;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where the text of a group goes.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Groups whose content is never shown.
constexpr std::string_view kSkippedDestinations[] = {
    "stylesheet",   "info",
    "pict",         "header",
    "headerl",      "headerr",
    "headerf",      "footer",
    "footerl",      "footerr",
    "footerf",      "object",
    "listtable",    "listoverridetable",
    "revtbl",       "rsidtbl",
    "xmlnstbl",     "themedata",
    "datastore",    "colorschememapping",
    "latentstyles", "fldinst",
    "filetbl",      "generator",
    "footnote",     "annotation",
    "nonshppict",   "shppict",
};

// Characters some control words stand for, as Unicode code points.
struct NamedCharacter {
    std::string_view word;
    char32_t code;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
    {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
};

// What a group changes; restored when the group ends.
struct GroupState {
    WindowFont format;
    int fontIndex = 0;
    int colorIndex = 0;
    RtfAlign align = RtfAlign::Left;
    int unicodeSkip = 1;
    // Nested groups inherit the destination, so entry groups inside a table still feed that table.
    Destination destination = Destination::Text;
};

class RtfParser {
public:
    RtfParser(std::string_view text, int codepage) : m_in(text), m_codepage(codepage) {
        m_state.format.name = std::string(kRtfDefaultFont);
        m_state.format.size = kRtfDefaultSize;
    }

    RtfDocument Parse() {
        while (m_pos < m_in.size() && !m_done) Step();
        // A last paragraph without \par is kept only if it has text, so a closing \par adds no
        // empty paragraph.
        if (!m_paragraph.runs.empty()) EndParagraph();
        return std::move(m_doc);
    }

private:
    void Step() {
        const char c = m_in[m_pos++];
        switch (c) {
        case '{':
            OpenGroup();
            break;
        case '}':
            CloseGroup();
            break;
        case '\\':
            ControlSequence();
            break;
        case '\r':
        case '\n':
            break;
        default:
            Character(std::string(1, c));
            break;
        }
    }

    void OpenGroup() {
        m_pendingSkip = 0;
        // Past the depth limit every nested group is only counted, so each '}' still matches and
        // the group that hit the limit is skipped whole.
        if (m_stack.size() >= static_cast<std::size_t>(kRtfMaxDepth) || m_deepGroups > 0) {
            ++m_deepGroups;
            return;
        }
        m_stack.push_back(m_state);
        // Lets \*, \fonttbl and \colortbl act only as the first thing in a group.
        m_groupStart = true;
    }

    void CloseGroup() {
        m_pendingSkip = 0;
        m_groupStart = false;
        if (m_deepGroups > 0) {
            --m_deepGroups;
            return;
        }
        // A font entry without a closing ';' is committed when its group ends.
        if (m_state.destination == Destination::FontTable) CommitFont();
        // Any '}' with nothing open ends parsing; bytes after it are ignored.
        if (m_stack.empty()) {
            m_done = true; // the document's own group has ended
            return;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    bool Skipping() const { return m_deepGroups > 0 || m_state.destination == Destination::Skip; }

    void ControlSequence() {
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        const bool groupStart = std::exchange(m_groupStart, false);
        if (IsLetter(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) ++m_pos;
            const std::string_view word = m_in.substr(start, std::min(m_pos - start, kMaxWordLength));
            const std::optional<int> param = ReadParameter();
            // One space after a control word is its delimiter; further spaces are text.
            if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
            if (word == "bin") return SkipBinary(param.value_or(0));
            if (ConsumedBySkip()) return;
            ControlWord(word, param, groupStart);
            return;
        }
        ++m_pos;
        if (c == '\'') {
            // \'e9 gives the byte 0xE9 unconverted; \'4z consumes only the '4', and the 'z' is
            // then read as text.
            const int hi = m_pos < m_in.size() ? HexValue(m_in[m_pos]) : -1;
            const int lo = m_pos + 1 < m_in.size() ? HexValue(m_in[m_pos + 1]) : -1;
            // A damaged escape drops the hex digits it has.
            if (hi < 0) return;
            ++m_pos;
            if (lo < 0) return;
            ++m_pos;
            if (!ConsumedBySkip()) Character(std::string(1, static_cast<char>(hi * 16 + lo)));
            return;
        }
        if (c == '*') {
            // \* marks its group skipped only when it opens the group; anywhere else it does
            // nothing.
            if (groupStart && m_deepGroups == 0) m_state.destination = Destination::Skip;
            return;
        }
        if (ConsumedBySkip()) return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Character(std::string(1, c));
            break;
        case '~':
            // A no-break space, as U+00A0 in the code page; \_ shows as a plain hyphen.
            Character(CharacterToCodePage(0xA0, m_codepage));
            break;
        case '_':
            Character("-");
            break;
        case '\r':
        case '\n':
            if (!Skipping() && m_state.destination == Destination::Text) EndParagraph();
            break;
        default:
            break; // \- (optional hyphen) and unknown symbols show nothing
        }
    }

    // An optional '-' and digits after a control word; clamped to the 32-bit range.
    std::optional<int> ReadParameter() {
        bool negative = false;
        // A '-' counts only when a digit follows; in "\b-" the '-' stays text.
        if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        if (m_pos >= m_in.size() || !IsDigit(m_in[m_pos])) return std::nullopt;
        std::int64_t value = 0;
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            // Saturates, so \fs99999999999 reads as 2147483647 and a negative value stops at
            // -2147483647.
            value = std::min<std::int64_t>(value * 10 + (m_in[m_pos] - '0'), INT32_MAX);
            ++m_pos;
        }
        return static_cast<int>(negative ? -value : value);
    }

    // \binN: N raw bytes follow that are no text.
    void SkipBinary(int count) {
        // A negative count skips nothing; a count past the end stops there.
        const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
        m_pos += std::min(n, m_in.size() - m_pos);
    }

    // After \uN the next characters (the reader's fallback for it) are dropped.
    bool ConsumedBySkip() {
        if (m_pendingSkip <= 0) return false;
        --m_pendingSkip;
        return true;
    }

    void ControlWord(std::string_view word, std::optional<int> param, bool groupStart) {
        if (m_deepGroups > 0) return;
        if (groupStart) {
            // Table destinations count only as a group's first word; each starts with no pending
            // entry.
            if (word == "fonttbl") {
                m_state.destination = Destination::FontTable;
                m_tableFont = -1;
                m_fontName.clear();
                return;
            }
            if (word == "colortbl") {
                m_state.destination = Destination::ColorTable;
                ResetColor();
                return;
            }
        }
        // A listed word switches its group to Skip wherever it stands in the group, dropping the
        // rest of it and its nested groups.
        if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
            std::end(kSkippedDestinations)) {
            m_state.destination = Destination::Skip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // Only \fN matters here: it commits any pending entry and starts entry N; other words
            // are ignored.
            if (word == "f" && param) {
                CommitFont();
                m_tableFont = *param;
            }
            return;
        case Destination::ColorTable:
            if (word == "red" || word == "green" || word == "blue") {
                const int v = std::clamp(param.value_or(0), 0, 255);
                // Red in the low byte gives BGR as WindowFont holds it: \red255\green128\blue0
                // makes 0x0080FF.
                const int shift = word == "red" ? 0 : word == "green" ? 8 : 16;
                m_color |= v << shift;
                // An entry with no component stays unset, unlike an explicit \red0.
                m_colorSet = true;
            }
            return;
        case Destination::Text:
            break;
        }
        TextControlWord(word, param);
    }

    void TextControlWord(std::string_view word, std::optional<int> param) {
        GroupState& s = m_state;
        // No parameter or a nonzero one means on: \b turns bold on, \b0 off.
        const bool on = !param || *param != 0;
        // Section, page and row ends also end the paragraph; \line stays inside it as '\n'.
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            EndParagraph();
        } else if (word == "line") {
            Character("\n");
        } else if (word == "tab" || word == "cell") {
            Character("\t");
        } else if (word == "pard") {
            s.align = RtfAlign::Left;
        } else if (word == "ql") {
            s.align = RtfAlign::Left;
        } else if (word == "qc") {
            s.align = RtfAlign::Center;
        } else if (word == "qr") {
            s.align = RtfAlign::Right;
        } else if (word == "qj") {
            s.align = RtfAlign::Justify;
        } else if (word == "plain") {
            // Back to default size, no styles, the \deff font and colour entry 0.
            s.format.bold = s.format.italic = s.format.underline = false;
            s.format.size = kRtfDefaultSize;
            s.fontIndex = m_defaultFont;
            s.colorIndex = 0;
        } else if (word == "b") {
            s.format.bold = on;
        } else if (word == "i") {
            s.format.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw") {
            s.format.underline = on;
        } else if (word == "ulnone") {
            s.format.underline = false;
        } else if (word == "f" && param) {
            s.fontIndex = *param;
        } else if (word == "deff" && param) {
            m_defaultFont = *param;
            s.fontIndex = *param;
        } else if (word == "fs" && param && *param > 0) {
            // Sizes are in half points; a half is rounded up.
            s.format.size = (std::min(*param, kMaxHalfPoints) + 1) / 2;
        } else if (word == "cf" && param) {
            s.colorIndex = *param;
        } else if (word == "uc" && param) {
            s.unicodeSkip = std::clamp(*param, 0, kMaxUnicodeSkip);
        } else if (word == "u" && param) {
            // Values above 32767 are written as negative 16-bit numbers.
            const int code = *param < 0 ? *param + 65536 : *param;
            if (code > 0 && code <= 0xFFFF)
                Character(CharacterToCodePage(static_cast<char32_t>(code), m_codepage));
            // Set after the character is emitted, so that character is not taken as its own
            // fallback.
            m_pendingSkip = s.unicodeSkip;
        } else {
            // Named characters such as \emdash go through the code page; other unknown words do
            // nothing.
            for (const NamedCharacter& n : kNamedCharacters)
                if (word == n.word) Character(CharacterToCodePage(n.code, m_codepage));
        }
    }

    void Character(const std::string& bytes) {
        m_groupStart = false;
        // Fallback characters are counted off first, even in skipped groups, so the count runs
        // down there too.
        if (ConsumedBySkip() || Skipping()) return;
        switch (m_state.destination) {
        case Destination::Text:
            AppendText(bytes);
            break;
        case Destination::FontTable:
            for (char c : bytes) {
                // ';' ends a name; longer names keep their first 128 bytes.
                if (c == ';')
                    CommitFont();
                else if (m_fontName.size() < kMaxFontName)
                    m_fontName += c;
            }
            break;
        case Destination::ColorTable:
            for (char c : bytes)
                if (c == ';') CommitColor();
            break;
        case Destination::Skip:
            break;
        }
    }

    void CommitFont() {
        const std::size_t first = m_fontName.find_first_not_of(' ');
        // Needs an index and a name that is not all spaces; " Arial ;" stores "Arial", and emplace
        // keeps the first name given to an index, so a repeated \fN changes nothing.
        if (m_tableFont >= 0 && first != std::string::npos && m_fonts.size() < kRtfMaxTableEntries)
            m_fonts.emplace(m_tableFont,
                            m_fontName.substr(first, m_fontName.find_last_not_of(' ') + 1 - first));
        m_fontName.clear();
        m_tableFont = -1;
    }

    void ResetColor() {
        m_color = 0;
        m_colorSet = false;
    }
    void CommitColor() {
        if (m_colors.size() < static_cast<std::size_t>(kRtfMaxTableEntries))
            m_colors.push_back(m_colorSet ? std::optional<std::int32_t>(m_color) : std::nullopt);
        ResetColor();
    }

    // The group's format with its font name and colour looked up in the tables.
    WindowFont Resolved() const {
        WindowFont f = m_state.format;
        auto font = m_fonts.find(m_state.fontIndex);
        // A font index the table lacks falls back to the \deff font, then to kRtfDefaultFont.
        if (font == m_fonts.end()) font = m_fonts.find(m_defaultFont);
        f.name = font != m_fonts.end() ? font->second : std::string(kRtfDefaultFont);
        const int ci = m_state.colorIndex;
        // A negative, out-of-range or unset colour index gives 0.
        f.color = ci >= 0 && static_cast<std::size_t>(ci) < m_colors.size() &&
                          m_colors[static_cast<std::size_t>(ci)]
                      ? *m_colors[static_cast<std::size_t>(ci)]
                      : 0;
        return f;
    }

    void AppendText(const std::string& bytes) {
        WindowFont f = Resolved();
        // A run starts only when the resolved format changes, so switching to a font index with
        // the same name extends the run.
        if (m_paragraph.runs.empty() || !SameFormat(m_paragraph.runs.back().font, f))
            m_paragraph.runs.push_back({std::move(f), {}});
        m_paragraph.runs.back().text += bytes;
    }

    void EndParagraph() {
        // Taken at the paragraph's end, so the last alignment word before \par applies to the
        // whole paragraph.
        m_paragraph.align = m_state.align;
        m_paragraph.mark = Resolved();
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        // Empty paragraphs are kept, so consecutive \par give blank lines.
        m_paragraph = {};
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    int m_codepage;
    bool m_done = false;
    bool m_groupStart = false;
    int m_deepGroups = 0; // groups opened beyond the depth limit, skipped whole
    int m_pendingSkip = 0;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    int m_defaultFont = 0;
    std::map<int, std::string> m_fonts;
    int m_tableFont = -1;
    std::string m_fontName;
    std::vector<std::optional<std::int32_t>> m_colors;
    std::int32_t m_color = 0;
    bool m_colorSet = false;
    RtfDocument m_doc;
    RtfParagraph m_paragraph;
};

RtfDocument ReadPlainText(std::string_view text) {
    RtfDocument doc;
    WindowFont font;
    font.name = std::string(kRtfDefaultFont);
    font.size = kRtfDefaultSize;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        RtfParagraph p;
        p.mark = font;
        if (end > start) p.runs.push_back({font, std::string(text.substr(start, end - start))});
        doc.paragraphs.push_back(std::move(p));
        // CR LF is one break, a lone CR or LF one each: "a\r\n\nb" gives "a", an empty paragraph
        // and "b", while a final break adds no paragraph.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return doc;
}

} // namespace

std::string CharacterToCodePage(char32_t c, int codepage) {
    return Utf8ToCodePage(Utf8Of(static_cast<std::int32_t>(c)), codepage);
}

bool SameFormat(const WindowFont& a, const WindowFont& b) {
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.color == b.color;
}

std::string RtfDocument::PlainText() const {
    std::string s;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) s += '\n';
        for (const RtfRun& r : paragraphs[i].runs) s += r.text;
    }
    return s;
}

RtfDocument ReadRichText(std::string_view text, int codepage) {
    if (!text.starts_with("{\\rtf")) return ReadPlainText(text);
    // The outer group is opened here so that its end is the document's end.
    return RtfParser(text.substr(1), codepage).Parse();
}

} // namespace velto
