/*
 * Converts between reals and text and implements the string handlers of the math unit. FormatFixed
 * rebuilds fixed notation from the digits of std::to_chars scientific output, RealToText uses it
 * for `string`, and ParseReal checks the text's form itself before handing it to std::from_chars
 * for `real`. Each handler reads its arguments through FunctionArgs, so a real where a string is
 * expected reads as empty text. When a result would be too long, FitsInString reports the error
 * and the handler returns, leaving result at its starting real 0.
 */
#include "script/Function_String.h"

#include "script/Operators.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace velto {

namespace {

// Reports "String too long." when a result would exceed the longest string.
bool FitsInString(ScriptEngine& engine, std::uint64_t length) {
    // Lengths arrive as 64-bit values, so a sum of two sizes or a requested width is checked
    // before it is narrowed to size_t.
    if (length <= kMaxStringLength) return true;
    engine.errors.ReportRuntimeError(msg::kStringTooLong, false);
    return false;
}

// Every control byte and the space count as white space; bytes from 128 up do not.
bool IsSpace(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Keeps the bytes for which keep() holds.
template <class Keep> Value Filter(std::string_view text, Keep keep) {
    std::string out;
    for (char c : text) {
        if (keep(c)) out += c;
    }
    return Value::String(out);
}

// Maps every byte through f.
template <class Map> Value Transform(std::string_view text, Map f) {
    std::string out(text);
    for (char& c : out) c = f(c);
    return Value::String(out);
}

} // namespace

// ---- numbers and text -------------------------------------------------------------------------

std::optional<std::string> FormatFixed(double x, int significant, int decimals) {
    // NaN and infinities have no fixed form; callers substitute their own error text.
    if (!std::isfinite(x)) return std::nullopt;
    // The shortest scientific form with `significant` digits: "-d.ddde+XX".
    char sci[64];
    // A precision of significant-1 gives exactly `significant` digits: for x = -0.5 and 10 digits
    // the text is "-5.000000000e-01".
    const auto [end, ec] =
        std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific, significant - 1);
    if (ec != std::errc{}) return std::nullopt;
    const std::string_view text(sci, static_cast<std::size_t>(end - sci));
    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    int exponent = 0;
    // from_chars takes '-' but not a leading '+', so only the exponent's plus sign is skipped;
    // "-01" reads as -1.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);
    // An integer part longer than `significant` digits keeps the scientific text, e.g. 1e10 with
    // 10 digits gives "1.000000000e+10".
    if (exponent + 1 > significant) return std::string(text);

    std::string digits; // the significant digits, without sign and point
    for (char c : text.substr(0, ePos)) {
        if (IsDigit(c)) digits += c;
    }
    // All digits with the point after the first `point` of them.
    std::size_t point = 1;
    // For a negative exponent the leading zeros are written out so the point still falls after the
    // first digit: -0.5 gives "05000000000" with point 1.
    if (exponent >= 0) {
        point = static_cast<std::size_t>(exponent) + 1;
    } else {
        digits.insert(0, static_cast<std::size_t>(-exponent), '0');
    }
    // Digits are kept up to `decimals` past the point; resize pads with zeros when there are
    // fewer, e.g. exponent 5 with 18 significant digits and 18 decimals needs 24.
    const std::size_t keep = point + static_cast<std::size_t>(decimals);
    // The first dropped digit decides: 0.995 to two decimals keeps "099", sees '5' and becomes
    // "100", printed "1.00".
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep, '0');
    // The carry runs left through nines; if every kept digit was a nine, a new leading 1 widens
    // the integer part: 9.996 to two decimals turns "999" into "1000" and prints "10.00".
    if (roundUp) {
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[i - 1];
        }
    }
    std::string integer = digits.substr(0, point);
    // Leading zeros go, but never the last digit, so an integer part of "0" stays "0".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    const std::string fraction = digits.substr(point);
    // A value that rounds to all zeros loses its sign: -0.001 with two decimals is "0.00", not
    // "-0.00".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += integer;
    // With zero decimals there is no point and the fraction is empty.
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string RealToText(double x) {
    if (!std::isfinite(x)) return std::string(msg::kNumberTextError);
    // Whole numbers within 64 bits are written exactly; beyond that the fixed form switches
    // to scientific notation anyway.
    if (x == std::trunc(x) && std::fabs(x) < 9223372036854775808.0) {
        // -0.0 passes the test and prints as "0"; 3.0 prints "3".
        return std::to_string(static_cast<std::int64_t>(x));
    }
    // Other reals go through the fixed form: 2.5 prints "2.50".
    return FormatFixed(x, 10, 2).value_or(std::string(msg::kNumberTextError));
}

