#include "script/Function_Math.h"

#include "script/Function_String.h"
#include "script/Random.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace velto {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kSignTolerance = 1e-13;

// A floating-point fault, judged from the operands and the result the way the hardware flags
// it: a NaN made from operands that are no NaN is an invalid operation, an infinity made from
// finite operands an overflow or a division by zero.
bool Faulted(double result, std::initializer_list<double> operands) {
    if (std::isnan(result)) {
        return std::none_of(operands.begin(), operands.end(), [](double x) { return std::isnan(x); });
    }
    if (std::isinf(result)) {
        return std::all_of(operands.begin(), operands.end(), [](double x) { return std::isfinite(x); });
    }
    return false;
}

// Sets the result, or reports the function's message when the operation faulted.
void Checked(ScriptEngine& engine, Value& result, double value, bool faulted, std::string_view message) {
    if (faulted) {
        engine.errors.ReportRuntimeError(message, false);
    } else {
        result.SetReal(value);
    }
}

// ---- type tests and random numbers ------------------------------------------------------------

void math_is_real(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(args.arg(0).IsReal() ? 1 : 0);
}

void math_is_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    result.SetReal(args.arg(0).IsString() ? 1 : 0);
}

void math_random(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(args.argReal(0) * GameRandom().NextReal());
}

void math_random_range(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    const double x1 = args.argReal(0), x2 = args.argReal(1);
    result.SetReal(x1 + GameRandom().NextReal() * (x2 - x1));
}

// An integer in 0 .. floor(x); below 0 the mirror image, -irandom(-x). One draw either way,
// so the sequence does not depend on the arguments.
double IntegerUpTo(double x) {
    const double top = std::floor(x);
    if (top < 0) return 0.0 - GameRandom().NextBelow(std::floor(-x) + 1);
    return GameRandom().NextBelow(top + 1);
}

void math_irandom(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(IntegerUpTo(args.argReal(0)));
}

// An integer in floor(x1) .. floor(x2); reversed bounds are swapped.
void math_irandom_range(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    double low = std::floor(args.argReal(0)), high = std::floor(args.argReal(1));
    if (high < low) std::swap(low, high);
    result.SetReal(low + GameRandom().NextBelow(high - low + 1));
}

void math_random_set_seed(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    GameRandom().SetSeed(static_cast<std::uint32_t>(args.argInt(0)));
}

void math_random_get_seed(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&,
                          Value& result) {
    result.SetReal(static_cast<std::int32_t>(GameRandom().Seed()));
}

void math_randomize(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GameRandom().SetSeed(engine.services->ClockSeed());
}

// ---- arithmetic -------------------------------------------------------------------------------

void math_abs(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(std::fabs(args.argReal(0)));
}

// Ties to even: round(2.5) is 2, round(-2.5) is -2. A real too large for 64 bits is whole
// already and stays as it is.
void math_round(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const double x = args.argReal(0);
    std::int64_t n;
    result.SetReal(RoundToInt64(x, n) ? static_cast<double>(n) : x);
}

// A whole real narrowed to 32 bits, saturating; NaN has no integer and gives the smallest one.
double ToInt32(double whole) {
    if (std::isnan(whole)) return kInvalidInt32;
    return std::clamp(whole, double{std::numeric_limits<std::int32_t>::min()},
                      double{std::numeric_limits<std::int32_t>::max()}) +
           0.0; // -0 becomes 0
}

void math_floor(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(ToInt32(std::floor(args.argReal(0))));
}

void math_ceil(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(ToInt32(std::ceil(args.argReal(0))));
}

void math_sign(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const double x = args.argReal(0);
    result.SetReal(x >= kSignTolerance ? 1 : x <= -kSignTolerance ? -1 : 0);
}

// x - trunc(x), keeping the sign: frac(-1.25) is -0.25.
void math_frac(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const double x = args.argReal(0);
    result.SetReal(x - std::trunc(x));
}

void math_sqrt(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    const double x = args.argReal(0);
    Checked(engine, result, std::sqrt(x), x < 0, msg::kSqrtNegative);
}

void math_sqr(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const double x = args.argReal(0);
    result.SetReal(x * x);
}

void math_exp(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
              Value& result) {
    const double x = args.argReal(0);
    const double r = std::exp(x);
    Checked(engine, result, r, Faulted(r, {x}), msg::kErrorInExp);
}

// Logarithms fault at 0 (division by zero) and below (invalid operation).
void math_ln(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
             Value& result) {
    const double x = args.argReal(0);
    const double r = std::log(x);
    Checked(engine, result, r, Faulted(r, {x}), msg::kErrorInLn);
}

