/*
 * Tests the tamberly-db command line and the code it is built on: the SQL script runner, the demo
 * register maker, and the create, sql, list, check, upgrade, backup, netfind, set-secret and sync
 * commands. Most commands run as a child process through RunTool, against a register in a
 * temporary folder or on a private server. A typical test makes a register, changes it from
 * outside (the sqlite3 shell, SQLite's C API, a file written by hand), runs one or more commands,
 * and compares exit codes and exact output. Commands that keep state outside the register get
 * their class list, key file or data folder pointed into the test folder through the environment.
 */
#include "cado.h"
#include "capturefailures.h"
#include "companyfolder.h"
#include "connectiontext.h"
#include "demoregister.h"
#include "olderregister.h"
#include "pgserver.h"
#include "registerversion.h"
#include "runtool.h"
#include "settingsstore.h"
#include "sqlscript.h"
#include "tempregister.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace {

using namespace std::string_literals;

// Each line of the script runs on its own, and every line's result is written to `out`.
TEST(SqlScript, RunsEachLineAsItsKindAndReportsEveryResult)
{
    TempRegister reg;
    CaptureFailures failures;
    std::istringstream in("Insert into Department ([Description], Department_Code, Company_ID) Values ('Gym','G',1)\n"
                          "\n"
                          "  select Department_ID as [ID], [Description] from Department order by Description\r\n"
                          "Update Department Set Department_Code = 'G1' Where Department_ID = 2\n"
                          "Update Department Set Company_ID = 1\n"
                          "delete from Department where Department_ID = 99\n"
                          "Select Description from Department where Department_ID = 99\n"
                          "Select * form Department\n"
                          "SELECT 'tab\there' as [Odd]\n");
    std::ostringstream out;
    // Returns 1 because one of the nine lines failed (the misspelt "form"). The lines after it
    // still ran.
    EXPECT_EQ(RunSqlScript(reg.connectionText(), in, out), 1);
    // An insert prints the new key (2) and then "-- 1". A select prints tab-separated headings and
    // rows, then its row count. Other statements print the number of rows changed. A failed line
    // prints "-- -1" and the blank line prints nothing. A tab inside a value is printed as \t, so
    // it cannot be mistaken for a column break.
    EXPECT_EQ(out.str(), "2\n-- 1\n"
                         "ID\tDescription\n2\tGym\n1\tUnassigned\n-- 2\n"
                         "-- 1\n"
                         "-- 2\n"
                         "-- 0\n"
                         "Description\n-- 0\n"
                         "-- -1\n"
                         "Odd\ntab\\there\n-- 1\n");
    // The single failure message belongs to the misspelt select.
    ASSERT_EQ(failures.messages().size(), 1u);
    EXPECT_NE(failures.messages()[0].find("syntax error"), std::string::npos);
    // The earlier update stays in force: a later failing line undoes nothing.
    EXPECT_EQ(reg.scalar("SELECT Department_Code FROM Department WHERE Department_ID = 2"), "G1");
}

TEST(Demo, FillsABelievableRegisterAroundTheGivenDay)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/demo.adb";
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(path, {300, "2026-06-15"}, error)) << error;
    std::ostringstream out;
    // Assets are split by the day their test falls due, which is the last test plus the valid
    // period in days. The groups are before the given day, the 60 days from 16 June to 14 August,
    // and after that.
    std::istringstream in(
        "Select Count(*) as [n] from Asset\n"
        "Select Count(*) as [n] from Asset where DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) < #15/Jun/2026#\n"
        "Select Count(*) as [n] from Asset where DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) between "
        "#16/Jun/2026# and #14/Aug/2026#\n"
        "Select Count(*) as [n] from Asset where DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) > #14/Aug/2026#\n"
        "Select Count(*) as [n] from Asset where Net_Name <> ''\n"
        "Select Count(*) as [n] from Certificate\n"
        "Select Count(*) as [n] from Maintenance\n"
        "Select Count(*) as [n] from Installed_Software_XRef\n"
        "Select Count(*) as [n] from Asset INNER JOIN Department ON Asset.Department_ID = Department.Department_ID "
        "INNER JOIN Person ON Asset.Person_ID = Person.Person_ID INNER JOIN Supplier ON Asset.Supplier_ID = "
        "Supplier.Supplier_ID INNER JOIN Asset_Type ON Asset.Asset_Type_ID = Asset_Type.Asset_Type_ID INNER JOIN "
        "Asset_Status ON Asset.Asset_Status_ID = Asset_Status.Asset_Status_ID\n");
    ASSERT_EQ(RunSqlScript(ConnectionTextFor(path), in, out), 0);
    std::istringstream lines(out.str());
    std::vector<int> counts;
    // A one-value select prints three lines: the heading, the value and the count. The loop reads
    // them three at a time and keeps the middle one.
    for (std::string header, value, result;
         std::getline(lines, header) && std::getline(lines, value) && std::getline(lines, result);)
        counts.push_back(std::stoi(value));
    ASSERT_EQ(counts.size(), 9u);
    EXPECT_EQ(counts[0], 300);
    EXPECT_GT(counts[1], 20);  // overdue
    EXPECT_GT(counts[2], 20);  // due within 60 days
    EXPECT_GT(counts[3], 100); // tested lately
    EXPECT_GT(counts[4], 5);   // computers with network names
    EXPECT_GT(counts[5], 100);
    EXPECT_GT(counts[6], 10);
    // On average, more than four installed-software rows for each computer with a network name.
    EXPECT_GT(counts[7], counts[4] * 4);
    EXPECT_EQ(counts[8], 300); // every asset has all its related rows
}

