// The one reader of whole numbers: what it takes and what it refuses.

#include "wholenumber.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Runs ReadWholeNumber on each case's text with its inclusive lowest and highest bounds, where
// std::nullopt stands for a refused text. The cases accept blanks and tabs around the digits and
// one leading sign. They refuse an empty or blank text, words after the number, a fraction, two
// signs, a sign alone, a blank inside the digits, and any value outside the bounds or beyond an
// int.
struct WholeCase {
    const char* name;
    const char* text;
    int lowest;
    int highest;
    std::optional<int> read;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumber, ReadsOnlyDigitsWithinTheRange)
{
    const WholeCase& c = GetParam();
    // The text is streamed on failure because PrintTo shows only the case name.
    EXPECT_EQ(ReadWholeNumber(c.text, c.lowest, c.highest), c.read) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumber,
    ::testing::Values(
        WholeCase{"Plain", "365", 0, INT_MAX, 365}, WholeCase{"BlanksAndTabsAround", " \t42 ", 0, 100, 42},
        WholeCase{"PlusSign", "+7", 0, 10, 7}, WholeCase{"NegativeWhenAllowed", "-30", INT_MIN, 0, -30},
        WholeCase{"NegativeBelowTheRange", "-1", 0, 10, std::nullopt},
        WholeCase{"AboveTheRange", "11", 0, 10, std::nullopt},
        WholeCase{"HighestItself", "2147483647", 0, INT_MAX, INT_MAX},
        WholeCase{"BeyondAnInt", "99999999999", 0, INT_MAX, std::nullopt},
        WholeCase{"FarBeyondAnyNumber", "999999999999999999999999", INT_MIN, INT_MAX, std::nullopt},
        WholeCase{"Empty", "", 0, 10, std::nullopt}, WholeCase{"OnlyBlanks", "   ", 0, 10, std::nullopt},
        WholeCase{"WordsAfter", "12 days", 0, 100, std::nullopt}, WholeCase{"Fraction", "1.5", 0, 10, std::nullopt},
        WholeCase{"TwoSigns", "+-5", INT_MIN, 10, std::nullopt}, WholeCase{"SignAlone", "+", 0, 10, std::nullopt},
        WholeCase{"BlankInside", "1 000", 0, 10000, std::nullopt}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

} // namespace
