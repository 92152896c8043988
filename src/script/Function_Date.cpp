/*
 * Script functions for the clipboard and for dates, where a date is a real whose whole part counts
 * days from 30 December 1899 and whose fraction is the time of day. SplitDate decodes such a real
 * into DateParts (civil date, time fields, weekday, day number and millisecond of day), and
 * MakeDate encodes a day number and millisecond back, subtracting the fraction for negative days.
 * Handlers split their arguments, compute on day numbers, instants or civil fields, and re-encode.
 * When an argument does not split, they return without touching the result. Date texts use a time
 * locale read once from the environment and held in a function-local static.
 */
#include "script/Function_Date.h"

#include "script/Rounding.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace velto {

// ---- calendar ---------------------------------------------------------------------------------

namespace {

constexpr std::int64_t kMillisecondsPerHour = 3600000;
constexpr std::int64_t kMillisecondsPerMinute = 60000;
// 30 December 1899 counted from 1 January 1970.
constexpr std::int64_t kEpochFrom1970 = -25569;
// Dates further away than this name no day; their milliseconds would not fit in 64 bits.
constexpr double kMaxDays = 1e10;

// Division rounding toward negative infinity, where C++ rounds toward zero: FloorDiv(-1, 400) is 0
// - 1 = -1, which keeps eras, years and days correct before year 0 and before 1970; b must not be
// zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The proleptic Gregorian calendar in 400-year eras of 146097 days, counted from 1 March so
// that the leap day comes last.
std::int64_t DaysFrom1970(std::int64_t y, int m, int d) {
    // January and February count as months 11 and 12 of the previous year, so 29 February 2024
    // becomes the last day of March-based year 2023.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // Days before the month within the March-based year: for May the index is 2, and (306 + 2) / 5
    // = 61 = 31 + 30.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // yearOfEra lies in 0..399, so the leap-day terms never see a negative value.
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked check: 1 January 1970 gives y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFrom1970: splits a count of days from 1970 into year, month (1..12) and day.
void CivilFrom1970(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // Removes the era's leap days before dividing by 365, so the era's last day (146096) still
    // gives year 399 rather than 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month index counted from March, 0..11, reversing the formula of DaysFrom1970.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Moves January and February back into the calendar year they belong to.
    y = yearOfEra + era * 400 + (m <= 2);
}

// Milliseconds since 30 December 1899 at midnight, counting forward through the time of day
// also before that day.
std::int64_t InstantOf(const DateParts& p) {
    return p.dayNumber * kMillisecondsPerDay + p.millisecond;
}

// The floored day keeps the millisecond part in 0..one day, and MakeDate then applies the
// negative-date rule: instant -64800000 gives day -1, millisecond 21600000, and the real -1.25.
double DateOfInstant(std::int64_t instant) {
    const std::int64_t day = FloorDiv(instant, kMillisecondsPerDay);
    return MakeDate(day, instant - day * kMillisecondsPerDay);
}

// One-based: 1 January gives 1.
std::int64_t DayOfYear(const DateParts& p) {
    return p.dayNumber - DayNumberOf(p.year, 1, 1) + 1;
}

// Returns 1 for Sunday through 7 for Saturday; the extra +7 and % 7 bring C++'s negative
// remainders into range, so day -1 gives ((-1 + 7) % 7 + 6) % 7 + 1 = 6, a Friday.
int WeekdayOf(std::int64_t dayNumber) {
    // Day 0 was a Saturday.
    return static_cast<int>((((dayNumber % 7) + 7) % 7 + 6) % 7) + 1;
}

// A year has 53 ISO weeks when it starts on a Thursday, or on a Wednesday in a leap year.
int IsoWeeksInYear(std::int64_t year) {
    // Under WeekdayOf's numbering 5 is Thursday and 4 is Wednesday.
    const int first = WeekdayOf(DayNumberOf(year, 1, 1));
    return first == 5 || (first == 4 && IsLeapYear(year)) ? 53 : 52;
}

// The ISO 8601 week: weeks start on Monday, and week 1 holds the year's first Thursday.
std::int64_t IsoWeek(const DateParts& p) {
    // Converts to ISO numbering, Monday 1 through Sunday 7.
    const int isoWeekday = p.weekday == 1 ? 7 : p.weekday - 1;
    // Example: 1 January 2021 is a Friday (ISO 5) with day of year 1, so (1 - 5 + 10) / 7 = 0 and
    // the day falls in the previous year's last week, week 53 since 2020 began on a leap-year
    // Wednesday.
    const std::int64_t week = (DayOfYear(p) - isoWeekday + 10) / 7;
    if (week < 1) return IsoWeeksInYear(p.year - 1);
    // Late December days past the year's last ISO week belong to week 1 of the next year; only the
    // week number is returned, not its year.
    if (week > IsoWeeksInYear(p.year)) return 1;
    return week;
}

// Years are limited to 1..9999; the month check comes before DaysInMonth, so its 0 for a bad month
// is never relied on here.
bool ValidDate(std::int32_t y, std::int32_t m, std::int32_t d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Seconds stop at 59; there is no leap second.
bool ValidTime(std::int32_t h, std::int32_t mi, std::int32_t s) {
    return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

std::int64_t TimeMilliseconds(std::int32_t h, std::int32_t mi, std::int32_t s) {
    // Milliseconds from midnight: 1:02:03 gives 3723000.
    return ((std::int64_t{h} * 60 + mi) * 60 + s) * 1000;
}

} // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Months outside 1..12 give 0 days.
int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Shifts the 1970-based count so 30 December 1899 is day 0; 1 January 1900 gives -25567 + 25569 =
// 2.
std::int64_t DayNumberOf(std::int64_t year, int month, int day) {
    return DaysFrom1970(year, month, day) - kEpochFrom1970;
}

// The fraction's magnitude is the time of day for either sign: MakeDate(-1, 21600000) is -1.25,
// six in the morning of 29 December 1899.
double MakeDate(std::int64_t dayNumber, std::int64_t millisecond) {
    const double time = static_cast<double>(millisecond) / kMillisecondsPerDay;
    return dayNumber >= 0 ? static_cast<double>(dayNumber) + time : static_cast<double>(dayNumber) - time;
}

bool SplitDate(double date, DateParts& out) {
    // Written as a negated comparison so NaN, which compares false, is rejected as well as
    // too-large values.
    if (!(std::fabs(date) <= kMaxDays)) return false;
    // Rounding the whole value to the millisecond first keeps 0.99999999999 from becoming
    // 23:59:60: it is the next midnight.
    std::int64_t ms = 0;
    RoundToInt64(date * kMillisecondsPerDay, ms);
    // The millisecond takes the absolute remainder, matching MakeDate: -1.25 gives ms -108000000,
    // day -1 and millisecond 21600000, 6:00; -0.25 and 0.25 both give day 0 at 6:00.
    out.dayNumber = ms / kMillisecondsPerDay; // toward zero: the whole part names the day
    out.millisecond = (ms < 0 ? -ms : ms) % kMillisecondsPerDay;
    // CivilFrom1970 counts from 1970, so the 1899-based day number is shifted back by adding the
    // negative epoch offset.
    CivilFrom1970(out.dayNumber + kEpochFrom1970, out.year, out.month, out.day);
    out.hour = static_cast<int>(out.millisecond / kMillisecondsPerHour);
    out.minute = static_cast<int>(out.millisecond / kMillisecondsPerMinute % 60);
    out.second = static_cast<int>(out.millisecond / 1000 % 60);
    out.weekday = WeekdayOf(out.dayNumber);
    return true;
}

// LC_ALL wins over LC_TIME, which wins over LANG; unset or empty values are skipped, and the first
// set one decides, with C, POSIX or any name starting "C." giving the empty name that selects ISO
// 8601.
std::string DateLocaleName(const char* lcAll, const char* lcTime, const char* lang) {
    for (const char* value : {lcAll, lcTime, lang}) {
        if (!value || !*value) continue;
        const std::string name(value);
        if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return {};
        return name;
    }
    return {};
}

namespace {

// ---- date texts -------------------------------------------------------------------------------

// The user's time locale, found once; null for ISO 8601.
locale_t TextLocale() {
    // The lambda runs once, on first use, so later changes to the environment are not seen; a
    // failed newlocale gives a null locale and so ISO text.
    static const locale_t locale = [] {
        const std::string name =
            DateLocaleName(std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG"));
        return name.empty() ? locale_t{} : newlocale(LC_TIME_MASK, name.c_str(), locale_t{});
    }();
    return locale;
}

// The short date or long time format of the user's locale, ISO 8601 without one (or for a
// year the C library cannot hold).
std::string PartText(const DateParts& p, bool date) {
    const locale_t locale = TextLocale();
    // The year check keeps tm_year within what the C library formats; out-of-range years take the
    // ISO path.
    if (locale && p.year >= 1 && p.year <= 9999) {
        std::tm tm{};
        tm.tm_year = static_cast<int>(p.year - 1900);
        tm.tm_mon = p.month - 1;
        tm.tm_mday = p.day;
        tm.tm_hour = p.hour;
        tm.tm_min = p.minute;
        tm.tm_sec = p.second;
        // weekday 1 is Sunday, and tm_wday counts Sunday as 0, so subtracting one lines them up;
        // tm_yday is zero-based likewise.
        tm.tm_wday = p.weekday - 1;
        tm.tm_yday = static_cast<int>(DayOfYear(p) - 1);
        char buffer[128];
        const std::size_t n =
            strftime_l(buffer, sizeof buffer, nl_langinfo_l(date ? D_FMT : T_FMT, locale), &tm, locale);
        // strftime_l returns 0 when the text does not fit or is empty; both fall through to ISO
        // text.
        if (n > 0) return std::string(buffer, n);
    }
    char buffer[64];
    if (date) {
        // ISO 8601 text, for example 2024-03-05 for the date and 07:08:09 for the time.
        std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(p.year), p.month,
                      p.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    }
    return buffer;
}

// ---- handlers ---------------------------------------------------------------------------------

using Args = const FunctionArgs&;

void clipboard_has_text(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    // Gives 1 when the clipboard holds text and 0 otherwise.
    result.SetReal(engine.services->ClipboardHasText() ? 1 : 0);
}

void clipboard_set_text(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // Leaves the result as it is.
    engine.services->SetClipboardText(args.argString(0));
}

void clipboard_get_text(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result = Value::String(engine.services->ClipboardText());
}

void date_current_datetime(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    // The local time from the engine's services, returned unchanged as a date real.
    result.SetReal(engine.services->LocalNow());
}

void date_current_date(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    DateParts now;
    // Keeps the day and drops the time of day, giving a whole number.
    if (SplitDate(engine.services->LocalNow(), now)) result.SetReal(MakeDate(now.dayNumber, 0));
}

void date_current_time(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    DateParts now;
    // Keeps only the time of day on day 0, giving a fraction below 1.
    if (SplitDate(engine.services->LocalNow(), now)) result.SetReal(MakeDate(0, now.millisecond));
}

// Invalid parts give the real 0.
void date_create_datetime(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const std::int32_t y = args.argInt(0), m = args.argInt(1), d = args.argInt(2);
    const std::int32_t h = args.argInt(3), mi = args.argInt(4), s = args.argInt(5);
    // Both checks must pass; if either fails, the result is not set.
    if (ValidDate(y, m, d) && ValidTime(h, mi, s)) {
        result.SetReal(MakeDate(DayNumberOf(y, m, d), TimeMilliseconds(h, mi, s)));
    }
}

void date_create_date(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const std::int32_t y = args.argInt(0), m = args.argInt(1), d = args.argInt(2);
    if (ValidDate(y, m, d)) result.SetReal(MakeDate(DayNumberOf(y, m, d), 0));
}

void date_create_time(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const std::int32_t h = args.argInt(0), mi = args.argInt(1), s = args.argInt(2);
    if (ValidTime(h, mi, s)) result.SetReal(MakeDate(0, TimeMilliseconds(h, mi, s)));
}

void date_valid_datetime(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // The bool converts to 1 or 0.
    result.SetReal(ValidDate(args.argInt(0), args.argInt(1), args.argInt(2)) &&
                   ValidTime(args.argInt(3), args.argInt(4), args.argInt(5)));
}

void date_valid_date(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    result.SetReal(ValidDate(args.argInt(0), args.argInt(1), args.argInt(2)));
}

void date_valid_time(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    result.SetReal(ValidTime(args.argInt(0), args.argInt(1), args.argInt(2)));
}

// Months and years keep the day of the month, clamped to the new month's length (31 January
// plus one month is 28 or 29 February) and the time of day.
void IncrementMonths(Args args, std::int64_t perStep, Value& result) {
    DateParts p;
    if (!SplitDate(args.argReal(0), p)) return;
    // Counts months from year 0 so any step is a plain addition; with FloorDiv the month stays
    // 1..12 for negative steps, so January 2024 minus one month gives months 2024 * 12 - 1, year
    // 2023, month 12.
    const std::int64_t months = p.year * 12 + (p.month - 1) + perStep * args.argInt(1);
    const std::int64_t year = FloorDiv(months, 12);
    const int month = static_cast<int>(months - year * 12) + 1;
    const int day = std::min(p.day, DaysInMonth(year, month));
    // The new year is not checked against 1..9999, so large steps can leave the range ValidDate
    // accepts.
    result.SetReal(MakeDate(DayNumberOf(year, month, day), p.millisecond));
}

// The other units are fixed lengths of time.
void IncrementTime(Args args, std::int64_t unit, Value& result) {
    DateParts p;
    // Adds in instants so midnight is crossed correctly for negative dates: -1.25 plus one day is
    // -64800000 + 86400000 ms, which re-encodes as 0.25.
    if (SplitDate(args.argReal(0), p)) result.SetReal(DateOfInstant(InstantOf(p) + unit * args.argInt(1)));
}

void date_inc_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementMonths(args, 12, result);
}
void date_inc_month(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementMonths(args, 1, result);
}
void date_inc_week(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementTime(args, 7 * kMillisecondsPerDay, result);
}
void date_inc_day(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementTime(args, kMillisecondsPerDay, result);
}
void date_inc_hour(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementTime(args, kMillisecondsPerHour, result);
}
void date_inc_minute(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementTime(args, kMillisecondsPerMinute, result);
}
void date_inc_second(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    IncrementTime(args, 1000, result);
}

// One part of the argument's date; a value that names no day gives 0.
template <class Part> void GetPart(Args args, Value& result, Part part) {
    DateParts p;
    // The cast lets part return any arithmetic type, from int fields to the double of MakeDate.
    if (SplitDate(args.argReal(0), p)) result.SetReal(static_cast<double>(part(p)));
}

void date_get_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.year; });
}
void date_get_month(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.month; });
}
void date_get_week(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, IsoWeek);
}
void date_get_day(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.day; });
}
void date_get_hour(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.hour; });
}
void date_get_minute(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.minute; });
}
void date_get_second(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.second; });
}
void date_get_weekday(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return p.weekday; });
}
void date_get_day_of_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, DayOfYear);
}
void date_get_hour_of_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // Zero-based: 1 January at 01:00 gives 1.
    GetPart(args, result, [](const DateParts& p) { return (DayOfYear(p) - 1) * 24 + p.hour; });
}
void date_get_minute_of_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result,
            [](const DateParts& p) { return ((DayOfYear(p) - 1) * 24 + p.hour) * 60 + p.minute; });
}
void date_get_second_of_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) {
        return (((DayOfYear(p) - 1) * 24 + p.hour) * 60 + p.minute) * 60 + p.second;
    });
}