TEST(Demo, IsTheSameForTheSameCountAndDay)
{
    QTemporaryDir dir;
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = dir.path().toStdString() + "/demo" + std::to_string(i) + ".adb";
        std::string error;
        ASSERT_TRUE(CreateDemoRegister(path, {120, "2026-01-31"}, error)) << error;
        // The dump covers the tables the demo fills, so any difference in their rows between the
        // two runs shows up.
        std::istringstream in("Select * from Asset\nSelect * from Person\nSelect * from Certificate\n"
                              "Select * from Maintenance\nSelect * from Installed_Software_XRef\n");
        std::ostringstream out;
        ASSERT_EQ(RunSqlScript(ConnectionTextFor(path), in, out), 0);
        dumps[i] = out.str();
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // The reference the 120th asset carries, so the dumps are not both empty.
    EXPECT_NE(dumps[0].find("RSC-00120"), std::string::npos);
}

TEST(TamberlyDb, WorksFromTheCommandLineAndExitsOneOnFailure)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/club.adb";
    RunResult created = RunTool({"create", file});
    EXPECT_EQ(created.exitCode, 0) << created.err;
    // Create refuses an existing file rather than writing over it.
    RunResult again = RunTool({"create", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;

    RunResult sql = RunTool({"sql", file}, "Select Description from Asset_Status where Asset_Status_ID = 3\n"
                                           "Delete from Nowhere\n");
    EXPECT_EQ(sql.exitCode, 1);
    // The select's output is complete before the failing delete, whose line prints only "-- -1".
    EXPECT_EQ(sql.out, "Description\nFound on Network\n-- 1\n-- -1\n");
    // The message comes from the register's database layer, with SQLite's own text at its end.
    EXPECT_NE(sql.err.find("GetColumnList  -2147217900 : IDispatch error #3092 \n no such table: Nowhere"),
              std::string::npos)
        << sql.err;

    RunResult missing = RunTool({"sql", dir.path() + "/none.adb"}, "Select 1\n");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("SetConnection"), std::string::npos) << missing.err;

    // The demo makes every missing folder above the register. A plain file standing where a folder
    // should be makes it fail.
    RunResult nested = RunTool({"demo", dir.path() + "/new/club/VELMOR.adb", "--assets", "5"});
    EXPECT_EQ(nested.exitCode, 0) << nested.err;
    EXPECT_TRUE(QFile::exists(dir.path() + "/new/club/VELMOR.adb"));
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    RunResult underAFile = RunTool({"demo", dir.path() + "/file/VELMOR.adb"});
    EXPECT_EQ(underAFile.exitCode, 1);
    EXPECT_NE(underAFile.err.find("Cannot make the folder"), std::string::npos) << underAFile.err;

    RunResult badCount = RunTool({"demo", dir.path() + "/d.adb", "--assets", "lots"});
    EXPECT_EQ(badCount.exitCode, 1);
    EXPECT_NE(badCount.err.find("whole number"), std::string::npos);
    // An unknown command is a usage error, exit status 2, which sets it apart from the 1 of a
    // failed run.
    EXPECT_EQ(RunTool({"frobnicate", file}).exitCode, 2);
}

