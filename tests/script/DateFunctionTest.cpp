/*
 * Tests the date, time and clipboard script functions, and the choice of locale for date texts. A
 * date is a real: its whole part counts days from 30 December 1899, which is day 0, and its
 * fraction is the time of day. Before day 0 the whole part goes negative while the time still
 * counts forward, so 29 December 06:00 is -1.25. Parts that name no real day give 0. The clock and
 * the clipboard come from f.services, which each test sets and reads itself. Date texts follow ISO
 * 8601 because every DateFunctions test first sets LC_ALL to C.
 */
#include "BuiltinFixture.h"

#include "script/Function_Date.h"

#include <cstdlib>

namespace velto::test {
namespace {

// Dates are written as texts in ISO 8601, which is what the C locale gives.
class DateFunctions : public ::testing::Test {
protected:
    // setenv with overwrite 1 replaces any LC_ALL the process inherited, so the expected date
    // strings do not depend on the machine running the tests; the variable stays set for the rest
    // of the process.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
};

// Day 0 is 30 December 1899, so 1 January 1900 is 2 and 1 January 2000 is 36526; 18:00 adds 18/24
// = 0.75. Years run from 1 to 9999, and 1900 is not a leap year, so 29 February 1900 gives 0.
TEST_F(DateFunctions, CreateAndValidate) {
    const Case cases[] = {
        {"date_create_date(1899, 12, 30)", "0"},
        {"date_create_date(1900, 1, 1)", "2"},
        {"date_create_date(2000, 1, 1)", "36526"},
        {"date_create_datetime(2000, 1, 1, 18, 0, 0)", "36526.75"},
        {"date_create_time(6, 0, 0)", "0.25"},
        {"date_create_date(1899, 12, 29)", "-1"},
        // Before the first day the time of day still counts forward from midnight.
        {"date_create_datetime(1899, 12, 29, 6, 0, 0)", "-1.25"},
        {"date_create_date(2024, 2, 29)", "45351"},
        {"date_create_date(2000, 2, 29)", "36585"},
        {"date_create_date(2023, 2, 29)", "0"}, // invalid parts give 0
        {"date_create_date(1900, 2, 29)", "0"},
        {"date_create_datetime(2024, 1, 1, 24, 0, 0)", "0"},
        {"date_valid_date(2024, 13, 1)", "0"},
        {"date_valid_date(0, 1, 1)", "0"},
        {"date_valid_date(9999, 12, 31)", "1"},
        {"date_valid_time(23, 59, 59)", "1"},
        {"date_valid_time(0, 60, 0)", "0"},
        {"date_valid_datetime(10000, 1, 1, 0, 0, 0)", "0"},
        {"date_valid_datetime(2024, 2, 29, 0, 0, -1)", "0"},
    };
    CheckCases(cases);
}

// For 30 December 2024 13:45:30, a leap year: day 365, hour (365 - 1) * 24 + 13 = 8749, minute
// 8749 * 60 + 45 = 524985, second 524985 * 60 + 30 = 31499130. Weekday 7 for day 0 makes 30
// December 1899 a Saturday. 1 January 2021 is in ISO week 53, the last week of 2020.
TEST_F(DateFunctions, Parts) {
    BuiltinFixture f;
    f.Run("global.d = date_create_datetime(2024, 12, 30, 13, 45, 30)");
    const Case cases[] = {
        {"date_get_year(global.d)", "2024"},
        {"date_get_month(global.d)", "12"},
        {"date_get_day(global.d)", "30"},
        {"date_get_hour(global.d)", "13"},
        {"date_get_minute(global.d)", "45"},
        {"date_get_second(global.d)", "30"},
        {"date_get_weekday(global.d)", "2"}, // a Monday; 1 is Sunday
        {"date_get_week(global.d)", "1"},    // ISO: the week of 2 January 2025
        {"date_get_day_of_year(global.d)", "365"},
        {"date_get_hour_of_year(global.d)", "8749"},
        {"date_get_minute_of_year(global.d)", "524985"},
        {"date_get_second_of_year(global.d)", "31499130"},
        {"date_get_week(date_create_date(2021, 1, 1))", "53"},
        {"date_get_week(date_create_date(2024, 1, 1))", "1"},
        {"date_get_weekday(0)", "7"},
        {"date_get_weekday(date_create_date(2024, 2, 25))", "1"},
        {"date_get_day(-1.25)", "29"},
        {"date_get_hour(-1.25)", "6"},
        {"date_get_hour(-0.25)", "6"}, // the whole part 0 is still 30 December
        // Rounded to the millisecond before splitting: the next midnight, not 23:59:60.
        {"date_get_day(0.999999999999)", "31"},
        {"date_get_hour(0.999999999999)", "0"},
        {"date_days_in_month(date_create_date(2024, 2, 10))", "29"},
        {"date_days_in_month(date_create_date(2023, 2, 10))", "28"},
        {"date_days_in_month(date_create_date(2100, 2, 1))", "28"},
        {"date_days_in_year(date_create_date(2000, 6, 1))", "366"},
        {"date_days_in_year(date_create_date(1900, 6, 1))", "365"},
        {"date_leap_year(date_create_date(2024, 1, 1))", "1"},
        {"date_leap_year(date_create_date(2100, 1, 1))", "0"},
        {"date_date_of(-1.25)", "-1"},
        {"date_time_of(-1.25)", "0.25"},
        {"date_date_of(36526.75)", "36526"},
        {"date_get_year(power(10, 20))", "0"}, // names no day
    };
    for (const Case& c : cases) EXPECT_EQ(f.Try(c.expression), c.expected) << c.expression;
}

// Adding months or years keeps the day but clamps it to the length of the target month, so 31
// January plus one month is 29 or 28 February. Spans work from true times, not from the raw reals:
// -1.25 is 29 December 06:00 and 0.25 is 30 December 06:00, one day or 86400 seconds apart. Years
// and months divide days by 365.25 and 365.25 / 12: 366 / 365.25 = 1.00205…, and 30 / 30.4375 =
// 0.98562…. Span results are absolute, whatever the order of the arguments.
TEST_F(DateFunctions, ArithmeticAcrossMonthsAndLeapYears) {
    const Case cases[] = {
        {"date_date_string(date_inc_month(date_create_date(2024, 1, 31), 1))", "\"2024-02-29\""},
        {"date_date_string(date_inc_month(date_create_date(2023, 1, 31), 1))", "\"2023-02-28\""},
        {"date_date_string(date_inc_month(date_create_date(2024, 3, 31), -1))", "\"2024-02-29\""},
        {"date_date_string(date_inc_month(date_create_date(2024, 11, 15), 3))", "\"2025-02-15\""},
        {"date_date_string(date_inc_month(date_create_date(2024, 1, 15), -13))", "\"2022-12-15\""},
        {"date_date_string(date_inc_year(date_create_date(2024, 2, 29), 1))", "\"2025-02-28\""},
        {"date_date_string(date_inc_year(date_create_date(2024, 2, 29), 4))", "\"2028-02-29\""},
        {"date_datetime_string(date_inc_month(date_create_datetime(2024, 1, 31, 10, 20, 30), 1))",
         "\"2024-02-29 10:20:30\""},
        {"date_datetime_string(date_inc_day(date_create_datetime(2024, 2, 28, 23, 0, 0), 1))",
         "\"2024-02-29 23:00:00\""},
        {"date_datetime_string(date_inc_hour(date_create_datetime(2024, 2, 28, 23, 0, 0), 2))",
         "\"2024-02-29 01:00:00\""},
        {"date_datetime_string(date_inc_minute(date_create_datetime(2024, 3, 1, 0, 30, 0), -90))",
         "\"2024-02-29 23:00:00\""},
        {"date_datetime_string(date_inc_second(date_create_datetime(2023, 12, 31, 23, 59, 59), 1))",
         "\"2024-01-01 00:00:00\""},
        {"date_date_string(date_inc_week(date_create_date(2024, 2, 26), 1))", "\"2024-03-04\""},
        {"date_date_string(date_inc_day(date_create_date(2024, 2, 27), 2.5))",
         "\"2024-02-29\""}, // ties to even
        // Across the first day, where the fraction changes its direction.
        {"date_inc_hour(0.25, -12)", "-1.75"},
        {"date_inc_hour(-1.75, 12)", "0.25"},
        {"date_day_span(date_create_date(2024, 3, 1), date_create_date(2024, 2, 1))", "29"},
        {"date_day_span(date_create_date(2024, 2, 1), date_create_date(2024, 3, 1))", "29"},
        {"date_week_span(date_create_date(2024, 2, 15), date_create_date(2024, 2, 29))", "2"},
        {"date_year_span(date_create_date(2024, 1, 1), date_create_date(2025, 1, 1))", "1.002053388090349"},
        {"date_month_span(date_create_date(2024, 1, 1), date_create_date(2024, 1, 31))",
         "0.9856262833675564"},
        {"date_hour_span(date_create_time(1, 0, 0), date_create_time(13, 30, 0))", "12.5"},
        {"date_minute_span(date_create_time(1, 0, 0), date_create_time(1, 2, 30))", "2.5"},
        {"date_second_span(-1.25, 0.25)", "86400"},
        {"date_compare_datetime(date_create_date(2024, 1, 1), date_create_date(2024, 1, 2))", "-1"},
        {"date_compare_datetime(36526.5, 36526.5)", "0"},
        {"date_compare_date(date_create_datetime(2024, 1, 1, 23, 0, 0), date_create_datetime(2024, 1, 1, 1, "
         "0, 0))",
         "0"},
        {"date_compare_time(date_create_datetime(2024, 1, 1, 23, 0, 0), date_create_datetime(2024, 1, 1, 1, "
         "0, 0))",
         "1"},
        {"date_compare_time(date_create_datetime(2020, 1, 1, 1, 0, 0), date_create_datetime(2024, 1, 1, 2, "
         "0, 0))",
         "-1"},
    };
    CheckCases(cases);
}

TEST_F(DateFunctions, ClockTextsAndClipboard) {
    BuiltinFixture f;
    // 08:09:10 is 29350 seconds, and 29350 / 86400 = 0.339699…, which is added to day 45429 (17
    // May 2024) in the expected datetime.
    f.services.now = MakeDate(DayNumberOf(2024, 5, 17), ((8 * 60 + 9) * 60 + 10) * 1000);
    const Case cases[] = {
        {"date_current_datetime()", "45429.33969907407"},
        {"date_current_date()", "45429"},
        {"date_current_time()", "0.33969907407407407"},
        {"date_is_today(date_create_datetime(2024, 5, 17, 23, 59, 59))", "1"},
        {"date_is_today(date_create_date(2024, 5, 16))", "0"},
        {"date_datetime_string(date_current_datetime())", "\"2024-05-17 08:09:10\""},
        {"date_date_string(date_current_datetime())", "\"2024-05-17\""},
        {"date_time_string(date_current_datetime())", "\"08:09:10\""},
        {"date_date_string(power(10, 20))", "\"\""},
        {"clipboard_has_text()", "0"},
        {"clipboard_get_text()", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Try(c.expression), c.expected) << c.expression;
    // Before this call the clipboard in f.services is empty, so has_text gave 0 and get_text an
    // empty string; setting it writes straight into f.services.clipboard.
    f.Run("clipboard_set_text(\"copied\")");
    EXPECT_EQ(f.services.clipboard, "copied");
    EXPECT_EQ(f.Try("clipboard_has_text()"), "1");
    EXPECT_EQ(f.Try("clipboard_get_text()"), "\"copied\"");
}

// DateLocaleName takes LC_ALL, then LC_TIME, then LANG, skipping null or empty ones. The first
// value it takes decides the result, so LC_ALL set to C gives "" even though LC_TIME names a
// locale. C, POSIX and C.UTF-8 all give "".
TEST(DateTexts, LocaleComesFromTheEnvironmentInPosixOrder) {
    struct Row {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* expected;
    };
    const Row rows[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"en_GB.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8"},
        {"C", "fr_FR.UTF-8", nullptr, ""}, // the C locale means ISO 8601
        {nullptr, "POSIX", "de_DE.UTF-8", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(DateLocaleName(r.lcAll, r.lcTime, r.lang), r.expected) << r.expected;
}

} // namespace
} // namespace velto::test