// The distance between the dates in milliseconds, divided by the unit's length; years and
// months by their average length (365.25 and 30.4375 days).
void Span(Args args, double unit, Value& result) {
    DateParts a, b;
    if (!SplitDate(args.argReal(0), a) || !SplitDate(args.argReal(1), b)) return;
    const std::int64_t diff = InstantOf(a) - InstantOf(b);
    // The absolute difference makes argument order irrelevant, and the fraction is kept: dates 36
    // hours apart give 1.5 from date_day_span.
    result.SetReal(static_cast<double>(diff < 0 ? -diff : diff) / unit);
}

// A double, so the products with 365.25 and 30.4375 stay exact rather than truncating.
constexpr double kDay = kMillisecondsPerDay;

void date_year_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kDay * 365.25, result);
}
void date_month_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kDay * 30.4375, result);
}
void date_week_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kDay * 7, result);
}
void date_day_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kDay, result);
}
void date_hour_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kMillisecondsPerHour, result);
}
void date_minute_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, kMillisecondsPerMinute, result);
}
void date_second_span(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Span(args, 1000, result);
}

// -1, 0 or 1 comparing one aspect of the two dates, to the millisecond.
template <class Key> void Compare(Args args, Value& result, Key key) {
    DateParts a, b;
    if (!SplitDate(args.argReal(0), a) || !SplitDate(args.argReal(1), b)) return;
    // Keys are compared as 64-bit integers; a key returning int widens first.
    const std::int64_t ka = key(a), kb = key(b);
    result.SetReal(ka < kb ? -1 : ka > kb ? 1 : 0);
}

