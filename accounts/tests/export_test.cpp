// The export: every register asset with its related rows, sent to the ledger and matched by its
// reference exactly.

#include "cado.h"
#include "linkfixture.h"
#include "valuetext.h"

namespace {

// One expectation on the ledger after a sync: how many records carry the reference with exactly
// these letters ("t-10" and "T-10" are counted apart), and the value of one field in the last of
// them when that count is not zero.
struct LedgerCheck {
    std::string reference;
    size_t records;    // how many ledger records carry exactly this reference
    const char* field; // then, in the last of them, this field ...
    std::string value; // ... holds this
};

// One case of the Export suite: register statements, the ledger's starting rows, then the checks
// made after a single Sync.
struct ExportCase {
    const char* name;
    std::string setup; // statements on the register first ("" for none)
    std::vector<std::vector<std::string>> ledger;
    std::vector<LedgerCheck> checks;
};

// Lets gtest print a case by its name.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class Export : public AccountsFixture, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(Export, SendsTheAssetsThatHaveTheirRelatedRows)
{
    const ExportCase& c = GetParam();
    // The setup runs before the ledger is installed and before the sync, so its changes to the
    // register are what gets sent.
    if (!c.setup.empty())
        reg.exec(c.setup);
    UseLedger(LedgerTable(c.ledger));
    Sync();

    // No case may produce an accounts-system error or a reported failure, including the cases
    // where an asset is left unsent.
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    for (const LedgerCheck& check : c.checks) {
        EXPECT_EQ(LedgerRows(check.reference).size(), check.records) << check.reference;
        // Field values are only checked where a record is expected; checks with a count of zero
        // carry empty field names.
        if (check.records) {
            EXPECT_EQ(LedgerField(check.reference, check.field), check.value) << check.reference << " " << check.field;
        }
    }
}

// The ledger holds amounts and dates in its own forms ("1234.5", "07 March 2004"), not in the
// compared form. A reference differing only in case is a separate record, so "t-10" keeps "old"
// and "T-10" is added. An edited record keeps fields the export does not write, such as
// PURCHASE_REF. Assets lacking a supplier, a person or an equipment type are not sent. Nulls
// become empty fields, and texts starting with "=" or "-" gain a leading apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Cases, Export,
    ::testing::Values(ExportCase{"EveryFieldAsTheRegisterShowsIt",
                                 "",
                                 {},
                                 {{"T-10", 1, "ASSET_CAT", "1"},
                                  {"T-10", 1, "COST_PRICE", "1234.5"},
                                  {"T-10", 1, "PURCHASE_DATE", "07 March 2004"},
                                  {"T-10", 1, "SERIAL_NUMBER", "SN1"},
                                  {"T-10", 1, "DEP_TO_DATE", "1000"},
                                  {"T-10", 1, "DETAILS_1", "Treadmill"},
                                  {"T-10", 1, "DETAILS_2", "GYM-PC01"},
                                  {"T-10", 1, "DETAILS_3", "01 April 2006"},
                                  {"T-10", 1, "EMPLOYEE", "E002"},
                                  {"T-11", 1, "DETAILS_1", "O'Neil's bench"}}},
                      ExportCase{"ReferenceInOtherLettersAddedAsANewRecord",
                                 "",
                                 {LedgerRow("t-10", "7", "old")},
                                 {{"t-10", 1, "DETAILS_1", "old"}, {"T-10", 1, "DETAILS_1", "old"}}},
                      ExportCase{"ExistingRecordEditedKeepingWhatIsNotSent",
                                 "",
                                 {LedgerRow("T-10", "7", "old", "G1", "E001", "OLDSUP")},
                                 {{"T-10", 1, "PURCHASE_REF", "OLDSUP"}, {"T-10", 1, "COST_PRICE", "7"}}},
                      ExportCase{"AssetWithoutSupplierNotSent",
                                 "UPDATE Asset SET Supplier_ID = 99 WHERE Asset_ID = 11",
                                 {},
                                 {{"T-11", 0, "", ""}, {"T-10", 1, "DETAILS_1", "Treadmill"}}},
                      ExportCase{"AssetWithoutPersonNotSent", "", {}, {{"T-12", 0, "", ""}}},
                      ExportCase{"AssetWithoutEquipmentTypeNotSent",
                                 "UPDATE Asset SET Asset_Type_ID = 0 WHERE Asset_ID = 10",
                                 {},
                                 {{"T-10", 0, "", ""}}},
                      ExportCase{"DepartmentSentAsTheCodeTheImportReads", "", {}, {{"T-10", 1, "DEPT_NUMBER", "G1"}}},
                      ExportCase{"NumberedDepartmentSentAsItsCode",
                                 "UPDATE Department SET Description = 'Gym', Department_Code = '300' WHERE "
                                 "Department_ID = 2",
                                 {},
                                 {{"T-10", 1, "DEPT_NUMBER", "300"}}},
                      ExportCase{"NullsSentAsEmptyFields",
                                 "UPDATE Asset SET Serial_Number = NULL, Net_Name = NULL, Date_Purchased = NULL, "
                                 "Description = NULL WHERE Asset_ID = 10",
                                 {},
                                 {{"T-10", 1, "SERIAL_NUMBER", ""},
                                  {"T-10", 1, "DETAILS_2", ""},
                                  {"T-10", 1, "PURCHASE_DATE", ""},
                                  {"T-10", 1, "DETAILS_1", ""}}},
                      ExportCase{"FormulaLookingTextsSentWithAnApostrophe",
                                 "UPDATE Asset SET Description = '=HYPERLINK(\"http://x\",\"click\")', "
                                 "Serial_Number = '-1+A1' WHERE Asset_ID = 10",
                                 {},
                                 {{"T-10", 1, "DETAILS_1", "'=HYPERLINK(\"http://x\",\"click\")"},
                                  {"T-10", 1, "SERIAL_NUMBER", "'-1+A1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An asset whose tag is Null is counted in notSent with its reason. A second sync must not import
// it back, so the register still holds three assets.
TEST_F(AccountsFixture, AnAssetWithoutATagIsNotSentAndSaysSo)
{
    reg.exec("UPDATE Asset SET Company_Asset_ID = NULL WHERE Asset_ID = 11");
    const SyncSummary summary = Sync();
    EXPECT_EQ(summary.notSent, std::vector<std::string>{"asset 11 (O'Neil's bench): it has no asset tag"});
    EXPECT_EQ(SyncSummaryText(summary), "Sync: 0 read, 1 sent, 0 failed, 1 not sent");
    // Only T-10 reaches the ledger.
    EXPECT_EQ(Ledger().rows.size(), 1u);
    // The next synchronisation adds nothing to the register either.
    Sync();
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
}

// Two assets sharing a reference both count as sent. The ledger ends with one record, whose
// DETAILS_1 is that of the second row SyncAssetsQuery returns.
TEST_F(AccountsFixture, TwoAssetsOfOneReferenceAreBothSentAndTheSecondOverwritesTheFirst)
{
    reg.exec("UPDATE Asset SET Company_Asset_ID = 'T-10' WHERE Asset_ID = 11");
    CADO connection;
    ASSERT_EQ(connection.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    // The query is read directly to learn which asset comes second in it; the call must return 3.
    ASSERT_EQ(connection.GetADOData(SyncAssetsQuery(), columns, rows), 3);
    const std::string second = GetCellText(1, kSyncFirstField + static_cast<int>(LedgerField::Details1), rows);

    const SyncSummary summary = Sync();
    EXPECT_EQ(summary.assetsSent, 2);
    ASSERT_EQ(LedgerRows("T-10").size(), 1u);
    EXPECT_EQ(LedgerField("T-10", "DETAILS_1"), second);
    // Confirms that the two descriptions differ, so the check above can tell which asset's value
    // stands.
    EXPECT_NE(GetCellText(0, kSyncFirstField + static_cast<int>(LedgerField::Details1), rows), second);
}

} // namespace
