// The whole synchronisation: the settings it reads and stores, what it reports, and how it fails.

#include "keptsync.h"
#include "linkfixture.h"
#include "pipedprogram.h"
#include "settingsstore.h"
#include "trace.h"
#include "valuetext.h"

#include <QDirIterator>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Step = SyncProgress::Step;

// Reads one setting as text. ifnull turns a stored Null into the text NULL, so tests can compare a
// Null value as a string.
std::string SettingOf(const TempRegister& reg, const std::string& name)
{
    return reg.scalar("SELECT ifnull(Value, 'NULL') FROM Settings WHERE Setting = '" + name + "'");
}

// The ledger holds one new record and one for the register's asset 10. The sync is expected to
// report two reading steps and two sending steps, and the summary counts 2 read and 2 sent.
TEST_F(AccountsFixture, ImportsThenExportsReportingEachStepAndTheTotals)
{
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001"),
                           LedgerRow("T-10", "1500", "Treadmill Pro", "G1", "E002", "FIT001")}));
    const SyncSummary summary = Sync();

    EXPECT_EQ(SyncSummaryText(summary), "Sync: 2 read, 2 sent, 0 failed");
    EXPECT_TRUE(summary.reachedAccounts);
    // ASSERT stops the test before progress[3] is read if fewer events arrived.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(SyncProgressText(progress[0]), "Reading NEW-1 ...");
    EXPECT_EQ(progress[1].step, Step::Reading);
    EXPECT_EQ(progress[1].done, 2);
    EXPECT_EQ(progress[2].step, Step::Sending);
    // The test does not fix which asset is sent last, so it takes the reference from the event
    // itself and checks only the text around it.
    EXPECT_EQ(SyncProgressText(progress[3]), "Sending " + progress[3].reference + " (2 of 2) ...");
    // The accounts values came in first and went back out.
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Treadmill Pro");
    // The cost price imported from the ledger is the one exported back to it.
    EXPECT_EQ(LedgerField("T-10", "COST_PRICE"), "1500");
    // After import and export, NEW-1 is still a single ledger row, not a second one added by the
    // export.
    EXPECT_EQ(LedgerRows("NEW-1").size(), 1u);
    EXPECT_TRUE(errors.texts.empty());
    // Streaming failures.all() prints every collected failure message if the check fails.
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

TEST_F(AccountsFixture, TheExportPassesOverTheLedgerOnceWhateverItsOrder)
{
    // The ledger lists T-11 before T-10, against the register's Asset_ID order. The apostrophes in
    // the description must also survive the quoting on the way out.
    UseLedger(LedgerTable({LedgerRow("A"), LedgerRow("T-11", "99.99", "O'Neil's bench", "G1", "E002", "FIT001"),
                           LedgerRow("T-10", "1234.5", "Treadmill", "G1", "E002", "FIT001")}));
    const SyncSummary summary = Sync();
    EXPECT_EQ(summary.assetsSent, 2);
    // The first record, then on to T-11 and T-10: no walk from the start for each asset.
    EXPECT_EQ(summary.recordsVisited, 3);
    // The export added no rows and removed none.
    EXPECT_EQ(Ledger().rows.size(), 3u);
}

TEST_F(AccountsFixture, ACompanyReadingNullIsChosenOnceAndStored)
{
    // The fixture starts with the company setting present but Null.
    ASSERT_EQ(SettingOf(reg, "SageCompany"), "NULL");
    UseLedger(LedgerTable({LedgerRow("T-10", "1500", "Treadmill Pro", "G1", "E002", "FIT001")}));
    Sync();
    // After the first sync the setting holds the fixture's company.
    EXPECT_EQ(SettingOf(reg, "SageCompany"), company);

    // Were the next synchronisation to ask again, it would go elsewhere.
    WriteTestFile(AccountsFolder() + "/COMPANY", "Elsewhere\n");
    // The COMPANY file now names another folder. The second sync must still use the stored
    // company, shown by T-11's row still being in that company's ledger and by the setting being
    // unchanged.
    Sync();
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(LedgerRows("T-11").size(), 1u);
    EXPECT_EQ(SettingOf(reg, "SageCompany"), company);
}

TEST_F(AccountsFixture, WithoutACompanyRowTheConnectGetsNoCompanyAndNothingIsChosen)
{
    // The row is deleted, not set to Null, so the sync finds no company setting at all.
    reg.exec("DELETE FROM Settings WHERE Setting = 'SageCompany'");
    const SyncSummary summary = Sync();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find("No company was given to connect to."), std::string::npos) << errors.texts[0];
    // The sync does not create the missing row.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Settings WHERE Setting = 'SageCompany'"), "0");
    // A non-empty `stopped` marks the sync as ended early.
    EXPECT_FALSE(summary.stopped.empty());
}

TEST_F(AccountsFixture, AWrongLoginShowsOneWarningForEachTransferAndChangesNothing)
{
    SettingsStore settings;
    // A separate SettingsStore connection writes the settings. Connect and SetSetting report
    // success as 1.
    ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
    ASSERT_EQ(settings.SetSetting("SageCompany", company), 1);
    ASSERT_EQ(settings.SetSetting("SagePassword", "not the password"), 1);
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001")}));
    // The ledger text is kept, so it can be compared byte for byte after the refused sync.
    const std::string before = LedgerText();

    const SyncSummary summary = Sync();
    // One message, in plain words, saying what to do; the accounts system's source goes to the trace.
    EXPECT_EQ(errors.texts,
              std::vector<std::string>{"The assets were not synchronised with the accounts system, and nothing was "
                                       "changed on either side.\n\nThe user name or password is not correct: user "
                                       "\"manager\" cannot log on to the company in " +
                                       company +
                                       ".\n\nCheck the accounts user name and password (the settings SageLogin and "
                                       "SagePassword), then synchronise again."});
    // The refused log-on changed nothing in the ledger's text.
    EXPECT_EQ(LedgerText(), before);
    // The register keeps its three assets, so NEW-1 was not imported.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
    // The summary gives the reason instead of counts.
    EXPECT_EQ(SyncSummaryText(summary), "Sync: nothing was exchanged: the accounts system refused the log-on");
}

TEST_F(AccountsFixture, AnEngineThatIsNotRegisteredDoesNothingVisible)
{
    // With `unregistered` alive for the rest of the test, the sync must leave no trace: no
    // messages, progress, register changes or company choice.
    const EngineRegistration unregistered(false);
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001")}));
    const std::string before = LedgerText();
    const SyncSummary summary = Sync();
    EXPECT_FALSE(summary.reachedAccounts);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(LedgerText(), before);
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
    // The company is not chosen when the accounts system is never reached.
    EXPECT_EQ(SettingOf(reg, "SageCompany"), "NULL");
}

TEST_F(AccountsFixture, APasswordStillInClearTextIsRead)
{
    // The value is written straight into Settings, not through SettingsStore. The doubled quotes
    // are SQL escapes, so the stored text contains single apostrophes.
    reg.exec("UPDATE Settings SET Value = '" + std::string("Pa55 ''w0rd'' of the club") +
             "' WHERE Setting = 'SagePassword'");
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001")}));
    const SyncSummary summary = Sync();
    EXPECT_TRUE(errors.texts.empty());
    // One record read shows that the log-on with this stored value succeeded.
    EXPECT_EQ(summary.recordsRead, 1);
}

TEST_F(AccountsFixture, ThePasswordReachesNoTraceMessageOrFile)
{
    const std::string wrong = "Wr0ng s3cret";
    // The trace file lives in the fixture's `keys` folder.
    const std::string traceFile = keys / "trace.txt";
    SetTraceDestination(traceFile);
    // The second record, with an amount that is not a number, adds a failure message. The first
    // sync then also produces messages that could carry the password.
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001"), LedgerRow("BAD", "x")}));
    Sync();
    SettingsStore settings;
    ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
    ASSERT_EQ(settings.SetSetting("SagePassword", wrong), 1);
    // The second sync runs with the password set at 140, which produces at least one accounts
    // error.
    Sync();
    SetTraceDestination("");

    // A missing trace file adds nothing, and the check at 145 then fails.
    std::string seen = ReadTestFile(traceFile).value_or("");
    EXPECT_NE(seen.find("Accounts connect to"), std::string::npos); // the trace was on
    for (const auto& text : errors.texts)
        seen += text;
    seen += failures.all();
    // Every file under the accounts folder, in every subfolder, joins the searched text.
    for (QDirIterator files(QString::fromStdString(AccountsFolder()), QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();)
        seen += ReadTestFile(files.next().toStdString()).value_or("");
    // The register's file and the file beside it with "-wal" appended are searched as well.
    seen += ReadTestFile(reg.path()).value_or("") + ReadTestFile(reg.path() + "-wal").value_or("");
    // This ensures the search covered at least one real error message.
    EXPECT_FALSE(errors.texts.empty());
    // Distinctive fragments are searched, so a password that was altered or quoted is still
    // caught.
    EXPECT_EQ(seen.find("w0rd"), std::string::npos);
    EXPECT_EQ(seen.find("s3cret"), std::string::npos);
}

TEST_F(AccountsFixture, AMalformedLedgerIsReportedWhereItIsAndNothingIsWrittenEitherWay)
{
    const std::string text = FormatCsv(LedgerTable({LedgerRow("NEW-1")})) + "NEW-2,1,5,\"07 March 2004\r\n";
    WriteTestFile(LedgerPath(), text);
    const SyncSummary summary = Sync();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find(LedgerPath() + ", line 3: a quote opens a field that is never closed."),
              std::string::npos)
        << errors.texts[0];
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
    // The file is unchanged, carriage returns included.
    EXPECT_EQ(LedgerText(), text);
    // No record counts as read, so the parse failed before any was taken.
    EXPECT_EQ(summary.recordsRead, 0);
}