// Runs the sqlite3 shell on the file, as a user opening the register with another tool would.
void SqliteShell(const QString& file, const QString& sql)
{
    QProcess shell;
    // The SQL goes as one argument, so several statements separated by semicolons run in a single
    // call. A non-zero exit records a fatal failure and ends this helper.
    shell.start("sqlite3", {file, sql});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

TEST(TamberlyDb, ARegisterTouchedByTheSqliteShellListsEveryAssetAndCheckFindsWhatItWrote)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(file.toStdString(), {30, "2026-12-16"}, error)) << error;
    // A freshly made demo passes the check, so everything reported later comes from the shell's
    // writes.
    EXPECT_EQ(RunTool({"check", file}).exitCode, 0);
    // Writes dates in four other forms, plus a text that is no date at all.
    SqliteShell(file, "update Asset set Last_Test='2025-03-01T10:00:00' where Asset_ID=1;"
                      "update Asset set Last_Test='2025-03-01 10:00' where Asset_ID=2;"
                      "update Asset set Last_Test='01/03/2025' where Asset_ID=3;"
                      "update Asset set Last_Test=2460736.5 where Asset_ID=4;"
                      "update Person set Date_Left='soon' where Person_ID=2;");

    // The list must still show every asset, including the ones whose value is no date.
    const RunResult list = RunTool({"list", file, "ASSETS:", "--csv", dir.path() + "/assets.csv"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    QFile csv(dir.path() + "/assets.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count("\r\n"), 31); // the headings and every asset

    // Check exits 1 when it finds values in another form. It prints one tab-separated line for
    // each: table, key, column, stored text, and how the value is read.
    const RunResult check = RunTool({"check", file});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "Asset\tAsset_ID=1\tLast_Test\t2025-03-01T10:00:00\tread as 2025-03-01 10:00:00\n"
                         "Asset\tAsset_ID=2\tLast_Test\t2025-03-01 10:00\tread as 2025-03-01 10:00:00\n"
                         "Asset\tAsset_ID=3\tLast_Test\t01/03/2025\tno date: shown as it is, never due\n"
                         "Asset\tAsset_ID=4\tLast_Test\t2460736.5\tread as 2025-03-02 00:00:00\n"
                         "Person\tPerson_ID=2\tDate_Left\tsoon\tno date: shown as it is, never due\n"
                         "Checked " +
                             file.toStdString() + ": 5 date-times in another form (2 no date); integrity check ok.\n");
}

TEST(TamberlyDb, CheckFindsADamagedFileAndRefusesWhatIsNoRegister)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(file.toStdString(), {300, "2026-12-16"}, error)) << error;
    // Overwrites the middle of the file, as a disk fault might.
    {
        std::fstream bytes(file.toStdString(), std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(0, std::ios::end);
        const auto size = static_cast<long>(bytes.tellp());
        bytes.seekp(size / 2);
        // Writes 20000 copies of one byte in place, from the middle of the file on.
        bytes << std::string(20000, '\x5A');
    }
    const RunResult damaged = RunTool({"check", file});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.out.find("integrity: "), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("integrity check found damage."), std::string::npos) << damaged.out;

    QFile empty(dir.path() + "/empty.adb");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A zero-byte file is refused as holding no register, rather than being reported as damaged.
    const RunResult none = RunTool({"check", empty.fileName()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("holds no register"), std::string::npos) << none.err;
}

// The upkeep commands take a register on a server as they take a file.
TEST(TamberlyDbOnServer, CheckUpgradeAndBackupTakeARegisterOnAServer)
{
    TempServerRegister server;
    server.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (7, 'T-7', 'Rower')");
    const QString uri = QString::fromStdString(server.uri());
    // Check, upgrade and backup each take the server URI where they would take a file path.
    const RunResult check = RunTool({"check", uri});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("none is in another form"), std::string::npos) << check.out;
    const RunResult upgrade = RunTool({"upgrade", uri});
    EXPECT_EQ(upgrade.exitCode, 0) << upgrade.err;
    EXPECT_NE(upgrade.out.find("nothing to upgrade"), std::string::npos) << upgrade.out;
    QTemporaryDir dir;
    const QString copy = dir.path() + "/backup.adb";
    const RunResult backup = RunTool({"backup", uri, copy});
    EXPECT_EQ(backup.exitCode, 0) << backup.err;
    // The backup of a server register is a register file, and the row inserted on the server is in
    // it.
    EXPECT_EQ(RegisterScalar(copy.toStdString(), "SELECT Description FROM Asset WHERE Asset_ID = 7"), "Rower");
    // A database that holds no register is said to be so, by each.
    TempServerDatabase empty;
    // An empty database is refused by each command, with the same words used for a file that is
    // not a register.
    for (const char* command : {"check", "upgrade"}) {
        const RunResult refused = RunTool({command, QString::fromStdString(empty.Uri())});
        EXPECT_EQ(refused.exitCode, 1) << command;
        EXPECT_NE(refused.err.find("holds no register"), std::string::npos) << command << ": " << refused.err;
    }
}

