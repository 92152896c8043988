/*
 * Checks the string built-ins through CheckCases, one expression per case with its expected shown
 * result or error message. The groups cover numbers to text, text to numbers, positions and parts,
 * and case, filters and replacing.
 */
#include "BuiltinFixture.h"

namespace velto::test {
namespace {

TEST(StringFunctions, NumbersToText) {
    const Case cases[] = {
        {"string(3)", "\"3\""},
        {"string(-12)", "\"-12\""},
        {"string(-0.5)", "\"-0.50\""},
        {"string(1 / 3)", "\"0.33\""},
        {"string(2.675)", "\"2.68\""},    // ten significant digits first, then half away from zero
        {"string(99.999)", "\"100.00\""}, // the carry reaches the integer part
        {"string(-0.001)", "\"0.00\""},   // a result that rounds to zero has no sign
        {"string(123456789.125)", "\"123456789.10\""},
        {"string(12345678901.5)", "\"1.234567890e+10\""}, // more than ten integer digits
        {"string(1000000000000000)", "\"1000000000000000\""},
        {"string(power(10, 20))", "\"1.000000000e+20\""},
        {"string(\"text\")", "\"text\""},
        {"string(power(10, 300) * power(10, 300))", "\"ERROR\""}, // not finite
        {"string_format(power(10, 300) * power(10, 300) * 0, 8, 2)", "\"ERROR\""},
        {"string_format(3.14159, 8, 3)", "\"   3.142\""},
        {"string_format(-2.5, 6, 0)", "\"    -3\""},
        {"string_format(1234.5678, 2, 2)", "\"1234.57\""},         // never cut to the width
        {"string_format(0.1, 0, 30)", "\"0.100000000000000006\""}, // 18 digits at most
        {"string_format(1, 0, -2)", "\"1\""},
        {"string_format(\"ab\", 10, 2)", "\"ab\""},
        {"string_format(1, 3000000000, 0)", "0 ! String too long."},
        {"chr(65)", "\"A\""},
        {"chr(321)", "\"A\""},
        {"chr(-191)", "\"A\""}, // negative numbers count upwards: ((n mod 256) + 256) mod 256
        {"ord(chr(-1))", "255"},
        {"string_length(chr(0))", "1"},
        {"ord(\"\")", "0"},
        {"ord(\"abc\")", "97"},
    };
    CheckCases(cases);
}

// Surrounding spaces are accepted, and an empty or blank string gives 0. A value too small for a
// double becomes 0, while 4e-320 survives as a subnormal; a value too large is an error, like any
// malformed text.
TEST(StringFunctions, TextToNumbers) {
    const Case cases[] = {
        {"real(\" 2.5 \")", "2.5"},
        {"real(\"-1e3\")", "-1000"},
        {"real(\"+.5\")", "0.5"},
        {"real(\"5.\")", "5"},
        {"real(\"\")", "0"},
        {"real(\"   \")", "0"},
        {"real(7)", "7"},
        {"real(\"1e-400\")", "0"}, // too small is zero
        {"real(\"4e-320\")", "4e-320"},
        {"real(\"1,5\")", "0 ! Error in function real()."},
        {"real(\"abc\")", "0 ! Error in function real()."},
        {"real(\"1 2\")", "0 ! Error in function real()."},
        {"real(\".\")", "0 ! Error in function real()."},
        {"real(\"1e\")", "0 ! Error in function real()."},
        {"real(\"inf\")", "0 ! Error in function real()."},
        {"real(\"0x10\")", "0 ! Error in function real()."},
        {"real(\"1e400\")", "0 ! Error in function real()."}, // too large
    };
    // Commas, hex prefixes, inf, a lone point, a bare e and embedded spaces all fail, as the cases
    // show.
    CheckCases(cases);
}

// Positions count from 1. string_copy moves a start below 1 up to 1, so a start of -5 copies from
// the first character, while string_delete does nothing at 0. string_insert at 0 prepends, and
// past the end it appends.
TEST(StringFunctions, PositionsAndParts) {
    const Case cases[] = {
        {"string_length(\"abc\")", "3"},
        {"string_pos(\"c\", \"abcabc\")", "3"},
        {"string_pos(\"x\", \"abc\")", "0"},
        {"string_pos(\"\", \"abc\")", "0"},
        {"string_copy(\"abcdef\", 0, 2)", "\"ab\""},
        {"string_copy(\"abcdef\", -5, 3)", "\"abc\""},
        {"string_copy(\"abcdef\", 3, 100)", "\"cdef\""},
        {"string_copy(\"abcdef\", 7, 1)", "\"\""},
        {"string_copy(\"abcdef\", 2, 0)", "\"\""},
        {"string_char_at(\"abc\", 2)", "\"b\""},
        {"string_char_at(\"abc\", 0)", "\"a\""},
        {"string_char_at(\"abc\", 4)", "\"\""},
        {"string_delete(\"abcdef\", 2, 3)", "\"aef\""},
        {"string_delete(\"abcdef\", 5, 10)", "\"abcd\""},
        {"string_delete(\"abcdef\", 0, 2)", "\"abcdef\""},
        {"string_delete(\"abcdef\", 7, 1)", "\"abcdef\""},
        {"string_delete(\"abc\", 1, 0)", "\"abc\""},
        {"string_insert(\"XY\", \"abc\", 2)", "\"aXYbc\""},
        {"string_insert(\"XY\", \"abc\", 0)", "\"XYabc\""},
        {"string_insert(\"XY\", \"abc\", 4)", "\"abcXY\""},
        {"string_insert(\"XY\", \"abc\", 99)", "\"abcXY\""},
        {"string_upper(5)", "\"\""}, // the string part of a real
    };
    CheckCases(cases);
}

// string_replace changes only the first match. string_replace_all scans left to right without
// rescanning its own output, so "aaaa" with "aa" replaced by "a" gives "aa". string_count counts
// non-overlapping matches, and an empty pattern matches nothing in either function.
TEST(StringFunctions, CaseFiltersAndReplacing) {
    const Case cases[] = {
        {"string_lower(\"AbC-1\")", "\"abc-1\""},
        {"string_upper(\"AbC-1\")", "\"ABC-1\""},
        {"ord(string_lower(chr(196)))", "196"}, // only ASCII letters have a case
        {"string_letters(\"a1-B2\")", "\"aB\""},
        {"string_digits(\"a1-B2\")", "\"12\""},
        {"string_lettersdigits(\"a1-B2 \")", "\"a1B2\""},
        {"string_repeat(\"ab\", 3)", "\"ababab\""},
        {"string_repeat(\"x\", 2.5)", "\"xx\""},
        {"string_repeat(\"x\", -1)", "\"\""},
        {"string_repeat(\"abc\", 1000000000)", "0 ! String too long."},
        {"string_replace(\"aaa\", \"a\", \"b\")", "\"baa\""},
        {"string_replace(\"abc\", \"z\", \"y\")", "\"abc\""},
        {"string_replace_all(\"aaa\", \"a\", \"b\")", "\"bbb\""},
        {"string_replace_all(\"aaaa\", \"aa\", \"a\")", "\"aa\""},
        {"string_replace_all(\"abab\", \"ab\", \"\")", "\"\""},
        {"string_replace_all(\"abc\", \"\", \"x\")", "\"abc\""},
        {"string_replace_all(string_repeat(\"a\", 70000), \"a\", string_repeat(\"b\", 40000))",
         "0 ! String too long."},
        {"string_count(\"aa\", \"aaaa\")", "2"},
        {"string_count(\"b\", \"abcb\")", "2"},
        {"string_count(\"\", \"abc\")", "0"},
    };
    // The too-long cases would build 3,000,000,000 characters through string_repeat and 70,000 ×
    // 40,000 = 2,800,000,000 through string_replace_all, and both end in the "String too long"
    // error listed above.
    CheckCases(cases);
}

} // namespace
} // namespace velto::test
