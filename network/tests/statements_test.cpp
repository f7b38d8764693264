// The statements of adding found computers, built by the functions the search window and
// `tamberly-db netfind` call, run against the known rows (see statementcases.h).

#include "netfindstatements.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

// The fixed note date the first insert cases use, so their expected notes read 2005/Dec/08.
const std::string kDecember8th2005 = NoteDate(CivilDateTime{2005, 12, 8});

FoundComputer Pc01() { return {"PC01", "PC01 (PDC) Office", "10.0.0.5", "5.1:4107 ..."}; }

FoundComputer AwkwardComputer()
{
    // Apostrophes, brackets, a hash and a double dash in the name and description, which the
    // insert must store exactly as given.
    return {"CAF\xC3\x89-O'NEIL", "CAF\xC3\x89-O'NEIL O'Neil's [bar] #2 -- till", "10.0.0.6", ""};
}

std::vector<StatementCase> NetFindCases()
{
    // The expected notes show AutoPopulateNote's form: "Added by Auto Populate", the date, then
    // the net name in single quotes with any apostrophe in it doubled. The Description and
    // Net_Name columns keep the texts unchanged. The placeholders case lists the fixed values the
    // insert gives row 13, among them TBA, a single space and status 3.
    return {
        {"known computer", Op::Query, KnownComputerQuery("gym-pc01"), 1, "", ""},
        {"unknown computer", Op::Query, KnownComputerQuery("OFFICE"), 0, "", ""},
        {"found computer", Op::ExecuteGetId, FoundComputerInsert(Pc01(), kDecember8th2005), 1,
         "SELECT Notes FROM Asset WHERE Net_Name = 'PC01'", "Added by Auto Populate 2005/Dec/08'PC01'"},
        {"found computer placeholders", Op::ExecuteGetId, FoundComputerInsert(Pc01(), kDecember8th2005), 1,
         "SELECT Description || '|' || IP_Address || '|' || Asset_Type_ID || '|' || Company_Asset_ID || '|' || "
         "Serial_Number || '|' || Department_ID || Person_ID || Supplier_ID || '|' || Asset_Status_ID FROM Asset "
         "WHERE Asset_ID = 13",
         "PC01 (PDC) Office|10.0.0.5|1|TBA| |111|3"},
        {"found computer with awkward texts", Op::ExecuteGetId, FoundComputerInsert(AwkwardComputer(), "2026/Jan/31"),
         1, "SELECT Description || '|' || Net_Name || '|' || Notes FROM Asset WHERE Asset_ID = 13",
         "CAF\xC3\x89-O'NEIL O'Neil's [bar] #2 -- till|CAF\xC3\x89-O'NEIL|Added by Auto Populate "
         "2026/Jan/31'CAF\xC3\x89-O''NEIL'"},
        {"awkward computer known", Op::Query, KnownComputerQuery("O'Neil's bench"), 0, "", ""},
    };
}

INSTANTIATE_STATEMENT_CASES(NetFind, NetFindCases());

TEST(NoteDate, IsYearAbbreviatedMonthAndTwoDigitDay)
{
    // The day is padded to two digits and the month is a three-letter English abbreviation.
    EXPECT_EQ(NoteDate(CivilDateTime{2005, 12, 8}), "2005/Dec/08");
    EXPECT_EQ(NoteDate(CivilDateTime{2026, 1, 31}), "2026/Jan/31");
    EXPECT_EQ(AutoPopulateNote("PC01", "2005/Dec/08"), "Added by Auto Populate 2005/Dec/08'PC01'");
}

} // namespace