void math_log2(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    const double x = args.argReal(0);
    const double r = std::log2(x);
    Checked(engine, result, r, Faulted(r, {x}), msg::kErrorInLog2);
}

void math_log10(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                Value& result) {
    const double x = args.argReal(0);
    const double r = std::log10(x);
    Checked(engine, result, r, Faulted(r, {x}), msg::kErrorInLog10);
}

void math_sin(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(std::sin(args.argReal(0)));
}

void math_cos(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(std::cos(args.argReal(0)));
}

void math_tan(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(std::tan(args.argReal(0)));
}

// arcsin and arccos go through atan2 with sqrt((1 + x)(1 - x)), which faults outside -1 .. 1.
void math_arcsin(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    const double x = args.argReal(0);
    const double product = (1 + x) * (1 - x);
    const double root = std::sqrt(product);
    Checked(engine, result, std::atan2(x, root), Faulted(root, {product}), msg::kErrorInArcsin);
}

void math_arccos(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    const double x = args.argReal(0);
    const double product = (1 + x) * (1 - x);
    const double root = std::sqrt(product);
    Checked(engine, result, std::atan2(root, x), Faulted(root, {product}), msg::kErrorInArccos);
}

void math_arctan(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    const double x = args.argReal(0);
    const double r = std::atan2(x, 1.0);
    Checked(engine, result, r, Faulted(r, {x}), msg::kErrorInArctan);
}

void math_arctan2(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                  Value& result) {
    const double y = args.argReal(0), x = args.argReal(1);
    const double r = std::atan2(y, x);
    Checked(engine, result, r, Faulted(r, {y, x}), msg::kErrorInArctan2);
}

void math_degtorad(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(args.argReal(0) * kRadiansPerDegree);
}

void math_radtodeg(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    result.SetReal(args.argReal(0) * kDegreesPerRadian);
}

// Faults where the hardware would: a negative base with a fractional exponent (invalid), 0
// to a negative power (division by zero), a result too large (overflow).
void math_power(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                Value& result) {
    const double x = args.argReal(0), y = args.argReal(1);
    const double r = std::pow(x, y);
    Checked(engine, result, r, Faulted(r, {x, y}), msg::kErrorInPower);
}

// The logarithm of the second argument to the base of the first, ln(x) / ln(base); every
// step can fault, including a base of 1.
void math_logn(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    const double base = args.argReal(0), x = args.argReal(1);
    const double lx = std::log(x), lb = std::log(base);
    const double r = lx / lb;
    Checked(engine, result, r, Faulted(lx, {x}) || Faulted(lb, {base}) || Faulted(r, {lx, lb}),
            msg::kErrorInLogn);
}

// ---- aggregates -------------------------------------------------------------------------------

// The result starts as the first argument; a later argument replaces it when it is smaller
// (larger) by the rule of the result's current kind: its real part against a real, bytes
// against a string. The replacing argument is copied whole, kind included.
template <bool kLarger> void Extreme(const FunctionArgs& args, Value& result) {
    if (args.count() == 0) return;
    result = args.arg(0);
    for (int i = 1; i < args.count(); ++i) {
        const Value& a = args.arg(i);
        bool replace;
        if (result.IsReal()) {
            replace = kLarger ? a.RealPart() > result.RealPart() : a.RealPart() < result.RealPart();
        } else {
            replace = kLarger ? a.StringPart() > result.StringPart() : a.StringPart() < result.StringPart();
        }
        if (replace) result = a;
    }
}

void math_min(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    Extreme<false>(args, result);
}

void math_max(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    Extreme<true>(args, result);
}

void math_mean(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    if (args.count() == 0) return;
    double sum = 0;
    for (int i = 0; i < args.count(); ++i) sum += args.argReal(i);
    result.SetReal(sum / args.count());
}

// The first argument m, in argument order, with fewer than n/2 arguments below it and at
// least n/2 at most it; for an even count the lower middle value.
void math_median(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const int n = args.count();
    for (int i = 0; i < n; ++i) {
        const double m = args.argReal(i);
        int below = 0, atMost = 0;
        for (int j = 0; j < n; ++j) {
            below += args.argReal(j) < m;
            atMost += args.argReal(j) <= m;
        }
        if (2 * below < n && 2 * atMost >= n) {
            result.SetReal(m);
            return;
        }
    }
}

void math_choose(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    if (args.count() == 0) return;
    result = args.arg(static_cast<int>(GameRandom().NextBelow(args.count())));
}