TEST(TamberlyDb, UpgradeBringsAnOlderRegisterUpToDateAndLeavesANewerOneAlone)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    MakeVersion1Register(file.toStdString());
    SqliteShell(file, "insert into Asset (Asset_ID, Description) values (7, 'Rower')");

    const RunResult upgraded = RunTool({"upgrade", file});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err;
    // The copy made before the upgrade is named after the version it had.
    EXPECT_EQ(upgraded.out, "The register " + file.toStdString() + " was upgraded from version 1 to version " +
                                std::to_string(kRegisterVersion) + " for this program. A copy of it as it was is " +
                                file.toStdString() + ".before-upgrade-1.\n");
    // user_version holds the register's version.
    EXPECT_EQ(RegisterScalar(file.toStdString(), "PRAGMA user_version"), std::to_string(kRegisterVersion));
    // The copy keeps the row written before the upgrade.
    EXPECT_EQ(RegisterScalar((file + ".before-upgrade-1").toStdString(), "SELECT Description FROM Asset"), "Rower");

    // Running upgrade again on a current register succeeds and changes nothing.
    const RunResult again = RunTool({"upgrade", file});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "The register " + file.toStdString() + " is of version " + std::to_string(kRegisterVersion) +
                             ", the newest this program knows; nothing to upgrade.\n");

    const std::string next = std::to_string(kRegisterVersion + 1);
    // Raises the version past what this program knows.
    SqliteShell(file, QString::fromStdString("pragma user_version = " + next));
    const RunResult newer = RunTool({"upgrade", file});
    EXPECT_EQ(newer.exitCode, 1);
    EXPECT_NE(newer.err.find("is of version " + next +
                             ", made by a newer program; this program knows registers up to "
                             "version " +
                             std::to_string(kRegisterVersion)),
              std::string::npos)
        << newer.err;
    // The sql command also refuses a newer register: the delete is not run, and the one asset is
    // still there.
    const RunResult written = RunTool({"sql", file}, "Delete from Asset\n");
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(RegisterScalar(file.toStdString(), "SELECT count(*) FROM Asset"), "1");
}

TEST(TamberlyDb, OtherCommandsUpgradeAnOlderRegisterAndSaySoOnStandardError)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    MakeVersion1Register(file.toStdString());
    // Any command that opens an older register upgrades it first.
    const RunResult sql = RunTool({"sql", file}, "Select count(*) as N from Asset_Status\n");
    EXPECT_EQ(sql.exitCode, 0) << sql.err;
    // Standard output holds only the query's result; the upgrade notice goes to standard error.
    EXPECT_EQ(sql.out, "N\n5\n-- 1\n");
    EXPECT_NE(sql.err.find("was upgraded from version 1 to version " + std::to_string(kRegisterVersion)),
              std::string::npos)
        << sql.err;
    EXPECT_TRUE(QFile::exists(file + ".before-upgrade-1"));
}

// The tool as a newcomer runs it: no network setting, so the browse list is found beside the register.
QProcessEnvironment WithoutNetworkSettings(const QString& dataHome)
{
    // TAMBERLY_NETWORK_ROOT is removed, and XDG_DATA_HOME points into the test folder, so the tool
    // reads and writes nothing in the user's own data folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TAMBERLY_NETWORK_ROOT");
    env.insert("XDG_DATA_HOME", dataHome);
    return env;
}

// Counts occurrences of `containing`, not lines. Each new search starts one past the last hit, so
// hits can overlap: "aa" in "aaa" counts 2.
int Lines(const std::string& text, const std::string& containing)
{
    int count = 0;
    for (size_t at = text.find(containing); at != std::string::npos; at = text.find(containing, at + 1))
        ++count;
    return count;
}

TEST(TamberlyDb, TheDemoDomainIsFoundBesideTheRegisterAndItsNewComputersAddedOnce)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    const QProcessEnvironment env = WithoutNetworkSettings(dir.path() + "/data");
    RunResult demo = RunTool({"demo", file, "--assets", "10"}, "", env);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    // The demo writes the RIVERSIDE browse list beside the register and prints its path.
    EXPECT_NE(demo.out.find(dir.path().toStdString() + "/RIVERSIDE.browse"), std::string::npos) << demo.out;

    RunResult dry = RunTool({"netfind", file, "RIVERSIDE", "--dry-run"}, "", env);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    // rfind at position 0 tests whether the output starts with the header line.
    EXPECT_EQ(dry.out.rfind("Net Name\tIP Address\tDescription\tDetails\tOutcome\n", 0), 0u) << dry.out;
    EXPECT_NE(dry.out.find("localhost\t127.0.0.1\t\\\\localhost Reception desk PC\t5.1:69635 Server that can run "
                           "the Browser service \\nWindows NT"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(dry.out.find(".invalid"), std::string::npos) << dry.out;
    // Every computer in the list was looked up.
    EXPECT_NE(dry.err.find("Looked up 3 of 3 computers"), std::string::npos) << dry.err;
    // The dry run added nothing: no asset has status 3, which the earlier test shows is "Found on
    // Network".
    EXPECT_EQ(RunTool({"sql", file}, "Select count(*) as N from Asset where Asset_Status_ID = 3\n").out,
              "N\n0\n-- 1\n");

    RunResult added = RunTool({"netfind", file, "RIVERSIDE"}, "", env);
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // At least one computer is added, and that number is kept for the second run.
    const int found = Lines(added.out, "\tadded\n");
    EXPECT_GE(found, 1) << added.out;
    // The domain is given in lower case and still finds the same list. Each computer added before
    // is now reported as already in the register, and none is added again.
    RunResult again = RunTool({"netfind", file, "riverside"}, "", env);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Lines(again.out, "\talready in the register\n"), found) << again.out;
    EXPECT_EQ(Lines(again.out, "\tadded\n"), 0);

    // A domain with no browse list fails with exit status 1.
    RunResult nowhere = RunTool({"netfind", file, "NOWHERE"}, "", env);
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_NE(nowhere.err.find("The list of servers for this workgroup is not currently available"), std::string::npos)
        << nowhere.err;
    // An empty domain is this computer's workgroup, and is named so.
    RunResult unnamed = RunTool({"netfind", file, ""}, "", env);
    EXPECT_EQ(unnamed.exitCode, 1);
    EXPECT_NE(unnamed.err.find("No computers listed for the domain WORKGROUP: "), std::string::npos) << unnamed.err;
}