TEST_F(AccountsFixture, ALedgerLockedWhenTheExportWritesItIsReportedAndNothingIsImportedEither)
{
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001"),
                           LedgerRow("T-10", "1500", "Treadmill Pro", "G1", "E002", "FIT001")}));
    const std::string before = LedgerText();
    // A second open of the lock file gives a separate open file description. flock locks on
    // different descriptions conflict even within one process, so the sync meets this exclusive
    // lock as if another program held it.
    const int other = open((company + "/fixedassets.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const SyncSummary summary = Sync();
    // Closing the descriptor releases the lock for the tests that follow.
    close(other);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find("is being written by another program"), std::string::npos) << errors.texts[0];
    EXPECT_EQ(LedgerText(), before);
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
    // T-10's description from the ledger was not imported either, even though the failure came at
    // the export.
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Treadmill");
    // Nothing was recorded as agreed.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Accounts_Agreed"), "0");
    EXPECT_FALSE(summary.stopped.empty());
}

// T-11 is sent after T-10: the disconnect after its error keeps what T-10 wrote.
TEST_F(AccountsFixture, AnAssetTheLedgerCannotKeepEndsOnlyThatAssetAndKeepsTheOnesBefore)
{
    // The cast stores bytes as text. The expected message reports that they are not UTF-8.
    reg.exec("UPDATE Asset SET Description = CAST(X'436166E9' AS TEXT) WHERE Asset_ID = 11");
    const SyncSummary summary = Sync();
    EXPECT_TRUE(errors.texts.empty());
    // A single asset's failure goes to notSent, not to the error messages, and begins with the
    // asset's reference.
    EXPECT_EQ(summary.notSent, std::vector<std::string>{"T-11: The value for the field DETAILS_1 is not UTF-8 text, so "
                                                        "the ledger cannot keep it."});
    // The last event names T-11, so its sending was attempted after T-10's.
    EXPECT_EQ(progress.back().reference, "T-11");
    EXPECT_EQ(LedgerRows("T-11").size(), 0u);
    EXPECT_EQ(LedgerRows("T-10").size(), 1u);
    EXPECT_EQ(summary.assetsSent, 1);
    EXPECT_EQ(summary.failed, 1);
}