std::optional<double> ParseReal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // Text of only white space also reads as 0.
    if (text.empty()) return 0.0;

    // Check the form first: the number parser also takes "inf", "nan" and hexadecimal.
    std::size_t i = 0;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::size_t intEnd = i;
    std::size_t fracStart = i, fracEnd = i;
    if (i < text.size() && text[i] == '.') {
        fracStart = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        fracEnd = i;
    }
    // At least one digit is needed on one side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (intEnd == intStart && fracEnd == fracStart) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t expStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // The exponent saturates at 10^9, so a long digit run cannot overflow the 64-bit
            // accumulator.
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1000000000);
        }
        // An 'e' with no digits after it, as in "1e" or "1e+", is no number.
        if (i == expStart) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left after the exponent, such as a second point or sign, rejects the text.
    if (i != text.size()) return std::nullopt;

    // The form is already checked, so a leading '+' is the only part from_chars would refuse.
    const std::string_view number = text.substr(text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc{} && end == number.data() + number.size()) return value;
    // Only an out-of-range result is examined further; any other failure means no number.
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: too large is an error, too small is zero. The decimal magnitude is the
    // place of the first non-zero digit plus the exponent.
    const std::string_view whole = text.substr(intStart, intEnd - intStart);
    const std::string_view part = text.substr(fracStart, fracEnd - fracStart);
    std::int64_t magnitude = 0;
    if (const std::size_t nz = whole.find_first_not_of('0'); nz != std::string_view::npos) {
        magnitude = static_cast<std::int64_t>(whole.size() - nz);
    } else if (const std::size_t fz = part.find_first_not_of('0'); fz != std::string_view::npos) {
        magnitude = -static_cast<std::int64_t>(fz);
    }
    // For "1e400" the magnitude is 1 and the sum 401, so the text is rejected; for "0.001e-400"
    // the whole part has no non-zero digit, the first one in "001" is at place 2, and the sum -402
    // gives zero.
    if (magnitude + exponent > 0) return std::nullopt;
    // The sign survives on an underflowed zero: "-1e-400" gives -0.0.
    return negative ? -0.0 : 0.0;
}

void math_real(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    // A real argument is returned unchanged, without a trip through text.
    if (args.arg(0).IsReal()) {
        result = args.arg(0);
        return;
    }
    if (const auto value = ParseReal(args.argString(0))) {
        result.SetReal(*value);
    } else {
        // On bad text the error is reported and result keeps its starting real 0.
        engine.errors.ReportRuntimeError(msg::kErrorInReal, false);
    }
}

void math_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    // A string passes through unchanged, so string("a") is "a".
    result = args.arg(0).IsString() ? args.arg(0) : Value::String(RealToText(args.argReal(0)));
}

