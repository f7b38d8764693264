// The one reader of amounts: what a spreadsheet or a person writes, in the locales the register
// is kept in, and what it refuses.

#include "amounttext.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each locale is {decimal point, group separator, currency symbol}; kGerman's "," and "." match
// what AmountLocaleOf gives for German below, and the French group separator is the narrow
// no-break space.
const AmountLocale kBritish{".", ",", "£"};
const AmountLocale kFrench{",", "\u202F", "€"};
const AmountLocale kGerman{",", ".", "€"};

// One row of the table below: a text read in a locale, and either the amount it must give or the
// words its refusal must end with.
struct AmountCase {
    const char* name;
    const char* text;
    AmountLocale locale;
    // The amount times 10000: "2161" gives 21610000, ".5" gives 5000 and "(120.00)" gives
    // -1200000.
    std::optional<int64_t> tenThousandths; // nullopt: refused
    const char* reason = "";
};

// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class AmountText : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountText, ReadsTheWholeTextOrRefusesIt)
{
    const AmountCase& c = GetParam();
    // Every text is either read whole or refused; nothing in between is accepted.
    const AmountReading reading = ReadAmount(c.text, c.locale);
    if (c.tenThousandths) {
        EXPECT_TRUE(reading.read) << reading.reason;
        // Amounts reach one below the int64_t maximum: "922337203685477.5806" reads as
        // 9223372036854775806, while ".5807", which would be the maximum itself, is refused as out
        // of range.
        EXPECT_EQ(reading.tenThousandths, *c.tenThousandths);
    } else {
        // The value read is streamed so that a text wrongly accepted shows what it became.
        EXPECT_FALSE(reading.read) << reading.tenThousandths;
        // The reason quotes the text and then adds the words: "1,5" in the British locale gives
        // "\"1,5\" is not an amount".
        EXPECT_EQ(reading.reason, "\"" + std::string(c.text) + "\" " + c.reason);
    }
}

// The reader takes blanks around the amount, the currency symbol on either side of a minus,
// brackets for a negative, groups of three, exponents and all three French group blanks, and
// refuses groups of two, the other locale's separators, a foreign symbol, words, two signs, a bare
// point, and nan or inf.
INSTANTIATE_TEST_SUITE_P(
    Texts, AmountText,
    ::testing::Values(
        AmountCase{"Plain", "2161", kBritish, 21610000}, AmountCase{"Grouped", "2,161.00", kBritish, 21610000},
        AmountCase{"BlanksAround", " \t2161.5 ", kBritish, 21615000},
        AmountCase{"CurrencyBefore", "£24,500.00", kBritish, 245000000},
        AmountCase{"NegativeBeforeCurrency", "-£5.25", kBritish, -52500},
        AmountCase{"NegativeAfterCurrency", "£-5.25", kBritish, -52500}, AmountCase{"PlusSign", "+7", kBritish, 70000},
        AmountCase{"AccountingNegative", "(120.00)", kBritish, -1200000},
        AmountCase{"AccountingNegativeWithCurrency", "(£1,120.00)", kBritish, -11200000},
        AmountCase{"MillionsGrouped", "1,234,567.8912", kBritish, 12345678912},
        AmountCase{"FractionOnly", ".5", kBritish, 5000}, AmountCase{"Zero", "0.00", kBritish, 0},
        AmountCase{"BlankGroupedFrench", "24 500,50", kFrench, 245005000},
        AmountCase{"NarrowBlankGroupedFrench", "24\u202F500,50 €", kFrench, 245005000},
        AmountCase{"NoBreakBlankGroupedFrench", "1\u00A0000", kFrench, 10000000},
        AmountCase{"GermanGrouping", "1.234,50", kGerman, 12345000},
        AmountCase{"Exponent", "1.5E+03", kBritish, 15000000}, AmountCase{"NegativeExponent", "25e-2", kBritish, 2500},
        AmountCase{"LargestButOne", "922337203685477.5806", kBritish, 9223372036854775806},
        AmountCase{"LeadingZeros", "000000000000000000000012", kBritish, 120000},
        AmountCase{"OutOfRange", "1e400", kBritish, std::nullopt, "is out of range"},
        AmountCase{"LargestItself", "922337203685477.5807", kBritish, std::nullopt, "is out of range"},
        AmountCase{"TooManyDigits", "99999999999999999999", kBritish, std::nullopt, "is out of range"},
        AmountCase{"TooManyDecimals", "1.23456", kBritish, std::nullopt, "has more than four decimal places"},
        AmountCase{"GroupingOfTwo", "2,16,1.00", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"CommaDecimalInBritish", "1,5", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"PointDecimalInGerman", "2,161.00", kGerman, std::nullopt, "is not an amount"},
        AmountCase{"BlankGroupedInBritish", "24 500,50", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"OtherCurrency", "$24.00", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"WordsAfter", "12 pounds", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"TwoSigns", "--5", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"SignInsideBrackets", "(-5)", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"OpenBracketOnly", "(5", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"PointWithoutDecimals", "5.", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"Empty", "", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"CurrencyAlone", "£", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"NotANumber", "nan", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"Infinity", "inf", kBritish, std::nullopt, "is not an amount"},
        AmountCase{"BrokenExponent", "1e", kBritish, std::nullopt, "is not an amount"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

TEST(AmountLocaleOf, TakesTheLocalesSeparatorsAndCurrency)
{
    // AmountLocaleOf takes the three strings from a QLocale.
    const AmountLocale german = AmountLocaleOf(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.decimalPoint, ",");
    EXPECT_EQ(german.groupSeparator, ".");
    EXPECT_EQ(german.currencySymbol, "€");
    const AmountLocale british = AmountLocaleOf(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // A British QLocale reads "£2,161.00" as 21610000, the same as kBritish does in the table.
    EXPECT_EQ(ReadAmount("£2,161.00", british).tenThousandths, 21610000);
}

} // namespace
