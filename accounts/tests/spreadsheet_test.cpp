// The synchronisation meeting a ledger that a spreadsheet program saved, and one the accountant
// edited between two synchronisations: each case is checked on both sides, the register's rows
// and the ledger file.

#include "linkfixture.h"

#include <sys/stat.h>

namespace {

// A missing fixture yields a placeholder text instead of an error, so the later checks report the
// mismatch against the expected values.
std::string LedgerFixture(const std::string& name)
{
    return ReadTestFile(std::string(ACCOUNTS_LEDGERS) + "/" + name).value_or("(missing fixture " + name + ")");
}

// One saved ledger and what must follow from synchronising it: the register row read through
// check, and then either a ledger field or, when refusal is set, the message shown.
struct SavedLedgerCase {
    const char* name;
    const char* file;         // in the test folder's ledgers/
    std::string check;        // a query on the register afterwards
    std::string expected;     // its first cell
    std::string reference;    // then, in the ledger file, this record's ...
    const char* field;        // ... field
    std::string ledgerValue;  // ... holds this
    std::string refusal = {}; // or the message shown, when the ledger is refused whole
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const SavedLedgerCase& c, std::ostream* os) { *os << c.name; }

class SavedLedger : public AccountsFixture, public ::testing::WithParamInterface<SavedLedgerCase> {};

// The saved file replaces the ledger byte for byte, so its line ends, byte-order mark and quoting
// reach the synchronisation unchanged.
TEST_P(SavedLedger, IsReadIntoTheRegisterAndWrittenBackReadable)
{
    const SavedLedgerCase& c = GetParam();
    const std::string saved = LedgerFixture(c.file);
    WriteTestFile(LedgerPath(), saved);
    const SyncSummary summary = Sync();

    EXPECT_EQ(reg.scalar(c.check), c.expected);
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    // A refused ledger must give exactly one error containing the refusal text and leave the file
    // identical to what was saved; the register check above has already run in this case too.
    if (!c.refusal.empty()) {
        ASSERT_EQ(errors.texts.size(), 1u);
        EXPECT_NE(errors.texts[0].find(c.refusal), std::string::npos) << errors.texts[0];
        EXPECT_EQ(LedgerText(), saved);
        return;
    }
    // An accepted ledger shows no error box, no failed record and nothing left alone, and the
    // chosen field reads back as the case expects.
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(summary.failed, 0) << SyncSummaryText(summary);
    EXPECT_TRUE(summary.leftAlone.empty()) << SyncSummaryText(summary);
    EXPECT_EQ(LedgerField(c.reference, c.field), c.ledgerValue);
    // Written back as the ledger is kept: CR LF, a byte-order mark where it had one, every record.
    EXPECT_NE(LedgerText().find("\r\n"), std::string::npos);
    // Both sides are compared, so a mark must be kept where the saved file had one and must not
    // appear where it had none.
    EXPECT_EQ(LedgerText().starts_with("\xEF\xBB\xBF"), saved.starts_with("\xEF\xBB\xBF"));
    // Exactly one row for the reference shows the record was neither dropped nor duplicated when
    // the ledger was written back.
    EXPECT_EQ(LedgerRows(c.reference).size(), 1u);
}

// Joins the six compared columns of one asset with '|', writing '-' for NULL, so a single scalar
// covers them; each case appends a quoted reference.
const std::string kAsset = "SELECT Description || '|' || ifnull(Serial_Number, '-') || '|' || ifnull(Purchase_Value, "
                           "'-') || '|' || ifnull(Current_Value, '-') || '|' || ifnull(Date_Purchased, '-') || '|' || "
                           "ifnull(Last_Devalue, '-') FROM Asset WHERE Company_Asset_ID = ";

// Expected register rows use the stored forms, such as "2004-03-07 14:30:00" and plain numbers,
// while ledgerValue is the form written back. For example, GroupingAndCurrency's grouped,
// currency-marked cost is stored as 2161. In FormulaText, the ledger value gains a leading
// apostrophe. In Semicolons, the Asset count stays 3 because nothing is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedLedger,
    ::testing::Values(SavedLedgerCase{"LineFeedsAlone", "lf-line-ends.csv", kAsset + "'T-10'",
                                      "Treadmill LF|SN1|1234.5|1000|2004-03-07 14:30:00|2006-04-01 00:00:00", "T-10",
                                      "DETAILS_1", "Treadmill LF"},
                      // A record the register cannot send back stays in the ledger as the spreadsheet wrote it.
                      SavedLedgerCase{"ByteOrderMark", "byte-order-mark.csv", kAsset + "'NEW-1'",
                                      "Bike|SN-N1|250|200|2004-03-07 00:00:00|-", "NEW-1", "PURCHASE_DATE",
                                      "2004-03-07"},
                      SavedLedgerCase{"EveryFieldQuoted", "every-field-quoted.csv", kAsset + "'T-11'",
                                      "O'Neil's bench|SN2-Q|99.99|50|2005-01-01 00:00:00|-", "T-11", "SERIAL_NUMBER",
                                      "SN2-Q"},
                      SavedLedgerCase{"DayFirstDates", "day-first-dates.csv", kAsset + "'T-10'",
                                      "Treadmill|SN1|1234.5|1000|2004-03-07 14:30:00|2023-10-21 00:00:00", "T-10",
                                      "DETAILS_3", "21 October 2023"},
                      SavedLedgerCase{"GroupingAndCurrency", "grouping-and-currency.csv", kAsset + "'T-10'",
                                      "Treadmill|SN1|2161|-120|2004-03-07 14:30:00|2006-04-01 00:00:00", "T-10",
                                      "DEP_TO_DATE", "-120"},
                      SavedLedgerCase{"BlankTrailingRows", "blank-trailing-rows.csv", kAsset + "'NEW-4'",
                                      "Bench|SN-N4|5|5|2004-03-07 00:00:00|-", "NEW-4", "COST_PRICE", "5"},
                      SavedLedgerCase{"FormulaText", "formula-text.csv", kAsset + "'NEW-5'",
                                      "=HYPERLINK(\"http://x\",\"click\")|SN-N5|5|5|2004-03-07 00:00:00|-", "NEW-5",
                                      "DETAILS_1", "'=HYPERLINK(\"http://x\",\"click\")"},
                      SavedLedgerCase{"Semicolons", "semicolons.csv", "SELECT count(*) FROM Asset", "3", "", "", "",
                                      "the ledger's separator must be a comma"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture holds one record plus blank rows. The summary counts one read, two sent and no
// failures, and the rewritten ledger holds just the three records, so the blank rows do not
// survive.
TEST_F(AccountsFixture, BlankRowsAreNeitherRecordsNorFailures)
{
    WriteTestFile(LedgerPath(), LedgerFixture("blank-trailing-rows.csv"));
    const SyncSummary summary = Sync();
    EXPECT_EQ(SyncSummaryText(summary), "Sync: 1 read, 2 sent, 0 failed");
    EXPECT_EQ(Ledger().rows.size(), 3u); // NEW-4, T-10 and T-11
}

// The three-way rule: T-10 as both sides agreed on it, then edited on one side, both or neither.
struct EditCase {
    const char* name;
    const char* ledgerField;       // the ledger's field edited ("" for none) ...
    std::string ledgerValue;       // ... to this
    std::string registerEdit;      // a statement on the register ("" for none)
    bool forget;                   // the register forgets what was agreed (as an older register would)
    std::string description;       // afterwards: the register's description of T-10 ...
    std::string ledgerDescription; // ... and the ledger's DETAILS_1
    std::string cost;              // the register's purchase value ...
    std::string ledgerCost;        // ... and the ledger's COST_PRICE
    // The exact conflict messages the second synchronisation reports; empty when no field moved on
    // both sides.
    std::vector<std::string> conflicts;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditedBetweenSyncs : public AccountsFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditedBetweenSyncs, KeepsEveryEditMadeOnOneSideOnly)
{
    const EditCase& c = GetParam();
    // The ledger is still empty here, so this first run reads nothing and sends the register's two
    // assets, leaving both sides and the agreed values the same.
    ASSERT_EQ(SyncSummaryText(Sync()), "Sync: 0 read, 2 sent, 0 failed");
    // *c.ledgerField is true for a non-empty name; rows are matched by their first column, and
    // each case names a column the ledger has.
    if (*c.ledgerField) {
        CsvTable ledger = Ledger();
        const int column = ledger.ColumnOf(c.ledgerField);
        for (auto& row : ledger.rows)
            if (row[0] == "T-10")
                row[static_cast<size_t>(column)] = c.ledgerValue;
        UseLedger(ledger);
    }
    if (!c.registerEdit.empty())
        reg.exec(c.registerEdit);
    // Clearing Accounts_Agreed leaves no agreed value, so the ledger's side is taken without a
    // reported conflict, as WithoutMemoryTheLedgerWins expects.
    if (c.forget)
        reg.exec("DELETE FROM Accounts_Agreed");

    const SyncSummary summary = Sync();
    EXPECT_EQ(summary.conflicts, c.conflicts);
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), c.description);
    EXPECT_EQ(LedgerField("T-10", "DETAILS_1"), c.ledgerDescription);
    EXPECT_EQ(reg.scalar("SELECT Purchase_Value FROM Asset WHERE Asset_ID = 10"), c.cost);
    EXPECT_EQ(LedgerField("T-10", "COST_PRICE"), c.ledgerCost);
    // What both sides hold now is what is remembered: a third synchronisation changes nothing.
    const std::string ledger = LedgerText();
    EXPECT_TRUE(Sync().conflicts.empty());
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), c.description);
    EXPECT_EQ(LedgerField("T-10", "DETAILS_1"), c.ledgerDescription);
}