// Up to 18 significant digits and 0 .. 18 decimals; padded on the left with spaces.
void math_string_format(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    // A string argument is returned as it is, without padding.
    if (args.arg(0).IsString()) {
        result = args.arg(0);
        return;
    }
    // Decimals outside 0..18 are clamped; a NaN count reads as the smallest 32-bit integer and so
    // becomes 0.
    const int decimals = std::clamp(args.argInt(2), 0, 18);
    const auto text = FormatFixed(args.argReal(0), 18, decimals);
    if (!text) {
        result = Value::String(msg::kNumberTextError);
        return;
    }
    // The width is not narrowed to 32 bits, so a width beyond the longest string is an error
    // rather than a silently shorter text.
    std::int64_t total = 0;
    // A width with no integer, or one no wider than the text, returns the text without padding.
    if (!RoundToInt64(args.argReal(1), total) || total <= static_cast<std::int64_t>(text->size())) {
        result = Value::String(*text);
        return;
    }
    if (!FitsInString(engine, static_cast<std::uint64_t>(total))) return;
    StringBuilder builder(static_cast<std::size_t>(total));
    // Example: 3.14159 with width 8 and 2 decimals formats as "3.14", so pad is 4 and the result
    // is "    3.14".
    const std::size_t pad = static_cast<std::size_t>(total) - text->size();
    std::memset(builder.data(), ' ', pad);
    std::memcpy(builder.data() + pad, text->data(), text->size());
    result = builder.Finish();
}

// The byte round(x) mod 256, counted upwards for negative numbers: chr(-1) is byte 255.
void math_chr(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    std::int64_t n = 0;
    RoundToInt64(args.argReal(0), n); // no integer: byte 0
    // Adding 256 before the second modulus maps negative remainders into 0..255: -1 gives (-1 +
    // 256) % 256 = 255, and 300 gives 44.
    const char byte = static_cast<char>(static_cast<unsigned char>(((n % 256) + 256) % 256));
    result = Value::String(std::string_view(&byte, 1));
}

void math_ord(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view s = args.argString(0);
    // The first byte is read unsigned, so the result is 0..255; empty text gives 0.
    result.SetReal(s.empty() ? 0 : static_cast<unsigned char>(s.front()));
}

// ---- strings ----------------------------------------------------------------------------------

void math_string_length(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    result.SetReal(static_cast<double>(args.argString(0).size()));
}

void math_string_pos(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    const std::string_view sub = args.argString(0);
    // The substring comes first, then the text searched. An empty substring finds nothing;
    // pos("b", "abc") is 2 (1-based), and a miss is 0.
    const std::size_t at = sub.empty() ? std::string_view::npos : args.argString(1).find(sub);
    result.SetReal(at == std::string_view::npos ? 0 : static_cast<double>(at + 1));
}

namespace {

// The part of s from 1-based index (below 1 counts as 1) of at most count bytes.
std::string_view Copy(std::string_view s, std::int32_t index, std::int32_t count) {
    // Clamping to 1 before subtracting keeps the smallest 32-bit index from underflowing; from is
    // 0-based.
    const std::int64_t from = std::max<std::int64_t>(index, 1) - 1;
    if (count < 1 || from >= static_cast<std::int64_t>(s.size())) return {};
    // substr shortens count to the bytes left: Copy("hello", 2, 10) is "ello", Copy("hello", 0, 2)
    // is "he", and an index past the end gives empty text.
    return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

} // namespace

void math_string_copy(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    result = Value::String(Copy(args.argString(0), args.argInt(1), args.argInt(2)));
}

void math_string_char_at(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value& result) {
    // A single byte, or empty text when the index is past the end.
    result = Value::String(Copy(args.argString(0), args.argInt(1), 1));
}

void math_string_delete(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const std::string_view s = args.argString(0);
    const std::int32_t index = args.argInt(1);
    const std::int32_t count = args.argInt(2);
    // An index outside 1..length or a count below 1 leaves the text unchanged; unlike copy, an
    // index below 1 is not raised to 1.
    if (index < 1 || index > static_cast<std::int64_t>(s.size()) || count < 1) {
        result = Value::String(s);
        return;
    }
    std::string out(s);
    // erase stops at the end of the text: delete("hello", 2, 10) gives "h".
    out.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    result = Value::String(out);
}

void math_string_insert(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const std::string_view sub = args.argString(0);
    const std::string_view s = args.argString(1);
    // The length check comes before the copy; on failure result stays real 0.
    if (!FitsInString(engine, std::uint64_t{sub.size()} + s.size())) return;
    // The position is clamped to 1..length+1, so an index below 1 prepends and one beyond the end
    // appends: insert("X", "abc", 2) gives "aXbc".
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(args.argInt(2), 1, s.size() + 1) - 1);
    std::string out(s);
    out.insert(at, sub);
    result = Value::String(out);
}

