/*
 * Tests conversions between cell values, texts, numbers and day counts: the display text of each
 * value kind, number texts for statements, lenient reading of numbers, cell access outside a
 * table, SQL literals and the calendar around its epoch. The decimal separator is global state
 * read by ValueToText and TextToNumber. Tests that rely on it therefore set it through
 * SeparatorScope, which puts back the previous separator when it ends.
 */
#include "jetdate.h"
#include "valuetext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Keeps a test's decimal separator from leaking into the next test.
class SeparatorScope {
public:
    // Saves the current separator before replacing it, so scopes can nest and each restores what
    // it found.
    explicit SeparatorScope(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }

private:
    char saved_;
};

// Gives the day count of a civil date and time. The optional is dereferenced unchecked, so only
// valid dates may be passed.
double Day(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return *CivilToDayCount(CivilDateTime{y, m, d, h, mi, s});
}

struct TextCase {
    const char* name;
    CellValue value;
    const char* text;
};

TEST(ValueToText, GivesTheDisplayTextOfEveryKind)
{
    SeparatorScope dot('.');
    // Currency values count ten-thousandths, so 125000 is 12.5 and -12345 is -1.2345. Doubles keep
    // ten significant digits, so 1/3 shows as 0.3333333333.
    const TextCase cases[] = {
        {"empty", CellValue(), "EMPTY"},
        {"null", CellValue::Null(), "NULL"},
        {"negative long", CellValue::Int32(-5), "-5"},
        {"short", CellValue::Int16(300), "300"},
        {"boolean false", CellValue::Boolean(false), "No"},
        {"boolean true", CellValue::Boolean(true), "Yes"},
        {"text", CellValue::Text("O'Brien"), "O'Brien"},
        {"error", CellValue::Error(), "Error in Variant"},
        {"unknown object", CellValue::Unknown(), "Unknown"},
        {"other kind", CellValue::Other(), ""},
        {"date", CellValue::DateTime(Day(2004, 3, 7, 14, 30)), "07 March 2004"},
        {"date before 1899", CellValue::DateTime(Day(1850, 12, 25, 18)), "25 December 1850"},
        {"date out of range", CellValue::DateTime(3e6), "Invalid DateTime"},
        {"currency with fraction", CellValue::Currency(125000), "12.5"},
        {"currency whole", CellValue::Currency(10000000), "1000"},
        {"currency four places", CellValue::Currency(-12345), "-1.2345"},
        {"double", CellValue::Double(1234.5), "1234.5"},
        {"double rounded to ten digits", CellValue::Double(1.0 / 3.0), "0.3333333333"},
        {"small double", CellValue::Double(-0.00025), "-0.00025"},
        {"large double", CellValue::Double(1.5e12), "1500000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueToText(c.value), c.text) << c.name;
}

TEST(ValueToText, AmountsUseTheUsersSeparatorAndReadBackUnchanged)
{
    const double amounts[] = {0, 12.5, -0.75, 1000, 1234.5678, 99999999.99, 0.0001};
    for (char separator : {'.', ','}) {
        SeparatorScope scope(separator);
        EXPECT_EQ(ValueToText(CellValue::Currency(125000)), std::string("12") + separator + "5");
        for (double amount : amounts) {
            // Rounds the amount half away from zero to whole ten-thousandths. For example, -0.75
            // gives -7500.5, which truncates to -7500, and 99999999.99 gives 999999999900.
            const auto units = static_cast<int64_t>(amount * 10000 + (amount < 0 ? -0.5 : 0.5));
            const std::string shown = ValueToText(CellValue::Currency(units));
            EXPECT_DOUBLE_EQ(TextToNumber(shown), units / 10000.0) << shown << " with '" << separator << "'";
            const std::string plain = ValueToText(CellValue::Double(amount));
            // A double shown with ten significant digits must read back within the four units in
            // the last place that EXPECT_DOUBLE_EQ allows.
            EXPECT_DOUBLE_EQ(TextToNumber(plain), amount) << plain << " with '" << separator << "'";
        }
    }
}

TEST(NumberToText, WritesEveryDigitAStatementNeedsToKeepTheValue)
{
    SeparatorScope comma(','); // statements always use a point, whatever the user's separator
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234.5"},
        {1000, "1000."},
        {0.01, "1.e-02"},
        {0, "0."},
        {-12.25, "-12.25"},
        {0.5, "0.5"},
        {1e15, "1.e+15"},
        {123456789012.34, "123456789012.34"},
        {1234567890123.45, "1.23456789012345e+12"},
        {922337203685477.5, "9.223372036854775e+14"},
        {0.1, "0.1"},
        {2.0 / 3.0, "0.6666666666666666"},
    };
    // Scientific form is chosen by the count of digits before the point. 123456789012.34 has 12
    // and stays fixed, while 1234567890123.45 has 13, 1e15 has 16 and 0.01 counts -1, so all three
    // go scientific.
    for (const auto& c : cases)
        EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
}

struct NumberTextCase {
    const char* name;
    const char* text;
    int32_t integer;
    double number;
};

class TextToNumbers : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(TextToNumbers, ReadTheLeadingNumberAndIgnoreTheRest)
{
    const NumberTextCase& c = GetParam();
    SeparatorScope dot('.');
    EXPECT_EQ(TextToInt(c.text), c.integer);
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.number);
    // EXPECT_DOUBLE_EQ counts -0.0 as equal to 0.0, so the sign of a zero or an infinity is
    // checked on its own.
    EXPECT_EQ(std::signbit(TextToNumber(c.text)), std::signbit(c.number)) << "the sign of " << c.text;
}

// TextToInt reads only a leading sign and digits and clamps to the int32 range, so "+3.5" gives 3
// and "1e-400" gives 1. TextToNumber also takes a fraction and an exponent that has digits, so
// "1e" gives 1. A blank after the sign gives 0 for both.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumbers,
    ::testing::Values(NumberTextCase{"Null", "NULL", 0, 0}, NumberTextCase{"Empty", "EMPTY", 0, 0},
                      NumberTextCase{"NoText", "", 0, 0},
                      NumberTextCase{"BlankThenDigitsThenLetters", " 42abc", 42, 42},
                      NumberTextCase{"Negative", "-7", -7, -7}, NumberTextCase{"PlusAndFraction", "+3.5", 3, 3.5},
                      NumberTextCase{"Exponent", " -3e2x", -3, -300},
                      NumberTextCase{"ExponentWithoutDigits", "1e", 1, 1},
                      NumberTextCase{"TrailingPoint", "12.", 12, 12}, NumberTextCase{"LeadingPoint", ".5", 0, 0.5},
                      NumberTextCase{"BlankAfterSign", "- 4", 0, 0},
                      NumberTextCase{"AboveTheIntegerRange", "99999999999", 2147483647, 99999999999.0},
                      NumberTextCase{"BelowTheIntegerRange", "-99999999999", -2147483647 - 1, -99999999999.0},
                      NumberTextCase{"UnderflowIsZero", "1e-400", 1, 0.0},
                      NumberTextCase{"NegativeUnderflowIsMinusZero", "-1e-400", -1, -0.0},
                      NumberTextCase{"OverflowIsInfinity", "1e400", 1, HUGE_VAL},
                      NumberTextCase{"NegativeOverflowIsMinusInfinity", "-1e400", -1, -HUGE_VAL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextToNumbers, AcceptThePointAndTheUsersSeparator)
{
    SeparatorScope comma(',');
    EXPECT_DOUBLE_EQ(TextToNumber("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(TextToNumber("1.5"), 1.5);
    // The second scope ends first and restores the comma, then the first restores the original.
    // With the point as separator, "1,5" reads only as far as the comma.
    SeparatorScope dot('.');
    EXPECT_DOUBLE_EQ(TextToNumber("1,5"), 1.0);
}

// Keys and counts come as whole numbers from a file and as texts or wider numbers from a server.
TEST(TextToNumbers, WholeNumbersReadFromCellsOfEveryKindTheyComeIn)
{
    EXPECT_EQ(CellToInt(CellValue::Int32(120000)), 120000);
    EXPECT_EQ(CellToInt(CellValue::Int16(-7)), -7);
    // A text cell is read through its display text, skipping the leading blanks. A double reads
    // through its text "42", and a null cell through "NULL", which gives 0.
    EXPECT_EQ(CellToInt(CellValue::Text("  4711")), 4711);
    EXPECT_EQ(CellToInt(CellValue::Double(42)), 42);
    EXPECT_EQ(CellToInt(CellValue::Null()), 0);
}

TEST(Cells, OutsideTheTableGiveTheOutOfRangeTexts)
{
    // The arguments are the last column and last row indices, so the table has one more of each.
    ResultTable table = CreateResultArray(1, 2); // 2 columns, 3 rows
    table.set(1, 2, CellValue::Boolean(true));
    table.set(0, 0, CellValue::Text("first"));

    EXPECT_EQ(GetCellText(0, 0, table), "first");
    // Any position outside the table gives "Error", the last row index, " ," and the last column
    // index, which here are 2 and 1.
    EXPECT_EQ(GetCellText(5, 0, table), "Error2 ,1");
    EXPECT_EQ(GetCellText(0, 2, table), "Error2 ,1");
    EXPECT_EQ(GetCellText(-1, 0, table), "Error2 ,1");
    EXPECT_EQ(GetCellText(1, 1, table), "EMPTY");
    // The flag is 1 only for a Boolean or integer cell holding -1, as a true Boolean does. An
    // unset cell or a position outside the table gives 0.
    EXPECT_EQ(GetCellFlag(2, 1, table), 1);
    EXPECT_EQ(GetCellFlag(1, 1, table), 0);
    EXPECT_EQ(GetCellFlag(9, 9, table), 0);
    EXPECT_EQ(GetCellValue(2, 1, table), CellValue::Boolean(true));
    EXPECT_TRUE(GetCellValue(3, 0, table).isEmpty());

    const ResultTable oneRow = CreateResultArray(3, 0);
    // CreateResultArray(3, 0) makes four columns and one row. Row 1 is therefore outside, and the
    // text reports last row 0 and last column 3.
    EXPECT_EQ(GetCellText(1, 0, oneRow), "Error0 ,3");

    const ResultTable none;
    EXPECT_EQ(GetCellText(0, 0, none), "EMPTY");
    EXPECT_EQ(GetCellFlag(0, 0, none), 0);
    EXPECT_TRUE(GetCellValue(0, 0, none).isEmpty());
}

TEST(SqlLiterals, QuoteTextsAndWriteDates)
{
    // Each apostrophe is doubled and the whole text is wrapped in apostrophes, so a lone
    // apostrophe becomes four.
    EXPECT_EQ(SQLText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SQLText(""), "''");
    EXPECT_EQ(SQLText("'"), "''''");
    EXPECT_EQ(SQLText("a''b"), "'a''''b'");

    EXPECT_EQ(SQLDate(Day(2004, 3, 7, 14, 30)), "07/Mar/2004 14:30:00");
    EXPECT_EQ(SQLDate(Day(9999, 12, 31)), "31/Dec/9999 00:00:00");
    EXPECT_EQ(SQLDate(Day(1899, 12, 29, 6)), "29/Dec/1899 06:00:00");
    EXPECT_EQ(SQLDate(CellValue()), "");
    EXPECT_EQ(SQLDate(CellValue::Null()), "");
    EXPECT_EQ(SQLDate(-1e7), "Invalid DateTime");
}

TEST(DayCounts, FollowTheJetEpochOnBothSides)
{
    EXPECT_DOUBLE_EQ(Day(1899, 12, 30), 0);
    // The epoch day, 30 December 1899, counts 0, so noon on 1 January 1900 is two and a half days
    // later.
    EXPECT_DOUBLE_EQ(Day(1900, 1, 1, 12), 2.5);
    EXPECT_DOUBLE_EQ(Day(1899, 12, 29, 6), -1.25); // the time stays a positive fraction
    EXPECT_DOUBLE_EQ(Day(2004, 3, 7), 38053);
    EXPECT_FALSE(ParseIsoDateTime("2023-02-29 00:00:00"));
    EXPECT_FALSE(ParseIsoDateTime("2023-02-28T00:00:00"));
}

struct DayCountCase {
    const char* name;
    double dayCount;
    const char* iso; // "" when the count names no date-time
};

class DayCountToText : public ::testing::TestWithParam<DayCountCase> {};

TEST_P(DayCountToText, RoundsToTheNearestSecondOfTheRightDay)
{
    const DayCountCase& c = GetParam();
    const auto t = DayCountToCivil(c.dayCount);
    EXPECT_EQ(t ? FormatIsoDateTime(*t) : "", c.iso);
}

// The whole part of a count picks the day, with 0 being 30 December 1899, and the size of the
// fraction is the time, even below zero. Rounding to the second may carry into the next day. So
// -0.9999999999 gives 31 December, -1.9999999999 gives 30 December, and -2.0000000001 stays on 28
// December.
INSTANTIATE_TEST_SUITE_P(
    Counts, DayCountToText,
    ::testing::Values(DayCountCase{"LastSecondOfALeapDay", Day(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59"},
                      DayCountCase{"JustBeforeMidnightAfterTheEpoch", 0.9999999999, "1899-12-31 00:00:00"},
                      DayCountCase{"JustBeforeMidnightOfTheEpochDayFromBelow", -0.9999999999, "1899-12-31 00:00:00"},
                      DayCountCase{"JustBeforeMidnightBefore1900", -1.9999999999, "1899-12-30 00:00:00"},
                      DayCountCase{"JustAfterMidnightBefore1900", -2.0000000001, "1899-12-28 00:00:00"},
                      DayCountCase{"NoonBefore1900", -1.5, "1899-12-29 12:00:00"},
                      DayCountCase{"LastDayRoundingIntoTheYear10000", 2958465.99999999, ""},
                      DayCountCase{"FirstDay", kFirstDayCount, "0100-01-01 00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct OwnFormCase {
    const char* name;
    const char* text;
};

class OwnFormDates : public ::testing::TestWithParam<OwnFormCase> {};

// The one-pass reading of the register's own date form agrees with reading the parts and counting.
TEST_P(OwnFormDates, ReadAsTheirPartsCount)
{
    const std::string_view text = GetParam().text;
    const auto parts = ParseOwnDateTime(text);
    // When ParseOwnDateTime refuses a text, or its parts give no count, the one-pass reader must
    // give no count either.
    const auto expected = parts ? CivilToDayCount(*parts) : std::nullopt;
    EXPECT_EQ(OwnFormDayCount(text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OwnFormDates,
    ::testing::Values(
        OwnFormCase{"Ordinary", "2004-03-07 14:30:00"}, OwnFormCase{"BeforeTheEpoch", "1899-12-29 06:00:00"},
        OwnFormCase{"LeapDay", "2024-02-29 23:59:59"}, OwnFormCase{"NoLeapDay", "2023-02-29 00:00:00"},
        OwnFormCase{"CenturyNoLeap", "1900-02-29 00:00:00"}, OwnFormCase{"FourHundredLeap", "2000-02-29 00:00:00"},
        OwnFormCase{"DayThirtyOne", "2004-04-31 00:00:00"}, OwnFormCase{"MonthZero", "2004-00-10 00:00:00"},
        OwnFormCase{"MonthThirteen", "2004-13-10 00:00:00"}, OwnFormCase{"HourTwentyFour", "2004-03-07 24:00:00"},
        OwnFormCase{"SecondSixty", "2004-03-07 10:00:60"}, OwnFormCase{"YearBelowHundred", "0099-03-07 10:00:00"},
        OwnFormCase{"LastYear", "9999-12-31 23:59:59"}, OwnFormCase{"LetterForDigit", "2004-0a-07 10:00:00"},
        OwnFormCase{"ColonForDigit", "2004-03-07 1::00:00"}, OwnFormCase{"OtherSeparator", "2004-03-07T10:00:00"},
        OwnFormCase{"TooShort", "2004-03-07 10:00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
