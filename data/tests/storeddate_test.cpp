// Dates that other programs wrote into the register file (the sqlite3 shell, scripts,
// spreadsheets), read wherever the register reads a date: a list's cell, DateAdd, the due lists'
// conditions and a search condition that compares with a date. A value that is no date shows as
// it is stored and hides no other row.

#include "cado.h"
#include "capturefailures.h"
#include "tempregister.h"
#include "valuetext.h"

#include <gtest/gtest.h>

namespace {

struct ForeignDate {
    const char* name;
    const char* stored; // as an SQLite literal
    const char* shown;  // the list's text of Last_Test
    const char* due;    // the list's text of Last_Test plus 30 days
    bool beforeMidMarch;
};

void PrintTo(const ForeignDate& c, std::ostream* os) { *os << c.name; }

class ForeignDates : public ::testing::TestWithParam<ForeignDate> {
protected:
    void SetUp() override
    {
        reg.exec(std::string("INSERT INTO Asset (Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES "
                             "(10, 'Ours', '2025-01-01 00:00:00', 30), (11, 'Theirs', ") +
                 GetParam().stored + ", 30);");
        ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    }

    // The keys the query lists, joined with blanks.
    std::string Keys(const std::string& query)
    {
        ColumnTable columns;
        ResultTable rows;
        const int count = ado.GetADOData(query, columns, rows);
        std::string keys;
        for (int r = 0; r < count; ++r)
            keys += (r ? " " : "") + GetCellText(r, 0, rows);
        return count < 0 ? "failed" : keys;
    }

    TempRegister reg;
    CaptureFailures failures;
    CADO ado;
};

TEST_P(ForeignDates, AreReadAsDatesOrShownAsTheyAreWithoutHidingOtherRows)
{
    const ForeignDate& c = GetParam();
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select Asset_ID, Last_Test, DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) as "
                             "[Due] from Asset order by Asset_ID",
                             columns, rows),
              2)
        << failures.all();
    EXPECT_EQ(GetCellText(0, 2, rows), "31 January 2025");
    EXPECT_EQ(ListCellText(GetCellValue(1, 1, rows)), c.shown);
    EXPECT_EQ(ListCellText(GetCellValue(1, 2, rows)), c.due);

    const bool dated = *c.due != '\0';
    // The due lists' conditions, as the main window builds them, on 16 December 2026.
    EXPECT_EQ(Keys("Select [Asset].* from [Asset] where DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) < "
                   "DateAdd('d',1,#16/Dec/2026 10:00:00#) Order By [Asset_ID]"),
              dated ? "10 11" : "10");
    EXPECT_EQ(Keys("Select [Asset].* from [Asset] where DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) between "
                   "DateAdd('d',60,#16/Jan/2025 10:00:00#) and DateAdd('d',1,#16/Jan/2025 10:00:00#) Order By "
                   "[Asset_ID]"),
              "10");
    // A search condition typed by a user.
    EXPECT_EQ(Keys("Select Asset_ID from Asset where Asset.Last_Test < #15/Mar/2025# and Asset_ID = 11"),
              c.beforeMidMarch ? "11" : "");
    EXPECT_EQ(Keys("Select Asset_ID from Asset where [Last_Test] Between #1/1/2025# And #3/15/2025# order by 1"),
              c.beforeMidMarch ? "10 11" : "10");
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

INSTANTIATE_TEST_SUITE_P(
    Written, ForeignDates,
    ::testing::Values(
        ForeignDate{"IsoWithT", "'2025-03-01T10:00:00'", "01 March 2025", "31 March 2025", true},
        ForeignDate{"IsoWithoutSeconds", "'2025-03-01 10:00'", "01 March 2025", "31 March 2025", true},
        ForeignDate{"IsoDateAlone", "'2025-03-01'", "01 March 2025", "31 March 2025", true},
        ForeignDate{"IsoWithFractionAndZ", "'2025-03-01T10:00:00.250Z'", "01 March 2025", "31 March 2025", true},
        ForeignDate{"IsoAfterMidMarch", "'2025-04-01T00:00'", "01 April 2025", "01 May 2025", false},
        ForeignDate{"JulianDayNumber", "2460736.5", "02 March 2025", "01 April 2025", true},
        ForeignDate{"JulianDayFromSqlite", "julianday('2025-03-02 18:00')", "02 March 2025", "01 April 2025", true},
        ForeignDate{"DayCountNumber", "45717.5", "01 March 2025", "31 March 2025", true},
        ForeignDate{"Slash", "'01/03/2025'", "01/03/2025", "", false}, ForeignDate{"Empty", "''", "", "", false},
        ForeignDate{"Garbage", "'next spring'", "next spring", "", false},
        ForeignDate{"ImpossibleIsoDay", "'2025-02-30'", "2025-02-30", "", false},
        ForeignDate{"NumberThatIsNoDate", "1740823200", "1740823200", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
