#pragma once
// Dates and the clipboard. A date is a real counting days since 30 December 1899 at
// midnight; the fraction is the time of day. Before that day the whole part counts back and
// the fraction still counts forward from midnight, so -1.25 is 29 December 1899, 06:00.

#include "script/Functions.h"

#include <cstdint>
#include <span>
#include <string>

namespace velto {

inline constexpr std::int64_t kMillisecondsPerDay = 86400000;

// The calendar parts of a date (proleptic Gregorian calendar).
struct DateParts {
    std::int64_t dayNumber = 0; // days since 30 December 1899
    std::int64_t year = 0;
    int month = 1;                // 1 .. 12
    int day = 1;                  // 1 .. 31
    std::int64_t millisecond = 0; // of the day, 0 .. 86399999
    int hour = 0, minute = 0, second = 0;
    int weekday = 1; // 1 Sunday .. 7 Saturday
};

// Splits a date, rounded to the millisecond. False for values that name no day (not finite,
// or more than ten billion days away).
bool SplitDate(double date, DateParts& out);
// The date value of a day and a millisecond of that day.
double MakeDate(std::int64_t dayNumber, std::int64_t millisecond);
std::int64_t DayNumberOf(std::int64_t year, int month, int day);
bool IsLeapYear(std::int64_t year);
int DaysInMonth(std::int64_t year, int month);

// The locale whose formats the date texts use, from the values of LC_ALL, LC_TIME and LANG
// (null when unset); empty when none is set or it is the C locale, meaning ISO 8601.
std::string DateLocaleName(const char* lcAll, const char* lcTime, const char* lang);

// clipboard_has_text .. date_is_today, in registration order.
std::span<const FunctionRow> ClipboardAndDateFunctionRows();

} // namespace velto
