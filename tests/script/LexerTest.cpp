#include "script/Code.h"
#include "script/Compiler.h"
#include "script/ErrorReporter.h"
#include "script/ScriptMessages.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

struct Lexed {
    bool ok;
    std::string kinds;    // "kind@position" per token (the end just "-2"), space separated
    std::string texts;    // texts of identifiers, numbers and strings, "|" separated
    std::string recorded; // the error, if any
};

Lexed Lex(std::string_view text) {
    ErrorReporter reporter;
    CCode code(text, false);
    Diagnostics diag(reporter, code);
    std::vector<Token> tokens;
    Lexed out;
    out.ok = Tokenize(text, tokens, diag);
    for (const Token& t : tokens) {
        if (!out.kinds.empty()) out.kinds += " ";
        // The end token sits after the three spaces added to the text.
        out.kinds += std::to_string(t.kind);
        if (t.kind != tok::EndOfText) out.kinds += "@" + std::to_string(t.position);
        if (t.kind >= 0 && t.kind <= 2) out.texts += t.text + "|";
    }
    out.recorded = reporter.RecordedMessage();
    return out;
}

TEST(Lexer, TokenKindsAndPositions) {
    struct Case {
        const char* text;
        const char* kinds;
    };
    const Case cases[] = {
        {"a=b", "0@1 101@2 0@3 -2"}, // one `=` is the assignment kind
        {"a:=b", "0@1 101@2 0@4 -2"},
        {"x<>y x!=y", "0@1 207@2 0@4 0@6 207@7 0@9 -2"},
        {"a^^b a xor b", "0@1 216@2 0@4 0@6 216@8 0@12 -2"},
        {"a<=-1", "0@1 205@2 211@4 1@5 -2"},
        {"a&&b||!c", "0@1 201@2 0@4 202@5 203@7 0@8 -2"},
        {"and or not div mod", "201@1 202@5 203@8 214@12 215@16 -2"},
        {"{}begin end", "11@1 12@2 11@3 12@9 -2"},
        {"+= -= *= /= |= &= ^=", "102@1 103@4 104@7 105@10 114@13 115@16 116@19 -2"},
        {"()[];,.:", "106@1 107@2 110@3 111@4 108@5 109@6 112@7 113@8 -2"},
        {"<< >> < > == >= ~ | & ^ * /",
         "221@1 222@4 204@7 209@9 206@11 208@14 220@17 217@19 218@21 219@23 212@25 213@27 -2"},
        {"if then else while do for until repeat", "13@1 14@4 15@9 16@14 17@20 18@23 19@27 20@33 -2"},
        {"exit break continue with return switch case default var globalvar",
         "21@1 22@6 23@12 24@21 25@26 26@33 27@40 28@45 29@53 30@57 -2"},
        {"Begin IF endgame iffy _x1", "0@1 0@7 0@10 0@18 0@23 -2"}, // case-sensitive, whole words
        {"3.x", "1@1 0@3 -2"}, // a dot after a digit belongs to the number
        {"a.b .5", "0@1 112@2 0@3 1@5 -2"},
        {"  // only a comment", "-2"},
        {"/* one */ /* two\n */", "-2"},
        {"a // to the end\nb", "0@1 0@17 -2"},
        {"/* never closed", "-2"},
        {"/*/ x", "0@5 -2"}, // "/*/" closes itself
        {"'it''s' \"say \"", "2@1 2@5 2@9 -2"},
        {"\"unclosed", "2@1 -2"},
        {"\t\x01\x1f x", "0@5 -2"}, // every byte below 33 is white space
    };
    for (const Case& c : cases) {
        const Lexed l = Lex(c.text);
        EXPECT_TRUE(l.ok) << c.text;
        EXPECT_EQ(l.kinds, c.kinds) << c.text;
    }
}

TEST(Lexer, TokenTexts) {
    EXPECT_EQ(Lex("abc $1Fg 1.2.3 .5 'x\"y' \"a'b\nc\"").texts, "abc|$1F|g|1.2.3|.5|x\"y|a'b\nc|");
}

TEST(Lexer, NumberValuesAreComputedDigitByDigit) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"$1F", 31},
        {"$ff", 255},
        {"$", 0},
        {"12.5", 12.5},
        {".5", 0.5},
        {"1.2.3", 1.23},
        {"3.", 3},
        {"007", 7},
        // Each fraction digit adds d * 10^-k, scaled by repeated division.
        {"0.3", 3 * (1.0 / 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
}

TEST(Lexer, ByteThatStartsNoTokenIsAnError) {
    for (const char* text : {"a = #", "a = @", "a = ?", "a = \\", "a = \xC3\xA9"}) {
        const Lexed l = Lex(text);
        EXPECT_FALSE(l.ok) << text;
        EXPECT_EQ(l.kinds.substr(l.kinds.rfind(' ') + 1), "-1@5") << text;
        EXPECT_NE(l.recorded.find("at position 5: Unexpected symbol."), std::string::npos) << l.recorded;
    }
    EXPECT_TRUE(Lex("s = \"#\xC3\xA9\" // \xff").ok); // inside strings and comments any byte is fine
}

} // namespace
} // namespace velto
