/*
 * Implements the language's unary and binary operators on values. Each one returns an empty view
 * on success or a message from ScriptMessages on failure. ApplyBinary checks the operand kinds for
 * each operator and hands the work to local helpers: Concatenate and Repeat build strings through
 * a StringBuilder capped at kMaxStringLength, Compare handles all six comparisons with a
 * tolerance, and Shift and BitOperands do the 64-bit integer work. Bitwise results come back as
 * doubles.
 */
#include "script/Operators.h"

#include "script/Rounding.h"
#include "script/ScriptMessages.h"

#include <cmath>
#include <cstring>

namespace velto {

namespace {

double Bool(bool b) {
    return b ? 1.0 : 0.0;
}

// Bitwise operators work on the operands rounded to 64-bit integers; an operand without one
// makes the result 0.
bool BitOperands(const Value& a, const Value& b, std::int64_t& x, std::int64_t& y) {
    // Fails when either operand does not round into int64, for example NaN or 1e30. Because &&
    // short-circuits, y is not set when x already fails.
    return RoundToInt64(a.RealPart(), x) && RoundToInt64(b.RealPart(), y);
}

double Shift(const Value& a, const Value& b, bool left) {
    std::int64_t x, y;
    if (!BitOperands(a, b, x, y)) return 0.0;
    // The count is the low byte of the rounded right operand read as a signed byte: 0..63
    // shift by that much, 64..127 shift everything out, -128..-1 shift by their low five bits.
    const auto c = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint64_t>(y) & 0xFF));
    unsigned count;
    // A low byte of 64..127 gives 0, so 1 << 100 is 0. A right operand of 200 reads as the signed
    // byte -56 and falls through to the next line.
    if (c >= 64) return 0.0;
    // Negative counts keep their low five bits: -56 & 31 = 8, so 1 << 200 gives 256.
    count = c >= 0 ? static_cast<unsigned>(c) : static_cast<unsigned>(c) & 31u;
    // Shifting the unsigned form lets negative x shift as plain bits: -1 >> 60 gives 15 because
    // zeros enter from the top.
    const auto u = static_cast<std::uint64_t>(x);
    // Right shifts fill with zeros; the bits are read back as a signed 64-bit integer.
    return static_cast<double>(static_cast<std::int64_t>(left ? u << count : u >> count));
}

// Byte-wise ordinal comparison: negative, zero or positive.
int CompareBytes(std::string_view a, std::string_view b) {
    // Only the common prefix goes to memcmp, which is skipped when that prefix is empty. A string
    // that is a prefix of the other sorts first, so "ab" < "abc".
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string_view Concatenate(const Value& a, const Value& b, Value& out) {
    const std::string_view x = a.StringPart(), y = b.StringPart();
    if (x.size() + y.size() > kMaxStringLength) return msg::kStringTooLong;
    // The combined size is checked first. With one side empty, the result is the other operand and
    // no buffer is built.
    if (y.empty()) {
        out = a;
        return {};
    }
    if (x.empty()) {
        out = b;
        return {};
    }
    StringBuilder builder(x.size() + y.size());
    std::memcpy(builder.data(), x.data(), x.size());
    std::memcpy(builder.data() + x.size(), y.data(), y.size());
    out = builder.Finish();
    return {};
}

// A real times a string: the string repeated round(n) times, empty below 1.
std::string_view Repeat(double n, const Value& s, Value& out) {
    const std::string_view text = s.StringPart();
    std::int64_t count;
    // Rounding fails for NaN and for values outside the 64-bit range. Of those, only a positive
    // count with a non-empty string is an error.
    if (!RoundToInt64(n, count)) {
        // Beyond the 64-bit range upwards is "too many"; NaN and the far negative are none.
        if (!(n > 0) || text.empty()) {
            out = Value::EmptyString();
            return {};
        }
        return msg::kStringTooLong;
    }
    if (count < 1 || text.empty()) {
        out = Value::EmptyString();
        return {};
    }
    // Dividing the limit instead of multiplying keeps count * size from overflowing. For example,
    // "ab" times 2.6 rounds to 3 and makes "ababab", six bytes.
    if (static_cast<std::uint64_t>(count) > kMaxStringLength / text.size()) return msg::kStringTooLong;
    const std::size_t total = static_cast<std::size_t>(count) * text.size();
    StringBuilder builder(total);
    char* p = builder.data();
    for (std::int64_t i = 0; i < count; ++i, p += text.size()) std::memcpy(p, text.data(), text.size());
    out = builder.Finish();
    return {};
}

std::string_view Compare(BinaryOp op, const Value& a, const Value& b, Value& out) {
    // A real never compares with a string, not even for equality.
    if (a.kind() != b.kind()) return msg::kCannotCompare;
    // For strings, d is the memcmp sign and is at least 1 in size when the strings differ, so the
    // tolerance only matters for reals. 0.1 + 0.2 == 0.3 holds because the difference is about
    // 5.6e-17.
    const double d = a.IsReal() ? a.RealPart() - b.RealPart() : CompareBytes(a.StringPart(), b.StringPart());
    // NaN differences make every comparison false, `!=` included.
    bool r = false;
    switch (op) {
    case BinaryOp::Lt:
        r = d < -kCompareTolerance;
        break;
    case BinaryOp::Le:
        r = d <= kCompareTolerance;
        break;
    case BinaryOp::Eq:
        r = d > -kCompareTolerance && d < kCompareTolerance;
        break;
    case BinaryOp::Ne:
        r = d < -kCompareTolerance || d > kCompareTolerance;
        break;
    case BinaryOp::Ge:
        r = d >= -kCompareTolerance;
        break;
    case BinaryOp::Gt:
        r = d > kCompareTolerance;
        break;
    default:
        break;
    }
    // out is written only after every read of a and b, so it may alias either operand.
    out.SetReal(Bool(r));
    return {};
}

} // namespace