// In ReformattedBySpreadsheetOnly, "£1,234.50" reads as the agreed 1234.5, so the ledger counts as
// unchanged and the register's 99 goes out. In DifferentFieldsOnEachSide, "£1,500.00" becomes 1500
// while the register's description "Moved" also stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditedBetweenSyncs,
    ::testing::Values(EditCase{"InTheLedgerOnly",
                               "DETAILS_1",
                               "Edited by the accountant",
                               "",
                               false,
                               "Edited by the accountant",
                               "Edited by the accountant",
                               "1234.5",
                               "1234.5",
                               {}},
                      EditCase{"InTheRegisterOnly",
                               "",
                               "",
                               "UPDATE Asset SET Description = 'Edited in the register' WHERE "
                               "Asset_ID = 10",
                               false,
                               "Edited in the register",
                               "Edited in the register",
                               "1234.5",
                               "1234.5",
                               {}},
                      EditCase{"OnBothSides",
                               "DETAILS_1",
                               "Ledger's",
                               "UPDATE Asset SET Description = 'Register''s' WHERE "
                               "Asset_ID = 10",
                               false,
                               "Ledger's",
                               "Ledger's",
                               "1234.5",
                               "1234.5",
                               {"T-10 DETAILS_1: the register's \"Register's\" gave way to the ledger's \"Ledger's\""}},
                      EditCase{"OnNeither", "", "", "", false, "Treadmill", "Treadmill", "1234.5", "1234.5", {}},
                      EditCase{"DifferentFieldsOnEachSide",
                               "COST_PRICE",
                               "£1,500.00",
                               "UPDATE Asset SET Description = 'Moved' "
                               "WHERE Asset_ID = 10",
                               false,
                               "Moved",
                               "Moved",
                               "1500",
                               "1500",
                               {}},
                      EditCase{"ReformattedBySpreadsheetOnly",
                               "COST_PRICE",
                               "£1,234.50",
                               "UPDATE Asset SET Purchase_Value = 99 "
                               "WHERE Asset_ID = 10",
                               false,
                               "Treadmill",
                               "Treadmill",
                               "99",
                               "99",
                               {}},
                      EditCase{"WithoutMemoryTheLedgerWins",
                               "DETAILS_1",
                               "Ledger's",
                               "UPDATE Asset SET Description = 'Register''s' "
                               "WHERE Asset_ID = 10",
                               true,
                               "Ledger's",
                               "Ledger's",
                               "1234.5",
                               "1234.5",
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lock file beside the ledger, in the form a spreadsheet program leaves, stops the
// synchronisation. The error names the holder, user, machine and time taken from the file's
// comma-separated fields. The ledger text is unchanged, NEW-1 is not imported and the register's
// edit stays local.
TEST_F(AccountsFixture, ALedgerOpenInASpreadsheetIsNeitherReadNorWrittenAndTheHolderIsNamed)
{
    Sync();
    reg.exec("UPDATE Asset SET Description = 'Edited in the register' WHERE Asset_ID = 10");
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001"),
                           LedgerRow("T-10", "1234.5", "Treadmill", "G1", "E002", "FIT001")}));
    const std::string before = LedgerText();
    const std::string lock = company + "/.~lock.fixedassets.csv#";
    WriteTestFile(lock, "Anna Smith,pc01,anna,17.12.2026 00:58,file:///home/anna/.config/libreoffice/4;");

    const SyncSummary summary = Sync();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find("is open in a spreadsheet by Anna Smith (anna on pc01) since 17.12.2026 00:58"),
              std::string::npos)
        << errors.texts[0];
    EXPECT_FALSE(summary.stopped.empty());
    EXPECT_EQ(LedgerText(), before);
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-1'"), "0");
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Edited in the register");

    // Closed in the spreadsheet: the register's edit goes out, the ledger's record comes in.
    ASSERT_EQ(unlink(lock.c_str()), 0);
    // Cleared so the check below sees only errors from the second run.
    errors.texts.clear();
    Sync();
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(LedgerField("T-10", "DETAILS_1"), "Edited in the register");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Company_Asset_ID = 'NEW-1'"), "1");
}

TEST_F(AccountsFixture, TheLedgerKeepsItsPermissions)
{
    // A distinctive mode is set before the run; after the rewrite the permission bits must still
    // be 0640, so replacing the file has to carry its mode over.
    ASSERT_EQ(chmod(LedgerPath().c_str(), 0640), 0);
    Sync();
    ASSERT_EQ(LedgerRows("T-10").size(), 1u); // it was written
    struct stat info {};
    ASSERT_EQ(stat(LedgerPath().c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits of st_mode, keeping the permission, setuid,
    // setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace
