// The import: each accounts record, followed by a good one, read into the register.

#include "linkfixture.h"

namespace {

struct ImportCase {
    const char* name;
    std::vector<std::string> record; // the accounts record, in kLedgerFields order
    std::string check;               // a query on the register afterwards
    std::string expected;
    std::string refusal; // what the reported failure says; "" when the record is stored
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// A record with every field given, in kLedgerFields order.
std::vector<std::string> Record(const std::string& reference, const std::string& cost, const std::string& purchased,
                                const std::string& depreciated, const std::string& department,
                                const std::string& description, const std::string& lastDevalue,
                                const std::string& employee, const std::string& supplier)
{
    return {reference,  "1",         cost,      purchased,   "SN-" + reference, depreciated,
            department, description, "PC-AWAY", lastDevalue, employee,          supplier};
}

const std::string kSummary = "SELECT Description || '|' || Department_ID || '|' || Person_ID || '|' || Supplier_ID || "
                             "'|' || Asset_Type_ID || '|' || quote(Notes) || '|' || Purchase_Value || '|' || "
                             "Current_Value || '|' || Date_Purchased || '|' || Last_Devalue || '|' || "
                             "ifnull(Net_Name, '-') || '|' || Serial_Number FROM Asset WHERE ";

class Import : public AccountsFixture, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(Import, StoresTheRecordOrRefusesItAndGoesOn)
{
    const ImportCase& c = GetParam();
    UseLedger(LedgerTable({c.record, LedgerRow("GOOD-1", "5", "Good one", "G1", "E002", "FIT001")}));
    CAccountsLink link(errors);
    ASSERT_EQ(link.Connect(reg.connectionText()), 1);
    link.ImportAssets();

    EXPECT_EQ(reg.scalar(c.check), c.expected);
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'GOOD-1'"), "1");
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(link.Summary().recordsRead, 2);
    if (c.refusal.empty()) {
        EXPECT_TRUE(failures.messages().empty()) << failures.all();
        EXPECT_EQ(link.Summary().failed, 0);
    } else {
        ASSERT_EQ(failures.messages().size(), 1u) << failures.all();
        EXPECT_NE(failures.messages()[0].find(c.refusal), std::string::npos) << failures.all();
        EXPECT_EQ(link.Summary().failed, 1);
    }
}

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
        ImportCase{"EmptyPurchaseDateGivesTheLastDayOf9999",
                   Record("NEW-2", "10", "", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT Date_Purchased || '|' || Last_Devalue FROM Asset WHERE Company_Asset_ID = 'NEW-2'",
                   "9999-12-31 00:00:00|9999-12-31 00:00:00", ""},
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
                   "The accounts record \"NEW-6\" was not written to the register: its COST_PRICE \"250 + 1\" is not "
                   "a number."},
        ImportCase{"DepreciatedValueThatIsNotANumberLeavesTheAssetAsItWas",
                   Record("T-10", "1500", "01 May 2005", "n/a", "G1", "Changed", "", "E002", "FIT001"),
                   "SELECT Description || '|' || Current_Value FROM Asset WHERE Asset_ID = 10", "Treadmill|1000",
                   "its DEP_TO_DATE \"n/a\" is not a number."},
        ImportCase{"PurchaseDateThatIsNotADateIsRefused",
                   Record("NEW-7", "5", "31/31/2004", "5", "G1", "Mat", "", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-7'", "0",
                   "its PURCHASE_DATE \"31/31/2004\" is not a date."},
        ImportCase{"LastDevaluationThatIsNotADateIsRefused",
                   Record("NEW-8", "5", "07 March 2004", "5", "G1", "Mat", "NULL", "E002", "FIT001"),
                   "SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-8'", "0",
                   "its DETAILS_3 \"NULL\" is not a date."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