TEST(TamberlyDb, NetfindSkipsAMalformedLineByNumberAndStoresTextsVerbatim)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    ASSERT_EQ(RunTool({"create", file}).exitCode, 0);
    {
        std::ofstream list((dir.path() + "/CLUB.browse").toStdString(), std::ios::binary);
        list << "# club\ncomputer\tlocalhost\t500\t5\t1\t3\tO'Neil's [bar] #2 -- caf\xC3\xA9\ncomputer\tbroken\n";
    }
    RunResult run = RunTool({"netfind", file, "CLUB"}, "", WithoutNetworkSettings(dir.path() + "/data"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("CLUB.browse line 3: "), std::string::npos) << run.err;
    // The stored description is the net name, a blank, then the text from the list.
    EXPECT_EQ(RunTool({"sql", file}, "Select Description from Asset where Net_Name = 'localhost'\n").out,
              "Description\nlocalhost O'Neil's [bar] #2 -- caf\xC3\xA9\n-- 1\n");
}

TEST(TamberlyDb, ADemoKeepsTheBrowseListAlreadyBesideIt)
{
    QTemporaryDir dir;
    const std::string mine = "computer\tMINE\t500\t5\t1\t3\tmy own\n";
    {
        std::ofstream list((dir.path() + "/RIVERSIDE.browse").toStdString(), std::ios::binary);
        list << mine;
    }
    // A demo made beside an existing browse list must leave it byte for byte as it was.
    ASSERT_EQ(RunTool({"demo", dir.path() + "/VELMOR.adb", "--assets", "1"}).exitCode, 0);
    std::ifstream list((dir.path() + "/RIVERSIDE.browse").toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), mine);
}

TEST(TamberlyDb, SetSecretStoresTheValueSealed)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/club.adb";
    const QString key = dir.path() + "/settings.key";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAMBERLY_KEY_FILE", key);
    ASSERT_EQ(RunTool({"create", file}).exitCode, 0);
    // The secret arrives on standard input, not as an argument. The newline ends it and is not
    // part of it, as the read-back shows.
    RunResult stored = RunTool({"set-secret", file, "SagePassword"}, "pa55'word\n", env);
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    // The secret is never echoed on standard output.
    EXPECT_EQ(stored.out.find("pa55"), std::string::npos);

    RunResult raw = RunTool({"sql", file}, "Select [Value] from [Settings] where [Setting] = 'SagePassword'\n");
    EXPECT_EQ(raw.out.find("pa55"), std::string::npos);
    // The stored value is sealed: it starts with "enc:" and does not contain the plain text.
    EXPECT_NE(raw.out.find("enc:"), std::string::npos);

    // Sets the same key file in this process for the rest of the test, so SettingsStore can unseal
    // what the tool sealed.
    const EnvironmentScope keyFile("TAMBERLY_KEY_FILE", key.toStdString());
    SettingsStore store;
    ASSERT_EQ(store.Connect(ConnectionTextFor(file.toStdString())), 1);
    EXPECT_EQ(store.GetSetting("SagePassword"), "pa55'word");
}

