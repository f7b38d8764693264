// The import: each accounts record, followed by a good one, read into the register.

#include "linkfixture.h"

namespace {

// One imported record and what the register must show afterwards. `check` is a scalar query
// compared with `expected`, and a non-empty `refusal` is the exact leftAlone line the sync must
// report.
struct ImportCase {
    const char* name;
    std::vector<std::string> record; // the accounts record, in kLedgerFields order
    std::string check;               // a query on the register afterwards
    std::string expected;
    std::string refusal; // what the reported failure says; "" when the record is stored
};

// Lets gtest print a case by its name.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// A record with every field given, in kLedgerFields order.
std::vector<std::string> Record(const std::string& reference, const std::string& cost, const std::string& purchased,
                                const std::string& depreciated, const std::string& department,
                                const std::string& description, const std::string& lastDevalue,
                                const std::string& employee, const std::string& supplier)
{
    // Twelve columns with three fixed values: the second is "1", the fifth is "SN-" plus the
    // reference, and the ninth is "PC-AWAY". The expected rows show that Net_Name is not taken
    // from the ninth: a new asset has '-' and T-10 keeps GYM-PC01.
    return {reference,  "1",         cost,      purchased,   "SN-" + reference, depreciated,
            department, description, "PC-AWAY", lastDevalue, employee,          supplier};
}

// One line per asset, with twelve register columns joined by '|'. quote(Notes) shows NULL for a
// Null and '' for an empty text, and ifnull turns a Null Net_Name into '-'. Each case appends its
// own WHERE condition.
const std::string kSummary = "SELECT Description || '|' || Department_ID || '|' || Person_ID || '|' || Supplier_ID || "
                             "'|' || Asset_Type_ID || '|' || quote(Notes) || '|' || Purchase_Value || '|' || "
                             "Current_Value || '|' || Date_Purchased || '|' || Last_Devalue || '|' || "
                             "ifnull(Net_Name, '-') || '|' || Serial_Number FROM Asset WHERE ";

class Import : public AccountsFixture, public ::testing::WithParamInterface<ImportCase> {};

// Each case's record is followed by a valid GOOD-1 record, which shows that a refused record does
// not stop the import.
TEST_P(Import, StoresTheRecordOrRefusesItAndGoesOn)
{
    const ImportCase& c = GetParam();
    UseLedger(LedgerTable({c.record, LedgerRow("GOOD-1", "5", "Good one", "G1", "E002", "FIT001")}));
    const SyncSummary summary = Sync();

    // Counts of all assets prove that no extra row was made. "t-10" updates asset 10, keeps its
    // tag "T-10" and leaves 4 assets (3 plus GOOD-1). A description holding SQL text is stored
    // verbatim and leaves 5.
    EXPECT_EQ(reg.scalar(c.check), c.expected);
    // GOOD-1 must be stored exactly once, whatever became of the case's record.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'GOOD-1'"), "1");
    // A refusal appears only as a summary line, never as an accounts-system error or a reported
    // failure.
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    // Both records count as read, whether refused or stored.
    EXPECT_EQ(summary.recordsRead, 2);
    if (c.refusal.empty()) {
        EXPECT_TRUE(summary.leftAlone.empty()) << SyncSummaryText(summary);
        EXPECT_EQ(summary.failed, 0);
    } else {
        // A refused record is the single leftAlone entry and the single failure.
        ASSERT_EQ(summary.leftAlone.size(), 1u);
        EXPECT_EQ(summary.leftAlone[0], c.refusal);
        EXPECT_EQ(summary.failed, 1);
        // Nor is the record overwritten in the ledger.
        EXPECT_EQ(Ledger().rows[0], c.record);
    }
}

// "£2,161.00" is stored as 2161 and "(120.50)" as -120.5. "21/10/2023" reads in DMY as 2023-10-21,
// while "10/21/2023" and "31/31/2004" are refused as slash dates. "NULL" gets the general date
// refusal, and "1e400" is out of range. Unknown codes give a new asset 0, empty codes give 1, and
// codes naming nothing leave an existing asset's own ids and its Current_Value 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, Import,
    ::testing::Values(
        ImportCase{"NewReference",
                   Record("NEW-1", "250", "07 March 2004", "200.5", "G1", "Bike", "01 April 2006", "E002", "FIT001"),
                   kSummary + "Company_Asset_ID = 'NEW-1'",
                   "Bike|2|2|2|0|''|250|200.5|2004-03-07 00:00:00|2006-04-01 00:00:00|-|SN-NEW-1", ""},
        ImportCase{
            "ExistingReferenceUpdated",
            Record("T-10", "1500", "01 May 2005", "750", "200", "Treadmill Pro", "02 June 2007", "E002", "FIT001"),
            kSummary + "Asset_ID = 10 AND (SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'T-10') = 1",
            "Treadmill Pro|3|2|2|2|NULL|1500|750|2005-05-01 00:00:00|2007-06-02 00:00:00|GYM-PC01|SN-T-10", ""},
        ImportCase{
            "ReferenceInOtherLettersUpdatesTheRegistersAsset",
            Record("t-10", "1500", "01 May 2005", "750", "G1", "Treadmill Pro", "02 June 2007", "E002", "FIT001"),
            "SELECT Company_Asset_ID || '|' || Description || '|' || (SELECT count(*) FROM Asset) FROM Asset "
            "WHERE Asset_ID = 10",
            "T-10|Treadmill Pro|4", ""},
        ImportCase{"EmptyFieldsAreNull", Record("NEW-2", "", "", "", "G1", "", "", "E002", "FIT001"),
                   "SELECT quote(Date_Purchased) || '|' || quote(Last_Devalue) || '|' || quote(Purchase_Value) || '|' "
                   "|| quote(Description) FROM Asset WHERE Company_Asset_ID = 'NEW-2'",
                   "NULL|NULL|NULL|NULL", ""},
        ImportCase{"AmountsAsASpreadsheetWritesThem",
                   Record("NEW-9", "£2,161.00", "2004-03-07", "(120.50)", "G1", "Mat", "21/10/2023", "E002", "FIT001"),
                   "SELECT Purchase_Value || '|' || Current_Value || '|' || Date_Purchased || '|' || Last_Devalue "
                   "FROM Asset WHERE Company_Asset_ID = 'NEW-9'",
                   "2161|-120.5|2004-03-07 00:00:00|2023-10-21 00:00:00", ""},
        ImportCase{"FormulaTextLosesItsApostrophe",
                   Record("NEW-10", "1", "", "1", "G1", "'=HYPERLINK(\"x\")", "", "E002", "FIT001"),
                   "SELECT Description FROM Asset WHERE Company_Asset_ID = 'NEW-10'", "=HYPERLINK(\"x\")", ""},
        ImportCase{"UnknownDepartmentCodeGivesANewAssetNone",
                   Record("NEW-3", "10", "07 March 2004", "5", "ZZ", "Mat", "", "E999", "NOBODY"),
                   "SELECT Department_ID || '|' || Person_ID || '|' || Supplier_ID FROM Asset WHERE Company_Asset_ID = "
                   "'NEW-3'",
                   "0|0|0", ""},
        ImportCase{"EmptyCodesGiveANewAssetTheUnassignedRows",
                   Record("NEW-4", "10", "07 March 2004", "5", "", "Mat", "", "", ""),
                   "SELECT Department_ID || '|' || Person_ID || '|' || Supplier_ID FROM Asset WHERE Company_Asset_ID = "
                   "'NEW-4'",
                   "1|1|1", ""},
        ImportCase{"CodesNamingNothingLeaveAnExistingAssetsOwn",
                   Record("T-11", "99.99", "01 January 2005", "40", "0", "O'Neil's bench", "", "E999", ""),
                   "SELECT Department_ID || '|' || Person_ID || '|' || Supplier_ID || '|' || Current_Value FROM Asset "
                   "WHERE Asset_ID = 11",
                   "2|2|2|40", ""},
        ImportCase{"TextsArriveAsTheyAre",
                   Record("NEW-5", "1", "07 March 2004", "1", "G1", "O'Brien's mat'); Delete From Asset; --",
                          "07 March 2004", "E002", "FIT001"),
                   "SELECT Description || '|' || (SELECT count(*) FROM Asset) FROM Asset WHERE Company_Asset_ID = "
                   "'NEW-5'",
                   "O'Brien's mat'); Delete From Asset; --|5", ""},
        ImportCase{"CostPriceThatIsNotANumberIsRefused",
                   Record("NEW-6", "250 + 1", "07 March 2004", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-6'", "0",
                   "NEW-6: its COST_PRICE \"250 + 1\" is not an amount"},
        ImportCase{"AmountBeyondAnyCurrencyIsRefused",
                   Record("NEW-11", "1e400", "07 March 2004", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-11'", "0",
                   "NEW-11: its COST_PRICE \"1e400\" is out of range"},
        ImportCase{"DateNotInTheOrderIsRefused",
                   Record("NEW-12", "5", "10/21/2023", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-12'", "0",
                   "NEW-12: its PURCHASE_DATE \"10/21/2023\" is not a date in the order DD/MM/YYYY (the setting "
                   "DateOrder)"},
        ImportCase{"DepreciatedValueThatIsNotANumberLeavesTheAssetAsItWas",
                   Record("T-10", "1500", "01 May 2005", "n/a", "G1", "Changed", "", "E002", "FIT001"),
                   "SELECT Description || '|' || Current_Value FROM Asset WHERE Asset_ID = 10", "Treadmill|1000",
                   "T-10: its DEP_TO_DATE \"n/a\" is not an amount"},
        ImportCase{"PurchaseDateThatIsNotADateIsRefused",
                   Record("NEW-7", "5", "31/31/2004", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-7'", "0",
                   "NEW-7: its PURCHASE_DATE \"31/31/2004\" is not a date in the order DD/MM/YYYY (the setting "
                   "DateOrder)"},
        ImportCase{"LastDevaluationThatIsNotADateIsRefused",
                   Record("NEW-8", "5", "07 March 2004", "5", "G1", "Mat", "NULL", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-8'", "0",
                   "NEW-8: its DETAILS_3 \"NULL\" is not a date (write 2004-03-07, or DD/MM/YYYY as the setting "
                   "DateOrder says)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
