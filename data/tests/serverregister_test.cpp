// The register on the private PostgreSQL server: opening it, the connection's failures in words,
// its version, and moving a whole register between a file and a server.

#include "cado.h"
#include "capturefailures.h"
#include "changefeed.h"
#include "connectiontext.h"
#include "jetdialect.h"
#include "registercopy.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"
#include "statementcases.h"
#include "tempregister.h"
#include "trace.h"
#include "valuetext.h"

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>

namespace {

class CadoOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Purchase_Value, Date_Purchased) "
                 "VALUES (10, 'T-10', 'Treadmill', 1234.5, '2004-03-07 14:30:00')");
        ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1) << failures.all();
    }

    TempServerRegister reg;
    CaptureFailures failures;
    CADO ado;
};

TEST_F(CadoOnServer, ReadsValuesAsAFileRegisterGivesThem)
{
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select Asset_ID, Asset.[Description], Purchase_Value, Date_Purchased, Is_Computer "
                             "From Asset Inner Join Asset_Type On Asset_Type.Asset_Type_ID = 1 "
                             "Where Asset.Description = 'TREADMILL' And Date_Purchased < #1/1/2005#",
                             columns, rows),
              1)
        << failures.all();
    // Texts compare without regard to case, and names come back as the statement spells them.
    EXPECT_EQ(ValueToText(columns.at(0, 1)), "Description");
    EXPECT_EQ(ValueToText(columns.at(0, 4)), "Is_Computer");
    EXPECT_EQ(rows.at(0, 0).kind(), CellValue::Kind::Int32);
    EXPECT_EQ(rows.at(2, 0).kind(), CellValue::Kind::Currency);
    EXPECT_EQ(rows.at(2, 0).currencyUnits(), 12345000);
    EXPECT_EQ(rows.at(3, 0).kind(), CellValue::Kind::DateTime);
    EXPECT_EQ(SQLDate(rows.at(3, 0)), "07/Mar/2004 14:30:00");
    EXPECT_EQ(rows.at(4, 0).kind(), CellValue::Kind::Boolean);
}

TEST_F(CadoOnServer, GivesTheKeyOfTheRowItInserted)
{
    ResultTable identity;
    ASSERT_EQ(ado.ExecuteSQLGetID("Insert Into Asset (Company_Asset_ID) Values ('T-11')", identity), 1);
    EXPECT_EQ(GetCellText(0, 0, identity), "11"); // past the key the fixture wrote
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select @@Identity", columns, rows), 1);
    EXPECT_EQ(GetCellText(0, 0, rows), "11");
}

// Polls `feed` for up to five seconds, until it has given `count` changes.
std::vector<RowChange> TakeChanges(ChangeFeed& feed, size_t count)
{
    std::vector<RowChange> changes;
    for (int turn = 0; turn < 50 && changes.size() < count; ++turn) {
        pollfd ready{feed.Socket(), POLLIN, 0};
        poll(&ready, 1, 100);
        EXPECT_TRUE(feed.Take(changes));
    }
    return changes;
}

TEST_F(CadoOnServer, AnnouncesEachChangedOrRemovedAssetWithTheSessionThatSavedIt)
{
    const auto feed = ado.OpenChangeFeed();
    ASSERT_TRUE(feed) << failures.all();
    CADO other;
    ASSERT_EQ(other.SetConnection(reg.connectionText()), 1) << failures.all();
    EXPECT_NE(other.ServerSession(), ado.ServerSession());
    // A new asset is nobody's shown asset: only the change and the removal are announced.
    ASSERT_EQ(other.ExecuteSQL("Insert Into Asset (Asset_ID, Description) Values (11, 'Rower')"), 1);
    ASSERT_EQ(other.ExecuteSQL("Update Asset Set Description = 'Bike' Where Asset_ID = 10"), 1);
    ASSERT_EQ(other.ExecuteSQL("Delete From Asset Where Asset_ID = 11"), 1);
    const std::vector<RowChange> changes = TakeChanges(*feed, 3);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].table, "Asset");
    EXPECT_EQ(changes[0].key, 10);
    EXPECT_EQ(changes[1].key, 11);
    for (const RowChange& change : changes)
        EXPECT_EQ(change.session, other.ServerSession());
}

TEST_F(CadoOnServer, RunsOneStatementACall)
{
    EXPECT_EQ(ado.ExecuteSQL("Delete From Asset; Delete From Person"), -1);
    EXPECT_EQ(reg.serverScalar("SELECT count(*) FROM Person"), "1");
}

TEST_F(CadoOnServer, SaysInWordsThatTheConnectionWasLostAndOpensItAgain)
{
    // As when the server restarts: every connection to the register ends.
    ServerExec(TestPgServer().Uri("postgres"),
               "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                   reg.uri().substr(reg.uri().rfind('/') + 1) + "' AND pid <> pg_backend_pid()");
    EXPECT_EQ(ado.ExecuteSQL("Update Asset Set Description = 'Rower' Where Asset_ID = 10"), -1);
    EXPECT_NE(failures.all().find("connection to the register's server was lost"), std::string::npos) << failures.all();
    EXPECT_NE(failures.all().find("nothing of this command was saved"), std::string::npos);
    EXPECT_EQ(reg.serverScalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Treadmill");
    failures.clear();
    EXPECT_EQ(ado.ExecuteSQL("Update Asset Set Description = 'Rower' Where Asset_ID = 10"), 1) << failures.all();
    EXPECT_EQ(reg.serverScalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Rower");
}

TEST_F(CadoOnServer, NeverCallsAFailedTransactionSaved)
{
    ASSERT_EQ(ado.BeginTransaction(), 1);
    EXPECT_EQ(ado.ExecuteSQL("Update Asset Set Description = 'Rower' Where Asset_ID = 10"), 1);
    EXPECT_EQ(ado.ExecuteSQL("Insert Into Asset (Asset_ID) Values (10)"), -1); // the key is taken
    failures.clear();
    EXPECT_EQ(ado.CommitTransaction(), -1);
    EXPECT_NE(failures.all().find("nothing of it was saved"), std::string::npos) << failures.all();
    EXPECT_EQ(reg.serverScalar("SELECT Description FROM Asset WHERE Asset_ID = 10"), "Treadmill");
}

TEST(ServerConnectionOnServer, RefusesAPasswordAndKeepsItOutOfTheTrace)
{
    QTemporaryDir dir;
    const std::string trace = dir.path().toStdString() + "/trace.txt";
    SetTraceDestination(trace);
    CaptureFailures failures;
    CADO ado;
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor("postgresql://club:Secret77@127.0.0.1:1/tamberly")), -1);
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor("host=127.0.0.1 port=1 password=Secret77")), -1);
    SetTraceDestination("");
    EXPECT_NE(failures.all().find("~/.pgpass"), std::string::npos) << failures.all();
    EXPECT_EQ(failures.all().find("Secret77"), std::string::npos);
    std::ifstream in(trace);
    const std::string traced((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(traced.find("Secret77"), std::string::npos) << traced;
}

TEST(ServerConnectionOnServer, RefusesADatabaseThatHoldsNoRegister)
{
    TempServerDatabase empty;
    ASSERT_EQ(empty.Error(), "");
    CaptureFailures failures;
    CADO ado;
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor(empty.Uri())), -1);
    EXPECT_NE(failures.all().find("holds no register"), std::string::npos) << failures.all();
}

TEST(ServerFile, ReadsTheServerAFolderNames)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/VELMOR.server";
    const std::pair<const char*, bool> lines[] = {
        {"  service=club  \r\n", true},
        {"postgresql://clubuser@nas.local/tamberly\n", true},
        {"VELMOR.adb\n", false},
        {"postgresql://clubuser:secret@nas.local/tamberly\n", false},
    };
    for (const auto& [line, names] : lines) {
        std::ofstream(path) << line;
        std::string target, error;
        EXPECT_EQ(ReadServerFile(path, target, error), names) << line << error;
        if (names)
            EXPECT_EQ(target.find_first_of(" \r\n"), std::string::npos) << target;
    }
}

// "N of M": how many of the M rows of `table` in the register file `copy` its `original` lacks
// (every column compared).
std::string RowsNotIn(const std::string& copy, const std::string& original, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, ("ATTACH " + SQLText(original) + " AS original").c_str(), nullptr, nullptr, nullptr);
    const std::string query = "SELECT (SELECT count(*) FROM (SELECT * FROM main." + table +
                              " EXCEPT SELECT * FROM original." + table +
                              ")) || ' of ' || (SELECT count(*) FROM main." + table + ")";
    sqlite3_stmt* statement = nullptr;
    std::string result = "cannot compare";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return result;
}

// Copies the known rows from a file to a server and back; both copies hold every row.
TEST(CopyOnServer, MovesAWholeRegisterToAServerAndBack)
{
    TempRegister file;
    file.exec(kStatementFixture);
    // Texts that the server's copy form must escape, and one that reads as its Null.
    file.exec("UPDATE Asset SET Notes = 'a' || char(9) || 'b' || char(10) || 'c' || char(13) || 'd \\ e \\N', "
              "Serial_Number = '\\N' WHERE Asset_ID = (SELECT min(Asset_ID) FROM Asset)");
    TempServerDatabase server;
    ASSERT_EQ(server.Error(), "");
    std::vector<std::string> said;
    const auto progress = [&](const std::string& line) { said.push_back(line); };
    std::string error;
    ASSERT_TRUE(CopyRegister(file.path(), server.Uri(), progress, error)) << error;
    QTemporaryDir dir;
    const std::string back = dir.path().toStdString() + "/VELMOR.adb";
    ASSERT_TRUE(CopyRegister(server.Uri(), back, progress, error)) << error;
    EXPECT_EQ(said.back(), "Checked the row count and keys of every table");
    for (const char* table :
         {"Company", "Asset_Status", "Asset_Type", "Department", "Person", "Supplier", "Asset", "Certificate",
          "Maintenance", "Master_Software", "Installed_Software_XRef", "Settings", "Accounts_Agreed"})
        EXPECT_EQ(RowsNotIn(back, file.path(), table),
                  "0 of " + RegisterScalar(file.path(), std::string("SELECT count(*) FROM ") + table))
            << table;
    // New keys continue after the copied ones.
    CADO ado;
    ASSERT_EQ(ado.SetConnection(ConnectionTextFor(server.Uri())), 1);
    ResultTable identity;
    ASSERT_EQ(ado.ExecuteSQLGetID("Insert Into Asset (Description) Values ('new')", identity), 1);
    EXPECT_EQ(GetCellText(0, 0, identity), "13");
}

// Whether the register files `a` and `b` hold the same rows in every table ("" when they do).
std::string Differences(const std::string& a, const std::string& b)
{
    std::string differences;
    for (const std::string& table : RegisterTables()) {
        const std::string all = "0 of " + RegisterScalar(b, "SELECT count(*) FROM " + table);
        for (const std::string& found : {RowsNotIn(a, b, table), RowsNotIn(b, a, table)})
            if (found != all)
                differences += table + ": " + found + " rows differ (of " + all.substr(5) + ")\n";
    }
    return differences;
}

// What another user saves while a copy runs, once the copy has passed the table Department: a
// row of a table copied already, and changes to tables still to come.
const char* const kSavedMeanwhile = "INSERT INTO Department VALUES (9, 'Saved meanwhile', 'S', 1);"
                                    "UPDATE Asset SET Description = 'Saved meanwhile';"
                                    "DELETE FROM Certificate WHERE Certificate_ID = 2";

// A progress that saves kSavedMeanwhile through `save` (another connection) once, mid-copy.
CopyProgress SavingMeanwhile(const std::function<void()>& save, bool& saved)
{
    return [save, &saved](const std::string& line) {
        if (!saved && line.rfind("Copied table Department:", 0) == 0) {
            save();
            saved = true;
        }
    };
}

// A copy reads its source as it stood when it began, also while another user saves to it: the
// copy succeeds and holds none of those saves, either way.
TEST(CopyOnServer, HoldsTheSourceAsItStoodWhenTheCopyBeganWhateverIsSavedMeanwhile)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::string error;
    bool saved = false;
    {
        SCOPED_TRACE("from a file to a server");
        TempRegister file;
        file.exec(kStatementFixture);
        ASSERT_TRUE(BackupRegister(file.path(), folder + "/file-before.adb", error)) << error;
        TempServerDatabase server;
        ASSERT_EQ(server.Error(), "");
        const auto save = [&] { file.exec(kSavedMeanwhile); };
        ASSERT_TRUE(CopyRegister(file.path(), server.Uri(), SavingMeanwhile(save, saved), error)) << error;
        ASSERT_TRUE(saved);
        EXPECT_EQ(file.scalar("SELECT count(*) FROM Department WHERE Department_ID = 9"), "1");
        ASSERT_TRUE(CopyRegister(
            server.Uri(), folder + "/server-copy.adb", [](const std::string&) {}, error))
            << error;
        EXPECT_EQ(Differences(folder + "/server-copy.adb", folder + "/file-before.adb"), "");
    }
    {
        SCOPED_TRACE("from a server to a file");
        TempServerRegister server;
        server.exec(kStatementFixture);
        ASSERT_TRUE(CopyRegister(
            server.uri(), folder + "/server-before.adb", [](const std::string&) {}, error))
            << error;
        saved = false;
        const auto save = [&] { EXPECT_EQ(ServerExec(server.uri(), kSavedMeanwhile), ""); };
        ASSERT_TRUE(CopyRegister(server.uri(), folder + "/file-copy.adb", SavingMeanwhile(save, saved), error))
            << error;
        ASSERT_TRUE(saved);
        EXPECT_EQ(server.serverScalar("SELECT count(*) FROM Department WHERE Department_ID = 9"), "1");
        EXPECT_EQ(Differences(folder + "/file-copy.adb", folder + "/server-before.adb"), "");
    }
}

TEST(CopyOnServer, RefusesATargetThatHoldsARegister)
{
    TempRegister file;
    TempServerRegister server;
    std::string error;
    EXPECT_FALSE(CopyRegister(
        file.path(), server.uri(), [](const std::string&) {}, error));
    EXPECT_NE(error.find("already holds tables"), std::string::npos) << error;
    EXPECT_FALSE(CopyRegister(
        server.uri(), file.path(), [](const std::string&) {}, error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
}

} // namespace

TEST(ChangePayload, ReadsTableAndKeyAndNothingElse)
{
    const std::pair<const char*, int> cases[] = {{"Asset 10", 10}, {"Asset", -1},  {" 10", -1},
                                                 {"Asset 1x", -1}, {"Asset ", -1}, {"Asset 99999999999", -1}};
    for (const auto& [payload, key] : cases) {
        RowChange change;
        EXPECT_EQ(ReadChangePayload(payload, change), key >= 0) << payload;
        if (key >= 0) {
            EXPECT_EQ(change.table, "Asset");
            EXPECT_EQ(change.key, key);
        }
    }
}

TEST(ChangePayload, AFileRegisterHasNoFeedAndNoSession)
{
    TempRegister reg;
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    EXPECT_EQ(ado.ServerSession(), 0);
    EXPECT_EQ(ado.OpenChangeFeed(), nullptr);
}