// The demo's accounts company, synchronised from the command line as an administrator would.
class DemoAccounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The club folder must exist before the register inside it is made.
        ASSERT_TRUE(QDir().mkpath(club));
        env.insert("TAMBERLY_CLASSES", dir.path() + "/classes");
        env.insert("TAMBERLY_KEY_FILE", dir.path() + "/settings.key");
    }

    // Returns the sql command's whole output, "Value", the value and "-- 1", so the tests compare
    // exact text. A missing setting prints NULL.
    std::string Setting(const std::string& name) const
    {
        return RunTool({"sql", file}, "Select [Value] from [Settings] where [Setting] = '" + name + "'\n", env).out;
    }
    std::string ReadFile(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "(missing)";
    }
    // Counts newlines and takes one off for the heading line. A missing ledger reads as
    // "(missing)" and gives -1.
    int LedgerLines() const
    {
        const std::string text = ledger();
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;
    }
    std::string ledger() const { return ReadFile(club + "/Accounts/Riverside/fixedassets.csv"); }

    QTemporaryDir dir;
    QString club = dir.path() + "/club";
    QString file = club + "/VELMOR.adb";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(DemoAccounts, TheDemoCarriesACompanyThatSyncReachesAtOnce)
{
    const RunResult demo = RunTool({"demo", file, "--assets", "60", "--today", "2026-06-15"}, "", env);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("Registered the accounts engine"), std::string::npos) << demo.out;
    // The class list in the test folder gains an entry for the engine.
    EXPECT_NE(ReadFile(dir.path() + "/classes").find("{628BB044-85C8-4AC8-8200-262808C07550} = /"), std::string::npos);
    EXPECT_EQ(ReadFile(club + "/Accounts/COMPANY"), "Riverside\n");
    EXPECT_EQ(LedgerLines(), 6 + 1 + 6); // every tenth asset, one in other letters, six new ones
    EXPECT_EQ(Setting("SageLogin"), "Value\nmanager\n-- 1\n");
    EXPECT_EQ(Setting("SagePassword").rfind("Value\nenc:", 0), 0u);
    // The company is unset until the first sync finds it.
    EXPECT_EQ(Setting("SageCompany"), "Value\nNULL\n-- 1\n");
    EXPECT_EQ(Setting("SageCompanyPath"), "Value\nAccounts\n-- 1\n");

    const RunResult sync = RunTool({"sync", file}, "", env);
    EXPECT_EQ(sync.exitCode, 0) << sync.err;
    EXPECT_EQ(sync.out, "Sync: 13 read, 60 sent, 0 failed\n");
    EXPECT_EQ(sync.err, "");
    EXPECT_EQ(Setting("SageCompany"), "Value\nAccounts/Riverside\n-- 1\n");
    EXPECT_NE(ledger().find("\nrsc-00007,"), std::string::npos);
    EXPECT_NE(ledger().find("\nRSC-00007,"), std::string::npos);
    // The ledger ends with 67 lines: the 13 it held plus 60 sent, less the 6 assets it already had
    // under the same reference. The lower-case rsc-00007 is not merged with RSC-00007, so both
    // lines stay.
    EXPECT_EQ(LedgerLines(), 13 + 60 - 6);

    const RunResult again = RunTool({"sync", file}, "", env);
    // A second sync reads back those 67 lines.
    EXPECT_EQ(again.out, "Sync: 67 read, 60 sent, 0 failed\n");
    // After sync, no asset has a department key below 2. Key 1 is "Unassigned" in a new register.
    EXPECT_EQ(RunTool({"sql", file}, "Select count(*) as [n] from Asset where Department_ID < 2\n", env).out,
              "n\n0\n-- 1\n");
}

TEST_F(DemoAccounts, EveryEditMadeOnOneSideSurvivesTheNextSync)
{
    ASSERT_EQ(RunTool({"demo", file, "--assets", "60", "--today", "2026-06-15"}, "", env).exitCode, 0);
    ASSERT_EQ(RunTool({"sync", file}, "", env).exitCode, 0);
    // Missing values went out as empty fields, and department codes as the codes.
    EXPECT_EQ(ledger().find("NULL"), std::string::npos);
    const std::string path = (club + "/Accounts/Riverside/fixedassets.csv").toStdString();
    CsvTable table;
    std::string error;
    ASSERT_TRUE(ParseCsv(ledger(), path, table, error)) << error;
    // Returns a reference to the cell, so assigning through it edits the table. A reference that
    // is not found returns a static string that names it, which keeps the reference valid and
    // shows in failure messages.
    const auto field = [&](const std::string& reference, const char* name) -> std::string& {
        for (auto& row : table.rows)
            if (row[static_cast<size_t>(table.ColumnOf("ASSET_REF"))] == reference)
                return row[static_cast<size_t>(table.ColumnOf(name))];
        static std::string none;
        return none = "(no " + reference + ")";
    };
    // The ledger holds the department's code, not key 0.
    EXPECT_NE(field("RSC-00001", "DEPT_NUMBER"), "0");

    // The accountant edits one asset in a spreadsheet, someone at the club another in the register.
    field("RSC-00011", "DETAILS_1") = "Edited by the accountant";
    // The price is written with a thousands comma, as a spreadsheet shows it, and comes back into
    // the register as 2161.
    field("RSC-00011", "COST_PRICE") = "2,161.00";
    // Writes the whole edited table back over the ledger.
    std::ofstream(path, std::ios::binary) << FormatCsv(table);
    ASSERT_EQ(RunTool({"sql", file},
                      "Update Asset Set Description = 'Edited in the register' Where Company_Asset_ID = 'RSC-00012'\n",
                      env)
                  .exitCode,
              0);
    // One sync has to carry both edits, one in each direction.
    const RunResult sync = RunTool({"sync", file}, "", env);
    EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;

    const auto asset = [&](const std::string& reference) {
        return RunTool({"sql", file},
                       "Select Description, Purchase_Value from Asset where Company_Asset_ID = '" + reference + "'\n",
                       env)
            .out;
    };
    EXPECT_EQ(asset("RSC-00011"), "Description\tPurchase_Value\nEdited by the accountant\t2161\n-- 1\n");
    EXPECT_NE(asset("RSC-00012").find("Edited in the register\t"), std::string::npos) << asset("RSC-00012");
    // The ledger is read again to see what sync wrote back.
    ASSERT_TRUE(ParseCsv(ledger(), path, table, error)) << error;
    EXPECT_EQ(field("RSC-00011", "DETAILS_1"), "Edited by the accountant");
    EXPECT_EQ(field("RSC-00012", "DETAILS_1"), "Edited in the register");
}