void date_compare_datetime(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Compare(args, result, InstantOf);
}
void date_compare_date(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Compare(args, result, [](const DateParts& p) { return p.dayNumber; });
}
void date_compare_time(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // Compares only the time of day, whatever the dates; the millisecond counts forward from
    // midnight for negative dates too.
    Compare(args, result, [](const DateParts& p) { return p.millisecond; });
}

void date_date_of(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // Whole days only, as date_current_date does for the present.
    GetPart(args, result, [](const DateParts& p) { return MakeDate(p.dayNumber, 0); });
}
void date_time_of(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return MakeDate(0, p.millisecond); });
}

// The date and time texts; a value that names no day gives the empty string.
void Text(Args args, Value& result, bool date, bool time) {
    DateParts p;
    std::string text;
    if (SplitDate(args.argReal(0), p)) {
        if (date) text = PartText(p, true);
        // The space goes in only when both parts are written.
        if (date && time) text += ' ';
        if (time) text += PartText(p, false);
    }
    result = Value::String(text);
}

void date_datetime_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Text(args, result, true, true);
}
void date_date_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Text(args, result, true, false);
}
void date_time_string(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    Text(args, result, false, true);
}

void date_days_in_month(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // The length of the month the date falls in, 28 to 31.
    GetPart(args, result, [](const DateParts& p) { return DaysInMonth(p.year, p.month); });
}
void date_days_in_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return IsLeapYear(p.year) ? 366 : 365; });
}
void date_leap_year(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    GetPart(args, result, [](const DateParts& p) { return IsLeapYear(p.year) ? 1 : 0; });
}

