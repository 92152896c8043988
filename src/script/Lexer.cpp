// Phase 1: the text becomes a list of tokens, each with the 1-based position of its first
// byte. Every byte below 33 is white space; there is no notion of encoding.

#include "script/Compiler.h"
#include "script/ScriptMessages.h"

#include <array>
#include <utility>

namespace velto {

namespace {

// A spelling paired with the token kind it produces. Keywords and both operator tables use it.
struct Form {
    std::string_view text;
    std::int32_t kind;
};

// Keywords are compared only after a whole identifier has been read, with an exact, case-sensitive
// match. So "Begin" stays an identifier and "endif" is never split.
constexpr std::array kKeywords = {
    Form{"begin", tok::Begin},
    Form{"end", tok::End},
    Form{"if", tok::If},
    Form{"then", tok::Then},
    Form{"else", tok::Else},
    Form{"while", tok::While},
    Form{"do", tok::Do},
    Form{"for", tok::For},
    Form{"until", tok::Until},
    Form{"repeat", tok::Repeat},
    Form{"exit", tok::Exit},
    Form{"break", tok::Break},
    Form{"continue", tok::Continue},
    Form{"with", tok::With},
    Form{"return", tok::Return},
    Form{"switch", tok::Switch},
    Form{"case", tok::Case},
    Form{"default", tok::Default},
    Form{"var", tok::Var},
    Form{"globalvar", tok::GlobalVar},
    Form{"and", tok::And},
    Form{"or", tok::Or},
    Form{"not", tok::Not},
    Form{"div", tok::Div},
    Form{"mod", tok::Mod},
    Form{"xor", tok::Xor},
};

// These are tried before the one-byte forms, so "<=" wins over "<". Some spellings share a kind:
// "&&" and "and" both give tok::And, and "!=" and "<>" both give tok::NotEqual.
constexpr std::array kTwoByteForms = {
    Form{":=", tok::Assign},       Form{"+=", tok::AddAssign}, Form{"-=", tok::SubAssign},
    Form{"*=", tok::MulAssign},    Form{"/=", tok::DivAssign}, Form{"|=", tok::OrAssign},
    Form{"&=", tok::AndAssign},    Form{"^=", tok::XorAssign}, Form{"&&", tok::And},
    Form{"||", tok::Or},           Form{"^^", tok::Xor},       Form{"<=", tok::LessEqual},
    Form{"==", tok::Equal},        Form{"!=", tok::NotEqual},  Form{"<>", tok::NotEqual},
    Form{">=", tok::GreaterEqual}, Form{"<<", tok::Shl},       Form{">>", tok::Shr},
};

// A lone "=" is tok::Assign. Only "==" yields tok::Equal at this stage.
constexpr std::array kOneByteForms = {
    Form{"{", tok::Begin},     Form{"}", tok::End},         Form{"=", tok::Assign},
    Form{"(", tok::OpenParen}, Form{")", tok::CloseParen},  Form{";", tok::Semicolon},
    Form{",", tok::Comma},     Form{"[", tok::OpenBracket}, Form{"]", tok::CloseBracket},
    Form{".", tok::Dot},       Form{":", tok::Colon},       Form{"!", tok::Not},
    Form{"<", tok::Less},      Form{">", tok::Greater},     Form{"+", tok::Plus},
    Form{"-", tok::Minus},     Form{"*", tok::Times},       Form{"/", tok::Slash},
    Form{"|", tok::BitOr},     Form{"&", tok::BitAnd},      Form{"^", tok::BitXor},
    Form{"~", tok::BitNot},
};

// Only ASCII letters and underscore count. A byte of 128 or more matches nothing below and becomes
// tok::Bad.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads the token at p (0-based) and moves p past it.
Token NextToken(std::string_view text, std::size_t& p) {
    const std::size_t n = text.size();
    Token t;
    for (;;) {
        while (p < n && static_cast<unsigned char>(text[p]) < 33) ++p;
        if (p >= n) {
            t.kind = tok::EndOfText;
            t.position = static_cast<std::int32_t>(p + 1);
            return t;
        }
        if (text[p] == '/' && p + 1 < n && text[p + 1] == '/') {
            while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
            if (p < n) ++p;
            continue;
        }
        if (text[p] == '/' && p + 1 < n && text[p + 1] == '*') {
            // An unterminated comment swallows the rest of the text.
            while (p + 1 < n && !(text[p] == '*' && text[p + 1] == '/')) ++p;
            p += 2;
            continue;
        }
        break;
    }

    const std::size_t start = p;
    t.position = static_cast<std::int32_t>(start + 1);
    // Reading text[p] here is in range, because the check above returned when p reached n.
    const char c = text[p];

    if (IsLetter(c)) {
        while (p < n && (IsLetter(text[p]) || IsDigit(text[p]))) ++p;
        t.text = std::string(text.substr(start, p - start));
        t.kind = tok::Identifier;
        for (const Form& k : kKeywords) {
            if (k.text == t.text) t.kind = k.kind;
        }
        return t;
    }

    // "$" starts a hex number. A point starts one only when a digit follows, so ".5" is a number
    // while a lone "." falls through to tok::Dot. A bare "$" gives the text "$" and the value 0.
    if (IsDigit(c) || c == '$' || (c == '.' && p + 1 < n && IsDigit(text[p + 1]))) {
        if (c == '$') {
            ++p;
            while (p < n && IsHexDigit(text[p])) ++p;
        } else {
            // Any number of points is taken here; the value ignores all but the first.
            while (p < n && (IsDigit(text[p]) || text[p] == '.')) ++p;
        }
        t.kind = tok::Number;
        // Only the spelling is kept; NumberValue turns it into a value later.
        t.text = std::string(text.substr(start, p - start));
        return t;
    }

    if (c == '"' || c == '\'') {
        // No escapes: everything up to the same quote, line breaks included. An unclosed
        // string runs to the end of the text.
        const std::size_t close = text.find(c, start + 1);
        const std::size_t end = close == std::string_view::npos ? n : close;
        t.kind = tok::String;
        // The quotes are left out of the text, and only the same quote byte closes the string. So
        // 'a"b' is the three bytes a"b.
        t.text = std::string(text.substr(start + 1, end - start - 1));
        p = close == std::string_view::npos ? n : close + 1;
        return t;
    }

    // Without a second byte, only the one-byte forms can match.
    if (p + 1 < n) {
        for (const Form& f : kTwoByteForms) {
            if (f.text[0] == c && f.text[1] == text[p + 1]) {
                t.kind = f.kind;
                p += 2;
                return t;
            }
        }
    }
    for (const Form& f : kOneByteForms) {
        if (f.text[0] == c) {
            t.kind = f.kind;
            ++p;
            return t;
        }
    }
    // One byte is consumed so that the position still advances past it.
    t.kind = tok::Bad;
    ++p;
    return t;
}

} // namespace

// Stops at the first bad token: it reports that token's position and returns false, with the bad
// token left last in the list. On success the last token is EndOfText. Its position counts the
// padding, so for the source "x" it is 5.
bool Tokenize(std::string_view source, std::vector<Token>& tokens, Diagnostics& diag) {
    // Three spaces at the end let every look-ahead of one byte stay inside the text.
    std::string text(source);
    text += "   ";
    tokens.clear();
    std::size_t p = 0;
    for (;;) {
        tokens.push_back(NextToken(text, p));
        const Token& t = tokens.back();
        if (t.kind == tok::Bad) {
            diag.Error(t.position, msg::kUnexpectedSymbol);
            return false;
        }
        if (t.kind == tok::EndOfText) return true;
    }
}

double NumberValue(std::string_view text) {
    double value = 0.0;
    // Hex digits are accumulated base 16, so "$1F" gives 1 * 16 + 15 = 31. An empty "$" returns 0.
    if (!text.empty() && text[0] == '$') {
        for (char c : text.substr(1)) {
            int d = 0;
            if (IsDigit(c)) {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = 10 + (c - 'a');
            } else if (c >= 'A' && c <= 'F') {
                d = 10 + (c - 'A');
            }
            value = value * 16.0 + d;
        }
        return value;
    }
    // After the first point each digit adds d * scale, the scale shrinking tenfold per digit;
    // further points change nothing, so 1.2.3 is 1.23.
    bool fraction = false;
    double scale = 1.0;
    for (char c : text) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        // The lexer only passes digits and points here, so d is always 0 .. 9.
        const int d = c - '0';
        if (!fraction) {
            value = value * 10.0 + d;
        } else {
            scale /= 10.0;
            // Tracing "2.05": the value becomes 2, then adds 0 * 0.1, then adds 5 * 0.01, giving
            // 2.05.
            value += d * scale;
        }
    }
    return value;
}

} // namespace velto