TEST_F(DemoAccounts, SyncSaysWhatWentWrongAndExitsOne)
{
    ASSERT_EQ(RunTool({"demo", file, "--assets", "20"}, "", env).exitCode, 0);
    const std::string wrong = "Wr0ng s3cret";
    // Stores a wrong password through the same path an administrator would use.
    ASSERT_EQ(RunTool({"set-secret", file, "SagePassword"}, wrong + "\n", env).exitCode, 0);
    const RunResult refused = RunTool({"sync", file}, "", env);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "Sync: nothing was exchanged: the accounts system refused the log-on\n");
    // One message that says what happened and what to do.
    EXPECT_EQ(refused.err, "The assets were not synchronised with the accounts system, and nothing was changed on "
                           "either side.\n\nThe user name or password is not correct: user \"manager\" cannot log "
                           "on to the company in Accounts/Riverside.\n\nCheck the accounts user name and password (the "
                           "settings SageLogin and SagePassword), then synchronise again.\n");
    // The wrong password must appear nowhere: not in either stream, the ledger or the accounts'
    // user file.
    std::string everything = refused.out + refused.err + ledger() + ReadFile(club + "/Accounts/Riverside/users.csv");
    EXPECT_EQ(everything.find("s3cret"), std::string::npos);

    QProcessEnvironment unregistered = env;
    // The class list points to a file that does not exist, so the engine cannot be found. Nothing
    // is printed on standard output.
    unregistered.insert("TAMBERLY_CLASSES", dir.path() + "/none");
    const RunResult missing = RunTool({"sync", file}, "", unregistered);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("The accounts engine is not registered for this user"), std::string::npos);

    // A register file that does not exist fails while connecting, before any exchange.
    const RunResult noRegister = RunTool({"sync", club + "/none.adb"}, "", env);
    EXPECT_EQ(noRegister.exitCode, 1);
    EXPECT_NE(noRegister.err.find("SetConnection"), std::string::npos) << noRegister.err;
}

TEST_F(DemoAccounts, SyncExitsOneWhenTheRegisterRefusedToStoreASetting)
{
    ASSERT_EQ(RunTool({"demo", file, "--assets", "20"}, "", env).exitCode, 0);
    // The trigger makes every update of Settings fail with SQLite's locked message.
    RegisterExec(file.toStdString(), "CREATE TRIGGER refuse BEFORE UPDATE ON Settings BEGIN "
                                     "SELECT RAISE(ABORT, 'database is locked'); END;");
    const RunResult sync = RunTool({"sync", file}, "", env);
    EXPECT_EQ(sync.exitCode, 1);
    EXPECT_NE(sync.err.find("database is locked"), std::string::npos) << sync.err;
    EXPECT_NE(sync.err.find("of the register's statements failed (above); what they were to store is not in the "
                            "register."),
              std::string::npos)
        << sync.err;
    // The company found during sync was never stored, and sync says so by exiting 1.
    EXPECT_EQ(Setting("SageCompany"), "Value\nNULL\n-- 1\n");
}

// Without its company the demo would not be whole, and the company may be someone's books.
TEST_F(DemoAccounts, TheDemoRefusesAnAccountsCompanyAlreadyBesideTheRegister)
{
    ASSERT_TRUE(QDir().mkpath(club + "/Accounts"));
    QFile company(club + "/Accounts/COMPANY");
    ASSERT_TRUE(company.open(QIODevice::WriteOnly));
    company.write("OurRealBooks\n");
    company.close();
    // The demo must refuse, leave the company file as it was, and make nothing else in the folder.
    const RunResult demo = RunTool({"demo", file, "--assets", "10"}, "", env);
    EXPECT_EQ(demo.exitCode, 1);
    EXPECT_NE(demo.err.find("already holds an accounts company, which the demo never writes over; nothing was made"),
              std::string::npos)
        << demo.err;
    EXPECT_EQ(ReadFile(club + "/Accounts/COMPANY"), "OurRealBooks\n");
    EXPECT_EQ(QDir(club).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(" ").toStdString(), "Accounts");
}

TEST(SqlScript, ALineWithANulByteRunsNothing)
{
    TempRegister reg;
    reg.exec("INSERT INTO Asset (Description) VALUES ('Treadmill'), ('Rower');");
    CaptureFailures failures;
    // The s suffix keeps the NUL in the string; a plain literal would stop at it.
    std::istringstream in("Delete from Asset\0 where Asset_ID = 1\n"s);
    std::ostringstream out;
    // The line fails as a whole, so the delete never runs and both assets remain.
    EXPECT_EQ(RunSqlScript(reg.connectionText(), in, out), 1);
    EXPECT_EQ(out.str(), "-- -1\n");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "2");
}