void math_string_lower(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    // Only ASCII A..Z change; other bytes, including those above 127, are copied as they are.
    result = Transform(args.argString(0), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
}

void math_string_upper(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    result = Transform(args.argString(0), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
}

// The same rule as a number times a string: round(count) copies, none below 1.
void math_string_repeat(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    // The string comes from argument 0 and the count from argument 1, but the count goes on the
    // left of the multiplication; a non-empty error text from ApplyBinary is reported.
    const std::string_view error =
        ApplyBinary(BinaryOp::Mul, Value(args.argReal(1)), Value::String(args.argString(0)), result);
    if (!error.empty()) engine.errors.ReportRuntimeError(error, false);
}

void math_string_letters(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value& result) {
    // ASCII letters only; bytes above 127 are dropped.
    result = Filter(args.argString(0), IsLetter);
}

void math_string_digits(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    result = Filter(args.argString(0), IsDigit);
}

void math_string_lettersdigits(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                               Value& result) {
    result = Filter(args.argString(0), [](char c) { return IsLetter(c) || IsDigit(c); });
}

namespace {

// s with the first (or every) non-overlapping occurrence of sub, scanning from the left,
// replaced by with. An empty sub matches nothing.
void Replace(ScriptEngine& engine, const FunctionArgs& args, bool all, Value& result) {
    const std::string_view s = args.argString(0);
    const std::string_view sub = args.argString(1);
    const std::string_view with = args.argString(2);
    // A first pass only counts matches, stopping at one unless all is set, so the final length can
    // be checked before anything is built.
    std::uint64_t count = 0;
    if (!sub.empty()) {
        // Searching resumes after the whole match, so matches never overlap: in "aaa", "aa"
        // matches once.
        for (std::size_t at = s.find(sub); at != std::string_view::npos; at = s.find(sub, at + sub.size())) {
            ++count;
            if (!all) break;
        }
    }
    if (count == 0) {
        result = Value::String(s);
        return;
    }
    // Non-overlapping matches cover at most s.size() bytes, so the subtraction stays in range.
    // Example: replacing every "aa" in "aaa" by "b" gives 3 - 2 + 1 = 2 bytes, "ba".
    if (!FitsInString(engine, s.size() - count * sub.size() + count * with.size())) return;
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size() - count * sub.size() + count * with.size()));
    std::size_t from = 0;
    for (std::uint64_t n = 0; n < count; ++n) {
        // This pass repeats the counting pass's searches from the same starting points, so it
        // finds exactly the counted matches.
        const std::size_t at = s.find(sub, from);
        out.append(s.substr(from, at - from)).append(with);
        from = at + sub.size();
    }
    out.append(s.substr(from));
    result = Value::String(out);
}

} // namespace

void math_string_replace(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value& result) {
    Replace(engine, args, false, result);
}

void math_string_replace_all(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                             Value& result) {
    Replace(engine, args, true, result);
}

void math_string_count(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    // Here the substring comes first and the text second, the reverse of replace. Counting does
    // not overlap, so "aa" in "aaaa" counts 2 and in "aaa" counts 1; an empty substring counts 0.
    const std::string_view sub = args.argString(0);
    const std::string_view s = args.argString(1);
    double count = 0;
    if (!sub.empty()) {
        for (std::size_t at = s.find(sub); at != std::string_view::npos; at = s.find(sub, at + sub.size())) {
            ++count;
        }
    }
    result.SetReal(count);
}

} // namespace velto
