// Texts a spreadsheet would take for formulas go out with an apostrophe and come back as they were.

#include "spreadsheettext.h"

#include <gtest/gtest.h>

namespace {

// Checks each GuardCase both ways. GuardedForSpreadsheet must give the written form, putting an
// apostrophe before a text that starts with =, @, a tab, a carriage return, a + or - (unless the
// whole text is a signed number), or an apostrophe followed by any of these.
// UnguardedFromSpreadsheet must give the original text back from that written form.
struct GuardCase {
    const char* name;
    const char* text;
    const char* written;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class SpreadsheetText : public ::testing::TestWithParam<GuardCase> {};

TEST_P(SpreadsheetText, IsWrittenSafelyAndReadsBackAsItWas)
{
    const GuardCase& c = GetParam();
    EXPECT_EQ(GuardedForSpreadsheet(c.text), c.written);
    EXPECT_EQ(UnguardedFromSpreadsheet(c.written), c.text);
}

// Each generated test is named after its case, so case names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpreadsheetText,
    ::testing::Values(
        GuardCase{"Plain", "Treadmill", "Treadmill"}, GuardCase{"Empty", "", ""},
        GuardCase{"Hyperlink", "=HYPERLINK(\"http://x\",\"click\")", "'=HYPERLINK(\"http://x\",\"click\")"},
        GuardCase{"Dde", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"}, GuardCase{"PlusFormula", "+A1", "'+A1"},
        GuardCase{"MinusFormula", "-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        GuardCase{"NegativeNumber", "-1,234.50", "-1,234.50"}, GuardCase{"SignedNumber", "+1", "+1"},
        GuardCase{"MinusAlone", "-", "'-"}, GuardCase{"At", "@SUM(A1)", "'@SUM(A1)"}, GuardCase{"Tab", "\tx", "'\tx"},
        GuardCase{"CarriageReturn", "\rx", "'\rx"}, GuardCase{"ApostropheBeforeAFormula", "'=1", "''=1"},
        GuardCase{"OrdinaryApostrophe", "'Tis", "'Tis"}, GuardCase{"ApostropheAlone", "'", "'"},
        GuardCase{"SignInside", "a=b", "a=b"}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

} // namespace