TEST(Demo, AnInterruptedRunLeavesNoRegisterAndCanBeRunAgain)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/VELMOR.adb";
    // The 256 KiB limit stops the tool at its first write past that size, so the demo cannot
    // finish whatever the timing.
    RunResult stopped = RunTool({"demo", file, "--assets", "20000"}, "", {}, 256 * 1024);
    ASSERT_NE(stopped.exitCode, 0) << "the demo should have been stopped by the file size limit";
    // The interrupted demo leaves no register file behind, so the next demo is not refused as
    // "already exists".
    EXPECT_FALSE(QFile::exists(file));

    RunResult again = RunTool({"demo", file, "--assets", "50"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    std::istringstream in("Select Count(*) as [n] from Asset\n");
    std::ostringstream out;
    EXPECT_EQ(RunSqlScript(ConnectionTextFor(file.toStdString()), in, out), 0);
    EXPECT_EQ(out.str(), "n\n50\n-- 1\n");
}

TEST(TamberlyDb, SqlSaysWhenASaveIsOnlyInTheLogBecauseAnotherProgramIsReading)
{
    TempRegister reg;
    reg.exec("INSERT INTO Asset (Asset_ID, Description) VALUES (10, 'Treadmill');");
    sqlite3* reader = nullptr; // another program in the middle of reading the register
    ASSERT_EQ(sqlite3_open_v2(reg.path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // BEGIN and a SELECT start a read transaction that keeps its snapshot until COMMIT. While it
    // lasts, the tool's changes cannot all be moved from the log into the main file.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Asset;", nullptr, nullptr, nullptr), SQLITE_OK);
    const RunResult saved = RunTool({"sql", QString::fromStdString(reg.path())},
                                    "Update Asset Set Description = 'Rower' Where Asset_ID = 10\n"
                                    "Insert into Asset (Description) Values ('Bike')\n");
    const std::string copy = reg.folder() + "/copy.adb";
    // The main file is copied while the reader still holds its snapshot, so the copy shows only
    // what the main file held.
    const bool copied = QFile::copy(QString::fromStdString(reg.path()), QString::fromStdString(copy));
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(reader);

    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // The update changed one row, and the insert printed its new key 11 before "-- 1".
    EXPECT_EQ(saved.out, "-- 1\n11\n-- 1\n");
    EXPECT_NE(saved.err.find("for now only in " + reg.path() + "-wal"), std::string::npos) << saved.err;
    ASSERT_TRUE(copied);
    EXPECT_EQ(RegisterScalar(copy, "SELECT group_concat(Description) FROM Asset"), "Treadmill");
    // Once the reader is gone, the register itself shows both changes.
    EXPECT_EQ(reg.scalar("SELECT group_concat(Description) FROM (SELECT Description FROM Asset ORDER BY Asset_ID)"),
              "Rower,Bike");
}

TEST(TamberlyDb, BackupCopiesEveryCommittedChangeWhileTheRegisterIsInUse)
{
    TempRegister reg;
    reg.exec("INSERT INTO Asset (Asset_ID, Description) VALUES (10, 'Treadmill'), (11, 'Rower');");
    CADO window; // a window keeps its connection open while the backup runs
    ASSERT_EQ(window.SetConnection(reg.connectionText()), 1);
    ASSERT_EQ(window.ExecuteSQL("Update Asset Set Description = 'Rowing machine' Where Asset_ID = 11"), 1);
    sqlite3* other = nullptr; // another program, in the middle of a change it has not committed
    ASSERT_EQ(sqlite3_open(reg.path().c_str(), &other), SQLITE_OK);
    // The delete stays uncommitted until the ROLLBACK after the backup, so the backup must not
    // contain it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; DELETE FROM Asset WHERE Asset_ID = 10;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    const QString copy = QString::fromStdString(reg.folder() + "/backup.adb");
    RunResult backup = RunTool({"backup", QString::fromStdString(reg.path()), copy});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(backup.exitCode, 0) << backup.err;
    // The backup is a single file, with no log or shared-memory file beside it.
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    EXPECT_FALSE(QFile::exists(copy + "-shm"));
    RunResult listed = RunTool({"sql", copy}, "Select Asset_ID, Description from Asset order by Asset_ID\n");
    // The copy holds the window's committed update, and asset 10 still exists.
    EXPECT_EQ(listed.out, "Asset_ID\tDescription\n10\tTreadmill\n11\tRowing machine\n-- 2\n") << listed.err;

    // A backup target that already exists is refused.
    RunResult again = RunTool({"backup", QString::fromStdString(reg.path()), copy});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
    // A missing source is named in the error, and no target file is made.
    RunResult missing = RunTool({"backup", QString::fromStdString(reg.folder() + "/none.adb"), copy + "2"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(reg.folder() + "/none.adb"), std::string::npos) << missing.err;
    EXPECT_FALSE(QFile::exists(copy + "2"));
}

} // namespace
