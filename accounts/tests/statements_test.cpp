// The transfer's statements, built by the functions the link calls, run against the known rows
// (see statementcases.h); the reading of the ledger's dates into the compared form; and the rule
// that decides which side's value of a field stands.

#include "ledgervalues.h"
#include "statementcases.h"
#include "transferstatements.h"

namespace {

using Op = StatementOp;

// Every field of a record, in LedgerField order.
LedgerValues Values(const std::string& cost, const std::string& purchased, const std::string& description)
{
    // Nine values in LedgerField order; only the cost, purchase date and description vary between
    // the helpers, and the other six are fixed.
    return {cost, purchased, "SN1", "9000000", "G1", description, "", "E002", "FIT001"};
}

ImportedAsset Treadmill()
{
    ImportedAsset asset;
    asset.assetId = 10;
    asset.values = Values("12345000", "2004-03-07", "Treadmill");
    // take holds one flag per value, in the same order; a false flag leaves that register column
    // as it was, as the kettle case's unchanged Department_ID and Person_ID show.
    asset.take = {true, true, false, true, true, false, true, false, false};
    asset.departmentId = 3;
    return asset;
}

ImportedAsset KettleNamingNoReferences()
{
    ImportedAsset asset;
    asset.assetId = 12;
    // The description carries quotes, a closing parenthesis and a comment marker, and the expected
    // row shows it is stored verbatim as one value.
    asset.values = Values("", "", "O'Brien's kettle'); Delete From Asset; --");
    asset.take = {false, false, false, false, true, true, false, true, true};
    return asset;
}

// The department may be nullopt, and the first import insert case shows the new row then gets
// Department_ID 0.
ImportedAsset NewBike(const std::string& reference, std::optional<int> department)
{
    ImportedAsset asset;
    asset.assetRef = reference;
    asset.values = Values("2500000", "", "Bike");
    asset.take.fill(true);
    asset.departmentId = department;
    asset.personId = 2;
    asset.typeId = 2;
    return asset;
}

// Prefix that returns a new asset's key columns joined by commas. It writes '-' for NULL ids, and
// quote() makes empty notes read '' and a missing purchase date read NULL. Callers append the
// WHERE condition.
const std::string kKeysOf = "SELECT Department_ID || ',' || ifnull(Person_ID, '-') || ',' || ifnull(Supplier_ID, '-') "
                            "|| ',' || Asset_Type_ID || ',' || quote(Notes) || ',' || quote(Date_Purchased) || ',' || "
                            "Purchase_Value FROM Asset WHERE ";

// Traced through the cases, costs are scaled on the way in: the treadmill's 12345000 is stored as
// Purchase_Value 1234.5 and a bike's 2500000 as 250.
std::vector<StatementCase> TransferCases()
{
    // The agreed cost "1" comes back as Cost_Price 1 in the store agreed check, so agreed values
    // are kept as given rather than scaled.
    LedgerValues agreed = Values("1", "2004-03-07", "O'Brien's bench");
    return {
        {"sync assets", Op::Query, SyncAssetsQuery(), 3, "", "",
         "10|T-10|1234.5|07 March 2004|SN1|1000|G1|Treadmill|01 April 2006|E002|FIT001|GYM-PC01|1"},
        {"department codes", Op::Query, DepartmentCodesQuery(), 3, "", ""},
        {"employee numbers", Op::Query, EmployeeNumbersQuery(), 3, "", ""},
        {"supplier accounts", Op::Query, SupplierAccountsQuery(), 2, "", ""},
        {"import type", Op::Query, ImportTypeQuery(), 0, "", ""},
        {"import update of the fields taken", Op::Execute, ImportUpdateStatement(Treadmill()), 1,
         "SELECT Date_Purchased || '|' || ifnull(Last_Devalue, 'none') || '|' || Purchase_Value || '|' || "
         "Current_Value || '|' || Department_ID || '|' || Description FROM Asset WHERE Asset_ID = 10",
         "2004-03-07 00:00:00|none|1234.5|900|3|Treadmill"},
        {"import update keeps what the record does not name", Op::Execute,
         ImportUpdateStatement(KettleNamingNoReferences()), 1,
         "SELECT Department_ID || ',' || Person_ID || ',' || Description FROM Asset WHERE Asset_ID = 12",
         "2,99,O'Brien's kettle'); Delete From Asset; --"},
        {"import insert", Op::ExecuteGetId, ImportInsertStatement(NewBike("NEW-1", std::nullopt)), 1,
         kKeysOf + "Company_Asset_ID = 'NEW-1'", "0,2,0,2,'',NULL,250"},
        {"import insert of known references", Op::ExecuteGetId, ImportInsertStatement(NewBike("NEW-2", 3)), 1,
         kKeysOf + "Company_Asset_ID = 'NEW-2'", "3,2,0,2,'',NULL,250"},
        {"agreed values", Op::Query, AgreedValuesQuery(), 0, "", ""},
        {"store agreed", Op::Execute, StoreAgreedStatement({{"T-'11", agreed}, {"T-12", agreed}}), 1,
         "SELECT Details_1 || '|' || Cost_Price FROM Accounts_Agreed WHERE Company_Asset_ID = 't-''11'",
         "O'Brien's bench|1"},
        {"forget agreed", Op::Execute, ForgetAgreedStatement({{"T-10", agreed}, {"T-'11", agreed}}), 1,
         "SELECT count(*) FROM Accounts_Agreed", "0"},
    };
}

INSTANTIATE_STATEMENT_CASES(Transfer, TransferCases());

struct DateCase {
    const char* name;
    const char* text;
    DateOrder order;
    const char* read; // nullptr: refused
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class LedgerDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(LedgerDate, ReadsIsoAndSlashDatesInTheSettingsOrder)
{
    const DateCase& c = GetParam();
    // read tells whether the text was accepted; on refusal, reason must quote the text itself so
    // the message shows what was rejected.
    const FieldReading reading = ReadLedgerDate(c.text, c.order);
    EXPECT_EQ(reading.read, c.read != nullptr) << reading.reason;
    if (c.read) {
        EXPECT_EQ(reading.value, c.read);
    } else {
        EXPECT_NE(reading.reason.find(std::string("\"") + c.text + "\""), std::string::npos) << reading.reason;
    }
}

// Slashed dates follow only the given order: 07/03/2004 reads as 3 July under MDY, and 21/10/2023
// fails under MDY since 21 is no month. Two-digit years, impossible days, bare day numbers, "NULL"
// and trailing text are refused, while an empty text reads as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerDate,
    ::testing::Values(DateCase{"Iso", "2004-03-07", DateOrder::MDY, "2004-03-07"},
                      DateCase{"AsTheExportWritesIt", "07 March 2004", DateOrder::MDY, "2004-03-07"},
                      DateCase{"DayFirst", "07/03/2004", DateOrder::DMY, "2004-03-07"},
                      DateCase{"MonthFirst", "07/03/2004", DateOrder::MDY, "2004-07-03"},
                      DateCase{"YearFirst", "2004/03/07", DateOrder::YMD, "2004-03-07"},
                      DateCase{"DayFirstThatCouldNotBeMonthFirst", "21/10/2023", DateOrder::DMY, "2023-10-21"},
                      DateCase{"NotInTheOrder", "21/10/2023", DateOrder::MDY, nullptr},
                      DateCase{"TwoDigitYear", "07/03/04", DateOrder::DMY, nullptr},
                      DateCase{"NoSuchDay", "31/02/2004", DateOrder::DMY, nullptr},
                      DateCase{"SpreadsheetDayNumber", "45747", DateOrder::DMY, nullptr},
                      DateCase{"Empty", "", DateOrder::DMY, ""}, DateCase{"NullText", "NULL", DateOrder::DMY, nullptr},
                      DateCase{"LiteralEscape", "2004-03-07# or 1=1 or #2004-03-07", DateOrder::DMY, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Names match regardless of case and surrounding spaces; anything but the three orders, the empty
// string included, gives nullopt.
TEST(DateOrderSetting, NamesOneOfThreeOrders)
{
    EXPECT_EQ(DateOrderNamed("dmy"), DateOrder::DMY);
    EXPECT_EQ(DateOrderNamed(" MDY "), DateOrder::MDY);
    EXPECT_EQ(DateOrderNamed("YMD"), DateOrder::YMD);
    EXPECT_EQ(DateOrderNamed(""), std::nullopt);
    EXPECT_EQ(DateOrderNamed("DDMMYYYY"), std::nullopt);
}

struct ChoiceCase {
    const char* name;
    const char* ledger;
    const char* registerValue;
    std::optional<std::string> agreed;
    // takeLedger means the ledger's value stands, and conflict means both sides moved away from
    // the agreed value differently.
    bool takeLedger;
    bool conflict;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ThreeWayRule : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ThreeWayRule, KeepsTheSideThatChanged)
{
    const ChoiceCase& c = GetParam();
    const FieldChoice choice = ChooseField(c.ledger, c.registerValue, c.agreed);
    EXPECT_EQ(choice.takeLedger, c.takeLedger);
    EXPECT_EQ(choice.conflict, c.conflict);
}

// With an agreed value, the side that differs from it wins. When both differ and disagree, the
// ledger wins and a conflict is flagged; when both differ alike, nothing is taken. A register
// value emptied since agreement still counts as a change. With no agreed value, the ledger is
// taken without conflict.
INSTANTIATE_TEST_SUITE_P(Cases, ThreeWayRule,
                         ::testing::Values(ChoiceCase{"ChangedInTheLedgerOnly", "new", "old", "old", true, false},
                                           ChoiceCase{"ChangedInTheRegisterOnly", "old", "new", "old", false, false},
                                           ChoiceCase{"ChangedOnBothSides", "ledger", "register", "old", true, true},
                                           ChoiceCase{"ChangedOnBothSidesAlike", "same", "same", "old", false, false},
                                           ChoiceCase{"ChangedOnNeither", "old", "old", "old", false, false},
                                           ChoiceCase{"FirstSyncTakesTheLedger", "ledger", "register", std::nullopt,
                                                      true, false},
                                           ChoiceCase{"EmptiedInTheRegisterOnly", "old", "", "old", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