TEST_F(AccountsFixture, NumbersReadWithTheUsersCommaAsWellAsAPoint)
{
    const char saved = DecimalSeparator();
    SetDecimalSeparator(',');
    // The ledger's amount uses a point while the user's separator is a comma. It must still be
    // stored as 1234.5.
    UseLedger(LedgerTable({LedgerRow("NEW-1", "1234.5", "Bike", "G1", "E002", "FIT001")}));
    Sync();
    SetDecimalSeparator(saved);
    EXPECT_EQ(reg.scalar("SELECT Purchase_Value FROM Asset WHERE Company_Asset_ID = 'NEW-1'"), "1234.5");
    // The export writes amounts with a point whatever the user's separator.
    EXPECT_EQ(LedgerField("T-11", "COST_PRICE"), "99.99");
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

TEST_F(AccountsFixture, ARegisterThatCannotBeOpenedIsNotSynchronised)
{
    // SyncAccounts is called directly with a register file that the test folder does not hold.
    const SyncSummary summary =
        SyncAccounts("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + reg.folder() + "/none.adb", errors);
    EXPECT_FALSE(summary.registerOpened);
    EXPECT_FALSE(summary.reachedAccounts);
    // The failure to open goes to the failure sink once, and nothing reaches the error messages.
    EXPECT_EQ(failures.messages().size(), 1u) << failures.all();
    EXPECT_TRUE(errors.texts.empty());
}

// A sync cancelled while it runs (the window closed) stops at the next step: the register's
// transaction goes back and the ledger is never written.
struct CancelCase {
    // Becomes the instance's test name through the lambda given at 263.
    const char* name;
    Step step;
    int done; // the step's count when the cancellation comes
};

// Joins the accounts fixture with gtest's parameter access.
class CancelledSync : public AccountsFixture, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledSync, ChangesNothingOnEitherSide)
{
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001"),
                           LedgerRow("T-10", "1500", "Treadmill Pro", "G1", "E002", "FIT001")}));
    const std::string ledgerBefore = LedgerText();
    // Each asset's key and description are joined into one text, so any change to the assets shows
    // up in a single comparison.
    const std::string assetsBefore = reg.scalar("SELECT group_concat(Asset_ID || Description, ';') FROM Asset");
    Cancellation cancel;
    // The callback records each event, then cancels when the event matches the case. The event at
    // which cancelling happens is therefore the last one recorded.
    const SyncSummary summary = SyncAccounts(
        reg.connectionText(), errors,
        [&](const SyncProgress& p) {
            progress.push_back(p);
            if (p.step == GetParam().step && p.done == GetParam().done)
                cancel.Cancel();
        },
        &cancel);

    // A cancelled sync reports that nothing was exchanged, even when cancelled after the last
    // asset was sent.
    EXPECT_EQ(SyncSummaryText(summary), "Sync: nothing was exchanged: the sync was cancelled");
    EXPECT_EQ(progress.back().step, GetParam().step);
    EXPECT_EQ(progress.back().done, GetParam().done); // it went no further
    EXPECT_EQ(LedgerText(), ledgerBefore);
    EXPECT_EQ(reg.scalar("SELECT group_concat(Asset_ID || Description, ';') FROM Asset"), assetsBefore);
    // Nothing was recorded as agreed.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Accounts_Agreed"), "0");
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

// The four cases are: after the first of two records read, after both were read, after the first
// sent, and after the second sent. The names must be valid gtest name suffixes.
INSTANTIATE_TEST_SUITE_P(AccountsFixture, CancelledSync,
                         ::testing::Values(CancelCase{"WhileReading", Step::Reading, 1},
                                           CancelCase{"AfterReading", Step::Reading, 2},
                                           CancelCase{"WhileSending", Step::Sending, 1},
                                           CancelCase{"AfterTheLastSent", Step::Sending, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Run off the window's thread, a sync shows nothing itself: what went wrong is kept, in order,
// for the window to show.
TEST_F(AccountsFixture, KeepingItsMessagesTheSyncShowsNothingItself)
{
    // The cancellation is never cancelled here. The call only requires it.
    Cancellation cancel;
    const KeptSync unopened = SyncAccountsKeepingMessages(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + reg.folder() + "/none.adb", {}, cancel);
    // A register that cannot be opened leaves exactly one kept message, of kind Failure, and
    // nothing is shown.
    ASSERT_EQ(unopened.messages.size(), 1u);
    EXPECT_EQ(unopened.messages[0].kind, KeptMessage::Kind::Failure);
    EXPECT_FALSE(unopened.summary.registerOpened);

    SettingsStore settings;
    ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
    ASSERT_EQ(settings.SetSetting("SagePassword", "guessed"), 1);
    // An empty progress callback is passed, and the refused log-on is kept as one AccountsError.
    const KeptSync refused = SyncAccountsKeepingMessages(reg.connectionText(), {}, cancel);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].kind, KeptMessage::Kind::AccountsError);
    EXPECT_NE(refused.messages[0].text.find("The user name or password is not correct"), std::string::npos);

    // Neither kept run reached the program's failure sink.
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    // After the call, failures reach the sink directly again, so the keeping covered only the
    // sync.
    ReportFailure("after the sync");
    EXPECT_EQ(failures.messages(), std::vector<std::string>{"after the sync"}); // the program's sink again
}

} // namespace