// ---- geometry ---------------------------------------------------------------------------------

void math_point_distance(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value& result) {
    const double dx = args.argReal(2) - args.argReal(0);
    const double dy = args.argReal(3) - args.argReal(1);
    result.SetReal(std::sqrt(dx * dx + dy * dy));
}

// Degrees counter-clockwise on a screen whose y axis points down, so (0, -10) is 90.
void math_point_direction(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value& result) {
    const double dx = args.argReal(2) - args.argReal(0);
    const double dy = args.argReal(3) - args.argReal(1);
    if (dx != 0) {
        const double t = std::atan2(dy, dx) * kDegreesPerRadian;
        result.SetReal(t > 0 ? 360 - t : -t);
    } else {
        result.SetReal(dy > 0 ? 270 : dy == 0 ? 0 : 90);
    }
}

// A length within 0.0001 of a whole number becomes that number, so lengthdir_x(10, 90) is
// exactly 0 rather than 6e-16.
double Snap(double x) {
    const double whole = std::round(x);
    return std::fabs(x - whole) < 0.0001 ? whole + 0.0 : x;
}

void math_lengthdir_x(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    result.SetReal(Snap(args.argReal(0) * std::cos(args.argReal(1) * kRadiansPerDegree)));
}

void math_lengthdir_y(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    result.SetReal(Snap(-args.argReal(0) * std::sin(args.argReal(1) * kRadiansPerDegree)));
}

constexpr FunctionRow kMathFunctions[] = {
    {"is_real", math_is_real, 1},
    {"is_string", math_is_string, 1},
    {"random", math_random, 1},
    {"random_range", math_random_range, 2},
    {"irandom", math_irandom, 1},
    {"irandom_range", math_irandom_range, 2},
    {"random_set_seed", math_random_set_seed, 1},
    {"random_get_seed", math_random_get_seed, 0},
    {"randomize", math_randomize, 0},
    {"abs", math_abs, 1},
    {"round", math_round, 1},
    {"floor", math_floor, 1},
    {"ceil", math_ceil, 1},
    {"sign", math_sign, 1},
    {"frac", math_frac, 1},
    {"sqrt", math_sqrt, 1},
    {"sqr", math_sqr, 1},
    {"exp", math_exp, 1},
    {"ln", math_ln, 1},
    {"log2", math_log2, 1},
    {"log10", math_log10, 1},
    {"sin", math_sin, 1},
    {"cos", math_cos, 1},
    {"tan", math_tan, 1},
    {"arcsin", math_arcsin, 1},
    {"arccos", math_arccos, 1},
    {"arctan", math_arctan, 1},
    {"arctan2", math_arctan2, 2},
    {"degtorad", math_degtorad, 1},
    {"radtodeg", math_radtodeg, 1},
    {"power", math_power, 2},
    {"logn", math_logn, 2},
    {"min", math_min, kAnyArgumentCount},
    {"max", math_max, kAnyArgumentCount},
    {"min3", math_min, 3},
    {"max3", math_max, 3},
    {"mean", math_mean, kAnyArgumentCount},
    {"median", math_median, kAnyArgumentCount},
    {"choose", math_choose, kAnyArgumentCount},
    {"real", math_real, 1},
    {"string", math_string, 1},
    {"string_format", math_string_format, 3},
    {"chr", math_chr, 1},
    {"ord", math_ord, 1},
    {"string_length", math_string_length, 1},
    {"string_pos", math_string_pos, 2},
    {"string_copy", math_string_copy, 3},
    {"string_char_at", math_string_char_at, 2},
    {"string_delete", math_string_delete, 3},
    {"string_insert", math_string_insert, 3},
    {"string_lower", math_string_lower, 1},
    {"string_upper", math_string_upper, 1},
    {"string_repeat", math_string_repeat, 2},
    {"string_letters", math_string_letters, 1},
    {"string_digits", math_string_digits, 1},
    {"string_lettersdigits", math_string_lettersdigits, 1},
    {"string_replace", math_string_replace, 3},
    {"string_replace_all", math_string_replace_all, 3},
    {"string_count", math_string_count, 2},
    {"point_distance", math_point_distance, 4},
    {"point_direction", math_point_direction, 4},
    {"lengthdir_x", math_lengthdir_x, 2},
    {"lengthdir_y", math_lengthdir_y, 2},
};

static_assert(std::size(kMathFunctions) == 63);

} // namespace

std::span<const FunctionRow> MathFunctionRows() {
    return kMathFunctions;
}

} // namespace velto