std::string_view ApplyUnary(UnaryOp op, const Value& a, Value& out) {
    // Every unary operator, Not included, rejects a string.
    if (!a.IsReal()) return msg::kWrongUnaryType;
    const double x = a.RealPart();
    switch (op) {
    case UnaryOp::Not:
        // Values below 0.5 count as false: !0.4 is 1 and !0.5 is 0.
        out.SetReal(Bool(x < 0.5));
        break;
    case UnaryOp::Neg:
        out.SetReal(-x);
        break;
    case UnaryOp::Plus:
        out.SetReal(x);
        break;
    case UnaryOp::BitNot: {
        std::int64_t v;
        // ~5 gives -6. An operand that does not round into int64 gives 0.
        out.SetReal(RoundToInt64(x, v) ? static_cast<double>(~v) : 0.0);
        break;
    }
    }
    return {};
}

std::string_view ApplyBinary(BinaryOp op, const Value& a, const Value& b, Value& out) {
    const bool reals = a.IsReal() && b.IsReal();
    const double x = a.RealPart(), y = b.RealPart();
    switch (op) {
    case BinaryOp::Add:
        if (reals) {
            out.SetReal(x + y);
            return {};
        }
        if (a.IsString() && b.IsString()) return Concatenate(a, b, out);
        return msg::kWrongTypeAdd;
    case BinaryOp::Sub:
        if (!reals) return msg::kWrongTypeSub;
        out.SetReal(x - y);
        return {};
    case BinaryOp::Mul:
        if (reals) {
            out.SetReal(x * y);
            return {};
        }
        // Only real * string repeats. A string times a real is a type error.
        if (a.IsReal() && b.IsString()) return Repeat(x, b, out);
        return msg::kWrongTypeMul;
    case BinaryOp::Div:
        if (!reals) return msg::kWrongTypeDiv;
        // Only an exact zero divisor fails; 1 / 1e-300 gives a finite real.
        if (y == 0.0) return msg::kDivisionByZero;
        out.SetReal(x / y);
        return {};
    case BinaryOp::IntDiv:
        if (!reals) return msg::kWrongTypeIntDiv;
        if (y == 0.0) return msg::kDivisionByZero;
        // Truncated toward zero in double precision, so quotients beyond 32 bits stay right.
        out.SetReal(std::trunc(x / y));
        return {};
    case BinaryOp::Mod:
        if (!reals) return msg::kWrongTypeMod;
        if (y == 0.0) return msg::kModuloByZero;
        // a - t * b with t the quotient truncated toward zero: 5.5 mod 2 = 1.5, -7 mod 3 = -1.
        out.SetReal(x - std::trunc(x / y) * y);
        return {};
    case BinaryOp::And:
        if (!reals) return msg::kWrongTypeAnd;
        // Truth is x >= 0.5, the same test that Not uses.
        out.SetReal(Bool(x >= 0.5 && y >= 0.5));
        return {};
    case BinaryOp::Or:
        if (!reals) return msg::kWrongTypeOr;
        out.SetReal(Bool(x >= 0.5 || y >= 0.5));
        return {};
    case BinaryOp::Xor:
        if (!reals) return msg::kWrongTypeXor;
        out.SetReal(Bool((x >= 0.5) != (y >= 0.5)));
        return {};
    case BinaryOp::BitOr:
    case BinaryOp::BitAnd:
    case BinaryOp::BitXor: {
        if (!reals) {
            return op == BinaryOp::BitOr    ? msg::kWrongTypeBitOr
                   : op == BinaryOp::BitAnd ? msg::kWrongTypeBitAnd
                                            : msg::kWrongTypeBitXor;
        }
        std::int64_t i, j;
        // As with shifts, an operand beyond the int64 range makes the result 0 rather than an
        // error: 1e30 | 1 gives 0.
        if (!BitOperands(a, b, i, j)) {
            out.SetReal(0.0);
            return {};
        }
        const std::int64_t r = op == BinaryOp::BitOr ? (i | j) : op == BinaryOp::BitAnd ? (i & j) : (i ^ j);
        out.SetReal(static_cast<double>(r));
        return {};
    }
    case BinaryOp::Shl:
        if (!reals) return msg::kWrongTypeShl;
        out.SetReal(Shift(a, b, true));
        return {};
    case BinaryOp::Shr:
        if (!reals) return msg::kWrongTypeShr;
        out.SetReal(Shift(a, b, false));
        return {};
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Ge:
    case BinaryOp::Gt:
        return Compare(op, a, b, out);
    }
    return {};
}

} // namespace velto