void date_is_today(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    DateParts p, now;
    if (SplitDate(args.argReal(0), p) && SplitDate(engine.services->LocalNow(), now)) {
        // Both values are split the same way, so only the day numbers need comparing.
        result.SetReal(p.dayNumber == now.dayNumber ? 1 : 0);
    }
}

// Each row gives the script name, its handler and the count of arguments the handler reads, 6 for
// date_create_datetime and 0 for the date_current functions.
constexpr FunctionRow kClipboardAndDateFunctions[] = {
    {"clipboard_has_text", clipboard_has_text, 0},
    {"clipboard_set_text", clipboard_set_text, 1},
    {"clipboard_get_text", clipboard_get_text, 0},
    {"date_current_datetime", date_current_datetime, 0},
    {"date_current_date", date_current_date, 0},
    {"date_current_time", date_current_time, 0},
    {"date_create_datetime", date_create_datetime, 6},
    {"date_create_date", date_create_date, 3},
    {"date_create_time", date_create_time, 3},
    {"date_valid_datetime", date_valid_datetime, 6},
    {"date_valid_date", date_valid_date, 3},
    {"date_valid_time", date_valid_time, 3},
    {"date_inc_year", date_inc_year, 2},
    {"date_inc_month", date_inc_month, 2},
    {"date_inc_week", date_inc_week, 2},
    {"date_inc_day", date_inc_day, 2},
    {"date_inc_hour", date_inc_hour, 2},
    {"date_inc_minute", date_inc_minute, 2},
    {"date_inc_second", date_inc_second, 2},
    {"date_get_year", date_get_year, 1},
    {"date_get_month", date_get_month, 1},
    {"date_get_week", date_get_week, 1},
    {"date_get_day", date_get_day, 1},
    {"date_get_hour", date_get_hour, 1},
    {"date_get_minute", date_get_minute, 1},
    {"date_get_second", date_get_second, 1},
    {"date_get_weekday", date_get_weekday, 1},
    {"date_get_day_of_year", date_get_day_of_year, 1},
    {"date_get_hour_of_year", date_get_hour_of_year, 1},
    {"date_get_minute_of_year", date_get_minute_of_year, 1},
    {"date_get_second_of_year", date_get_second_of_year, 1},
    {"date_year_span", date_year_span, 2},
    {"date_month_span", date_month_span, 2},
    {"date_week_span", date_week_span, 2},
    {"date_day_span", date_day_span, 2},
    {"date_hour_span", date_hour_span, 2},
    {"date_minute_span", date_minute_span, 2},
    {"date_second_span", date_second_span, 2},
    {"date_compare_datetime", date_compare_datetime, 2},
    {"date_compare_date", date_compare_date, 2},
    {"date_compare_time", date_compare_time, 2},
    {"date_date_of", date_date_of, 1},
    {"date_time_of", date_time_of, 1},
    {"date_datetime_string", date_datetime_string, 1},
    {"date_date_string", date_date_string, 1},
    {"date_time_string", date_time_string, 1},
    {"date_days_in_month", date_days_in_month, 1},
    {"date_days_in_year", date_days_in_year, 1},
    {"date_leap_year", date_leap_year, 1},
    {"date_is_today", date_is_today, 1},
};

// Keeps the row count in step with the table; adding or removing a row needs this number changed.
static_assert(std::size(kClipboardAndDateFunctions) == 50);

} // namespace

// The span views the static table, so it stays valid for the program's lifetime.
std::span<const FunctionRow> ClipboardAndDateFunctionRows() {
    return kClipboardAndDateFunctions;
}

} // namespace velto
