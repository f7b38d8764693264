/*
 * Exercises CADO over a SQLite register file: each test gets a TempRegister to which SetUp adds
 * two assets, and a CaptureFailures that collects every failure message. Tests open the file with
 * SetConnection, fill a column table and a row table with GetADOData, and change data with
 * ExecuteSQL and ExecuteSQLGetID, then check the returned count or code (1, 0, -1), the words of
 * each message, and what the file itself holds afterwards. Later groups run checks on read-only
 * media in a child process, refuse odd statements, push DateAdd past the date range, read the
 * trace file, and copy the register file alone while it is open.
 */
#include "cado.h"
#include "capturefailures.h"
#include "connectiontext.h"
#include "failure.h"
#include "jetdate.h"
#include "tempregister.h"
#include "trace.h"
#include "valuetext.h"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CadoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asset 10 has a value, a purchase date and a Null note, asset 11 only its description;
        // the lower-case "bench press" lets tests see that ordering ignores case, and tests count
        // on exactly these two rows.
        reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Purchase_Value, Date_Purchased, Notes) "
                 "VALUES (10, 'T-10', 'Treadmill', 1234.5, '2004-03-07 14:30:00', NULL);"
                 "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (11, 'T-11', 'bench press');");
    }

    TempRegister reg;
    // Collects every failure message raised during the test; tests check how many there are and
    // what words they hold.
    CaptureFailures failures;
};

TEST_F(CadoTest, OpensOnceAndKeepsItsConnection)
{
    CADO ado;
    // Before any SetConnection the state is -1.
    EXPECT_EQ(ado.State(), -1);
    EXPECT_EQ(ado.SetConnection(reg.connectionText()), 1);
    // A second SetConnection still returns 1 and ConnectionText reports the new text, yet the next
    // query still reads the first database.
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor(reg.folder() + "/other.adb")), 1);
    EXPECT_EQ(ado.ConnectionText(), ConnectionTextFor(reg.folder() + "/other.adb"));
    ColumnTable columns;
    ResultTable rows;
    EXPECT_EQ(ado.GetADOData("Select Asset_ID from Asset", columns, rows), 2); // still the first database
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

struct BadFileCase {
    const char* name;
    bool exists;
    std::string content;
    // The words that SQLite's part of the message must hold for this kind of file.
    const char* words;
};

class FilesHoldingNoRegister : public CadoTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(FilesHoldingNoRegister, AreRefusedWithAMessageNamingTheFile)
{
    const BadFileCase& c = GetParam();
    const std::string path = reg.folder() + "/bad.adb";
    // With exists false no file is written, so the open meets a missing path.
    if (c.exists)
        std::ofstream(path) << c.content;
    CADO ado;
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor(path)), -1);
    EXPECT_EQ(ado.State(), -1);
    ASSERT_EQ(failures.messages().size(), 1u);
    const std::string& message = failures.messages()[0];
    // Every such message starts with the same fixed prefix; rfind(prefix, 0) == 0 is a starts-with
    // test, and the rest must hold SQLite's words and the path.
    EXPECT_EQ(message.rfind("SetConnection  -2147467259 : Unspecified error \n ", 0), 0u) << message;
    EXPECT_NE(message.find(c.words), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;

    ColumnTable columns;
    ResultTable rows;
    // A failed open leaves the object closed, so a later query fails too, with the closed-object
    // message.
    EXPECT_EQ(ado.GetADOData("Select * from Asset", columns, rows), -1);
    EXPECT_NE(failures.all().find("not allowed when the object is closed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, FilesHoldingNoRegister,
                         ::testing::Values(BadFileCase{"MissingFile", false, "", "unable to open database file"},
                                           BadFileCase{"NotADatabase", true,
                                                       "This is a letter, not a register.\n" + std::string(600, 'x'),
                                                       "file is not a database"},
                                           BadFileCase{"EmptyFile", true, "", "file is empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CadoTest, AFailedOpenIsTriedAgainLater)
{
    const std::string path = reg.folder() + "/later.adb";
    CADO ado;
    // The path does not exist yet, so the open fails.
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor(path)), -1);
    // The file appears later: the same object opens it on its next attempt.
    ASSERT_EQ(rename(reg.path().c_str(), path.c_str()), 0);
    EXPECT_EQ(ado.SetConnection(ConnectionTextFor(path)), 1);
    EXPECT_EQ(ado.State(), 1);
}

TEST_F(CadoTest, ADamagedFileIsNamedInTheMessage)
{
    // Overwrite the first page of the Asset table, as a failing disk or a stray write would.
    const long page = std::stol(reg.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Asset'"));
    {
        std::fstream file(reg.path(), std::ios::in | std::ios::out | std::ios::binary);
        // With 4096-byte pages numbered from 1, page n starts at byte (n - 1) * 4096: page 3
        // starts at 8192.
        file.seekp((page - 1) * 4096);
        file << std::string(4096, '\xA5');
    }
    CADO ado;
    // The open still succeeds: damage inside a table's page is found only when that page is read.
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    EXPECT_EQ(ado.GetADOData("Select * from Asset", columns, rows), -1);
    // SQLite's words are followed by the file's path in brackets.
    EXPECT_NE(failures.all().find("database disk image is malformed (" + reg.path() + ")"), std::string::npos)
        << failures.all();
}

TEST_F(CadoTest, MissingFileIsNeverCreated)
{
    const std::string path = reg.folder() + "/new.adb";
    CADO ado;
    // A connection text naming the file by Data Source is refused as well, and the missing file is
    // not created.
    EXPECT_EQ(ado.SetConnection("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path), -1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(CadoTest, QueriesFillBothTablesAndLeaveRowsAloneWhenThereAreNone)
{
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select Asset_ID as [ID], Description, Purchase_Value, Date_Purchased, Notes "
                             "from Asset order by description",
                             columns, rows),
              2);
    // lastColumn and lastRow are the last indexes, not counts: 5 columns give 4, 2 rows give 1.
    EXPECT_EQ(rows.lastColumn(), 4);
    EXPECT_EQ(rows.lastRow(), 1);
    // GetCellText takes the row first, while at takes the column first: at(2, 1) is Purchase_Value
    // of the second row, Treadmill.
    EXPECT_EQ(GetCellText(0, 1, rows), "bench press"); // ordered without regard to case
    EXPECT_EQ(rows.at(2, 1).kind(), CellValue::Kind::Currency);
    EXPECT_EQ(rows.at(3, 1).kind(), CellValue::Kind::DateTime);
    // SQLDate writes the day, the month's short name and the year with slashes, then the time.
    EXPECT_EQ(SQLDate(rows.at(3, 1)), "07/Mar/2004 14:30:00");
    EXPECT_EQ(GetCellText(1, 4, rows), "NULL");
    // The column table is indexed [kind, column]: GetCellText(column, kind).
    EXPECT_EQ(columns.lastColumn(), 4);
    EXPECT_EQ(columns.lastRow(), 5);
    EXPECT_EQ(GetCellText(0, 0, columns), "ID");
    EXPECT_EQ(GetCellText(1, 0, columns), "Description");
    EXPECT_EQ(GetCellText(1, 1, columns), "1");
    EXPECT_EQ(GetCellText(1, 2, columns), "0");
    EXPECT_EQ(GetCellText(1, 3, columns), "100"); // the declared text length
    // Column 5 lies past the last of the five, and kind 4 of the ID column holds nothing: both
    // read as EMPTY.
    EXPECT_EQ(GetCellText(5, 0, columns), "EMPTY");
    EXPECT_EQ(GetCellText(0, 4, columns), "EMPTY");

    // A copy to show that a query finding no rows returns 0 and leaves the row table as it was,
    // while its column table is still filled.
    const ResultTable before = rows;
    ColumnTable other;
    EXPECT_EQ(ado.GetADOData("Select Asset_ID, Serial_Number from Asset where Asset_ID = 99", other, rows), 0);
    EXPECT_EQ(GetCellText(0, 1, rows), GetCellText(0, 1, before)); // the earlier rows are still there
    // The row table keeps the five columns of the earlier query, not the two of this one.
    EXPECT_EQ(rows.columnCount(), 5);
    EXPECT_EQ(GetCellText(1, 0, other), "Serial_Number");
}

TEST_F(CadoTest, ReadsEachDeclaredTypeAsItsKind)
{
    reg.exec("INSERT INTO Maintenance (Maintenance_ID, Asset_ID, Test_Failed) VALUES (1, 10, 1);");
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select Test_Failed, Asset_ID, Count(*), DateAdd('d', 1, #07/Mar/2004#), 'text', 2.5 "
                             "from Maintenance",
                             columns, rows),
              1);
    EXPECT_EQ(rows.at(0, 0), CellValue::Boolean(true)); // a 1 written to a yes/no column reads as -1
    EXPECT_EQ(GetCellFlag(0, 0, rows), 1);
    EXPECT_EQ(rows.at(1, 0), CellValue::Int32(10));
    EXPECT_EQ(rows.at(2, 0), CellValue::Int32(1));
    EXPECT_EQ(rows.at(3, 0).kind(), CellValue::Kind::DateTime);
    // DateAdd of one day on 7 March 2004 gives 8 March, shown with the month's full name.
    EXPECT_EQ(GetCellText(0, 3, rows), "08 March 2004");
    EXPECT_EQ(rows.at(4, 0), CellValue::Text("text"));
    EXPECT_EQ(rows.at(5, 0), CellValue::Double(2.5));
    // In the file itself the yes/no column now holds -1.
    EXPECT_EQ(reg.scalar("SELECT Test_Failed FROM Maintenance"), "-1");
}

// As in a search condition a user types: Jet reads "..." as a text, never as a column's name.
TEST_F(CadoTest, DoubleQuotedTextsAreComparedAsTexts)
{
    // Asset 10's Notes now equal its Description, so reading "Notes" as the column would match
    // asset 10; read as a text it matches only the new asset 12.
    reg.exec("UPDATE Asset SET Notes = 'Treadmill' WHERE Asset_ID = 10;"
             "INSERT INTO Asset (Asset_ID, Description, Notes) VALUES (12, 'Notes', 'kept');");
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData("Select Asset_ID from Asset where Description = \"Notes\"", columns, rows), 1);
    EXPECT_EQ(GetCellText(0, 0, rows), "12");
}

TEST_F(CadoTest, FailuresGiveMinusOneAndTheDatabasesDescription)
{
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows, identity;
    // Each case gives a call that must fail, the fixed start of its message and words the message
    // must hold.
    const struct {
        const char* name;
        std::function<int()> run;
        const char* start;
        const char* words;
    } cases[] = {
        {"query syntax", [&] { return ado.GetADOData("Select * form Asset", columns, rows); },
         "GetADOData Error ...  -2147217900 : IDispatch error #3092 \n ", "syntax error"},
        {"unknown table", [&] { return ado.GetADOData("Select * from Missing_Table", columns, rows); },
         "GetADOData Error ...  -2147217900 : IDispatch error #3092 \n ", "no such table: Missing_Table"},
        {"statement syntax", [&] { return ado.ExecuteSQL("Update Asset Sett x = 1"); },
         "GetColumnList  -2147217900 : IDispatch error #3092 \n ", "syntax error"},
        {"bad date", [&] { return ado.ExecuteSQL("Update Asset Set Last_Test = #31/Feb/2004#"); },
         "GetColumnList  -2147217900 : IDispatch error #3092 \n ", "Syntax error in date"},
        {"second statement", [&] { return ado.ExecuteSQL("Delete from Asset; Delete from Person"); },
         "GetColumnList  -2147217900 : IDispatch error #3092 \n ", "Characters found after end of SQL statement."},
        {"empty statement", [&] { return ado.ExecuteSQL("   "); }, "GetColumnList  -2147217900",
         "Invalid SQL statement"},
        {"identity of a query without ID", [&] { return ado.ExecuteSQLGetID("Select Asset_ID from Asset", identity); },
         "GetColumnList  -2146825023 : Unknown error 0x800A0CC1 \n ", "Item cannot be found"},
        {"identity of a query without rows",
         [&] { return ado.ExecuteSQLGetID("Select Asset_ID as ID from Asset where Asset_ID < 0", identity); },
         "GetColumnList  -2146825267 : Unknown error 0x800A0BCD \n ", "Either BOF or EOF is True"},
        {"statement given as a query", [&] { return ado.GetADOData("Update Asset Set Notes = 'x'", columns, rows); },
         "GetADOData Error ...  -2146824584 : Unknown error 0x800A0E78", "not allowed when the object is closed"},
    };
    for (const auto& c : cases) {
        // Cleared so that each case's one message is counted alone.
        failures.clear();
        EXPECT_EQ(c.run(), -1) << c.name;
        ASSERT_EQ(failures.messages().size(), 1u) << c.name;
        const std::string& message = failures.messages()[0];
        EXPECT_EQ(message.rfind(c.start, 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << c.name << ": " << message;
        // Every failure message ends with a newline.
        EXPECT_EQ(message.back(), '\n');
    }
    // No failing call gave any table an array.
    EXPECT_FALSE(rows.hasArray());
    EXPECT_FALSE(columns.hasArray());
    EXPECT_FALSE(identity.hasArray());
    // Both assets are still there: the two-statement delete was refused whole.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "2");
}

TEST_F(CadoTest, IdentityIsThatOfTheRowThisConnectionInserted)
{
    // Two connections to the same file, each inserting one asset, to show that identity follows
    // the connection.
    CADO first, second;
    ASSERT_EQ(first.SetConnection(reg.connectionText()), 1);
    ASSERT_EQ(second.SetConnection(reg.connectionText()), 1);
    ResultTable a, b;
    EXPECT_EQ(first.ExecuteSQLGetID("Insert into Asset (Description) Values ('First')", a), 1);
    EXPECT_EQ(second.ExecuteSQLGetID("Insert into Asset (Description) Values ('Second')", b), 1);
    ResultTable again;
    EXPECT_EQ(first.ExecuteSQLGetID("Update Asset Set Notes = 'seen' Where Asset_ID = 10", again), 1);
    // The highest key was 11, so the first insert gets 12 and the second 13.
    EXPECT_EQ(TextToInt(GetCellText(0, 0, a)), 12);
    EXPECT_EQ(TextToInt(GetCellText(0, 0, b)), 13);
    EXPECT_EQ(TextToInt(GetCellText(0, 0, again)), 12); // the last insert on this connection, as @@Identity
    // ExecuteSQLGetID runs an update as well, even though its result is the earlier insert's key.
    EXPECT_EQ(reg.scalar("SELECT Notes FROM Asset WHERE Asset_ID = 10"), "seen");

    ResultTable row;
    // For a query, ExecuteSQLGetID returns the ID column of the first row and fills the table with
    // the rows.
    EXPECT_EQ(first.ExecuteSQLGetID("Select Asset_ID as ID, Description from Asset where Asset_ID = 11", row), 11);
    EXPECT_EQ(GetCellText(0, 1, row), "bench press");
    ResultTable untouched;
    // An ID of 0 returns 0 and leaves the table without an array.
    EXPECT_EQ(first.ExecuteSQLGetID("Select 0 as ID", untouched), 0);
    EXPECT_FALSE(untouched.hasArray());
}

TEST_F(CadoTest, KeysAreNeverReused)
{
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    // Deleting 11, the highest key, must not free 11 for the next insert.
    ASSERT_EQ(ado.ExecuteSQL("Delete from Asset where Asset_ID = 11"), 1);
    ResultTable id;
    ASSERT_EQ(ado.ExecuteSQLGetID("Insert into Asset (Description) Values ('x')", id), 1);
    EXPECT_EQ(GetCellText(0, 0, id), "12");
}

TEST_F(CadoTest, ReadOnlyAndLockedDatabasesRefuseWritesWithAMessage)
{
    CADO reader;
    // The ";Mode=Read" suffix opens the file read-only; the open succeeds and only the write
    // fails.
    ASSERT_EQ(reader.SetConnection(reg.connectionText() + ";Mode=Read"), 1);
    EXPECT_EQ(reader.ExecuteSQL("Update Asset Set Notes = 'x'"), -1);
    EXPECT_NE(failures.all().find(
                  "GetColumnList  -2147217911 : IDispatch error #3081 \n attempt to write a readonly database"),
              std::string::npos)
        << failures.all();

    sqlite3* holder = nullptr;
    // A second, plain SQLite connection holds an exclusive transaction, locking the file against
    // every other writer.
    ASSERT_EQ(sqlite3_open(reg.path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The timeout is set on the class, not the object; 0 makes the locked write fail at once
    // instead of waiting, and 5000 is put back before the test ends.
    CADO::SetBusyTimeout(0);
    CADO writer;
    ASSERT_EQ(writer.SetConnection(reg.connectionText()), 1);
    failures.clear();
    EXPECT_EQ(writer.ExecuteSQL("Update Asset Set Notes = 'x'"), -1);
    EXPECT_NE(failures.all().find("database is locked"), std::string::npos) << failures.all();
    CADO::SetBusyTimeout(5000);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Once the holder lets go, the same writer's next statement succeeds: a lock failure leaves
    // the connection usable.
    EXPECT_EQ(writer.ExecuteSQL("Update Asset Set Notes = 'x'"), 1);
}

// Runs `check` in a child process that permission bits bind: a superuser's child first becomes
// an unprivileged user, so that the test means the same whoever runs it. Returns the child's
// exit status, or -1 when it did not exit normally.
int InUnprivilegedChild(const std::function<int()>& check)
{
    // A superuser's child drops its supplementary groups, then the group, then the user, in that
    // order because after setuid it may no longer change groups; exit 100, outside BrowseResult's
    // 0 to 4, means the drop failed.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // _exit ends the child without running atexit handlers or flushing stdio buffers copied
        // from the parent, so nothing buffered before the fork is written twice.
        _exit(check());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1, which matches no
    // BrowseResult.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gives the folder back its owner-only permissions when the test ends, so that it can be removed.
class FolderModeScope {
public:
    // The chmod results are not checked; the destructor sets 0700 whatever mode was set.
    FolderModeScope(const std::string& folder, mode_t mode) : folder_(folder) { chmod(folder.c_str(), mode); }
    ~FolderModeScope() { chmod(folder_.c_str(), 0700); }

private:
    std::string folder_;
};

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    const char* journal;
    const char* connectionSuffix;
    bool logBeside; // a -wal file lies beside the register, as when it was copied while open
};

class ReadOnlyRegister : public CadoTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// What the child reports back.
enum BrowseResult { kBrowsed = 0, kNotOpened, kWrongRows, kWriteNotRefused, kNoReadOnlyMessage };

TEST_P(ReadOnlyRegister, OpensForBrowsingRefusesWritesAndLeavesNoLogBehind)
{
    const ReadOnlyCase& c = GetParam();
    // The journal mode is set while the file and folder are still writable.
    reg.exec(std::string("PRAGMA journal_mode=") + c.journal);
    if (c.logBeside)
        std::ofstream(reg.path() + "-wal");
    ASSERT_EQ(chmod(reg.path().c_str(), c.fileMode), 0);
    // A folder such as 0555 lets no -shm or -journal file be created beside the register.
    FolderModeScope folderMode(reg.folder(), c.folderMode);
    const std::string connection = reg.connectionText() + c.connectionSuffix;

    // The lambda runs only in the child: what failures collects there stays in the child's memory,
    // so each path prints it to stderr for the test log and reports through the exit status alone.
    const int result = InUnprivilegedChild([&] {
        CADO ado;
        if (ado.SetConnection(connection) != 1)
            return (std::fputs(failures.all().c_str(), stderr), kNotOpened);
        ColumnTable columns;
        ResultTable rows;
        if (ado.GetADOData("Select * from Asset", columns, rows) != 2)
            return (std::fputs(failures.all().c_str(), stderr), kWrongRows);
        if (ado.ExecuteSQL("Update Asset Set Notes = 'x'") != -1)
            return kWriteNotRefused;
        const bool said = failures.all().find("attempt to write a readonly database") != std::string::npos;
        return (std::fputs(failures.all().c_str(), stderr), said ? kBrowsed : kNoReadOnlyMessage);
    });
    EXPECT_EQ(result, kBrowsed);
    // A log already beside the file stays; none is created otherwise, nor any index or rollback
    // journal.
    EXPECT_EQ(QFile::exists(QString::fromStdString(reg.path() + "-wal")), c.logBeside);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(reg.path() + "-shm")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(reg.path() + "-journal")));
    // Both notes are still Null: the write was refused.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Notes IS NULL"), "2");
}

// The cases cover a read-only file in a read-only or writable folder, a writable file opened with
// ";Mode=Read", a rollback journal instead of a log, and a copy carrying a log but no index file.
INSTANTIATE_TEST_SUITE_P(
    Media, ReadOnlyRegister,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFileInAReadOnlyFolder", 0444, 0555, "WAL", "", false},
                      ReadOnlyCase{"ReadOnlyFileInAWritableFolder", 0444, 0777, "WAL", "", false},
                      ReadOnlyCase{"ReadModeInAWritableFolder", 0666, 0777, "WAL", ";Mode=Read", false},
                      ReadOnlyCase{"ReadOnlyFileWithARollbackJournal", 0444, 0777, "DELETE", "", false},
                      ReadOnlyCase{"DiscCopyWithALogButNoIndexFile", 0444, 0555, "WAL", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CadoTest, WritesItsTraceLinesWhenTheTraceIsOn)
{
    QTemporaryDir dir;
    const std::string traceFile = dir.path().toStdString() + "/trace.txt";
    SetTraceDestination(traceFile);
    {
        CADO ado;
        ado.SetConnection(reg.connectionText());
        ColumnTable columns;
        ResultTable rows;
        ado.GetADOData("Select Asset_ID from Asset", columns, rows);
        ado.GetADOData("Select nonsense from Asset", columns, rows);
    }
    // An empty destination turns the trace off before the file is read.
    SetTraceDestination("");
    std::stringstream text;
    text << std::ifstream(traceFile).rdbuf();
    const std::string trace = text.str();
    // Each line must appear somewhere in the trace, in any order: the start, the connection text,
    // the query, the array made, and the error of the failing query.
    for (const std::string& line : std::vector<std::string>{
             "Starting up CADO Interface\n", " Connection " + reg.connectionText() + " \n ",
             std::string(" SQL Select Asset_ID from Asset \n "), std::string("Created array of 4 Columns and 1 Rows\n"),
             std::string(" Error GetADOData Error ...  -2147217900")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin:\n" << trace;
}

// Which CADO call runs the statement: GetADOData for a query, ExecuteSQL for the rest.
enum class Run { Query, Execute };

struct RefusedStatement {
    const char* name;
    Run run;
    std::string statement;
    const char* words;
};

class RefusedStatements : public CadoTest, public ::testing::WithParamInterface<RefusedStatement> {};

TEST_P(RefusedStatements, RunNothingAndSayWhy)
{
    const RefusedStatement& c = GetParam();
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    // Both calls must return -1 with a single message naming why.
    EXPECT_EQ(c.run == Run::Query ? ado.GetADOData(c.statement, columns, rows) : ado.ExecuteSQL(c.statement), -1);
    ASSERT_EQ(failures.messages().size(), 1u);
    EXPECT_NE(failures.messages()[0].find(c.words), std::string::npos) << failures.messages()[0];
    // The data is unchanged: still two assets with no notes, and the one Person row the register
    // starts with.
    EXPECT_EQ(reg.scalar("SELECT count(*) || ' assets, notes ' || ifnull(max(Notes), 'none') FROM Asset"),
              "2 assets, notes none");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Person"), "1");
}

using namespace std::string_literals;

// Each statement is refused with the words given and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Statements, RefusedStatements,
    ::testing::Values(
        RefusedStatement{"NulBeforeTheCondition", Run::Execute, "Delete from Asset\0 where Asset_ID = 10"s, "NUL"},
        RefusedStatement{"NulAfterAText", Run::Execute, "Update Asset Set Notes = 'x'\0 Where Asset_ID = 10"s, "NUL"},
        RefusedStatement{"NulInAQuery", Run::Query, "Select * from Asset where Asset_ID = 10\0 or 1 = 1"s, "NUL"},
        RefusedStatement{"ParameterHidingASecondStatement", Run::Execute,
                         "Update Asset Set Notes = :a('x);Delete from Person;--') Where Asset_ID = 10", "parameter"},
        RefusedStatement{"BackQuotedName", Run::Execute, "Update Asset Set Notes = `'` Where Asset_ID = 10 -- '",
                         "Back-quoted"},
        RefusedStatement{"BlobLiteral", Run::Execute, "Update Asset Set Notes = x'''' Where Asset_ID = 10", "blob"},
        RefusedStatement{"DateRightAfterAText", Run::Execute,
                         "Update Asset Set Notes = 'a'#1/1/2000# Where Asset_ID = 10", "syntax error"},
        RefusedStatement{"BetweenBoundOverAnUnclosedBracket", Run::Execute,
                         "Delete from Asset where Asset_ID between 1 and (20; Delete from Person", "syntax error"},
        RefusedStatement{"SecondStatementAfterSemicolons", Run::Execute,
                         "Update Asset Set Notes = 'x' Where Asset_ID = 10;; Delete from Person",
                         "Characters found after end of SQL statement."}),
    [](const auto& info) { return std::string(info.param.name); });

struct PastTheRange {
    const char* name;
    const char* lastTest;
    const char* period;
};

class DueDatesPastTheDateRange : public CadoTest, public ::testing::WithParamInterface<PastTheRange> {};

TEST_P(DueDatesPastTheDateRange, LeaveThatAssetWithoutADueDateAndListTheOthers)
{
    const PastTheRange& c = GetParam();
    // Asset 10 is due 30 days after 1 January 2026, on 31 January 2026; asset 12's last test and
    // period put its due date past the date range.
    reg.exec("UPDATE Asset SET Last_Test = '2026-01-01 00:00:00', Test_Valid_Period = 30 WHERE Asset_ID = 10;"
             "INSERT INTO Asset (Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES (12, 'Odd', " +
             std::string(c.lastTest) + ", " + c.period + ");");
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable due, overdue;
    // Three rows, 10, 11 and 12, in key order.
    ASSERT_EQ(ado.GetADOData("Select Asset_ID, DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) as [Due] "
                             "from Asset order by Asset_ID",
                             columns, due),
              3)
        << failures.all();
    EXPECT_EQ(GetCellText(0, 1, due), "31 January 2026");
    // Asset 12, the third row, has no due date; asset 11 has no last test and is not checked.
    EXPECT_EQ(GetCellText(2, 1, due), "NULL");
    // The overdue list's condition, as the main window builds it.
    ASSERT_EQ(ado.GetADOData("Select [Asset].* from [Asset] where DateAdd('d',Asset.Test_Valid_Period,"
                             "Asset.Last_Test) < DateAdd('d',1,#16/Dec/2026 10:00:00#) Order By [Description]",
                             columns, overdue),
              1)
        << failures.all();
    EXPECT_EQ(GetCellText(0, 0, overdue), "10");
    // A due date past the range raises no failure message.
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

// The year 9999 plus a year, the smallest and largest 32-bit periods from 2020, and one day back
// from 1 January of year 100 each fall outside the range.
INSTANTIATE_TEST_SUITE_P(
    Assets, DueDatesPastTheDateRange,
    ::testing::Values(PastTheRange{"LastTestInTheYear9999", "'9999-12-31 00:00:00'", "365"},
                      PastTheRange{"PeriodOfMinus2147483648", "'2020-01-01 00:00:00'", "-2147483648"},
                      PastTheRange{"PeriodOf2147483647", "'2020-01-01 00:00:00'", "2147483647"},
                      PastTheRange{"LastTestOnTheFirstDayAndAPeriodBackwards", "'0100-01-01 00:00:00'", "-1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateAddCase {
    const char* name;
    const char* expression;
};

class DateAddPastTheRange : public CadoTest, public ::testing::WithParamInterface<DateAddCase> {};

TEST_P(DateAddPastTheRange, GivesNull)
{
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    ColumnTable columns;
    ResultTable rows;
    ASSERT_EQ(ado.GetADOData(std::string("Select ") + GetParam().expression + " as [Due]", columns, rows), 1)
        << failures.all();
    EXPECT_EQ(GetCellText(0, 0, rows), "NULL");
}

// Years, months, seconds or days past either end of the range each give Null rather than a
// failure.
INSTANTIATE_TEST_SUITE_P(Expressions, DateAddPastTheRange,
                         ::testing::Values(DateAddCase{"YearsPastTheLastYear", "DateAdd('yyyy', 8000, #1/1/2000#)"},
                                           DateAddCase{"MonthsBeforeTheFirstYear", "DateAdd('m', -30000, #1/1/2000#)"},
                                           DateAddCase{"OneSecondPastTheLastSecond",
                                                       "DateAdd('s', 1, #31/Dec/9999 23:59:59#)"},
                                           DateAddCase{"DaysBeyondAnyRange", "DateAdd('d', 1e300, #1/1/2000#)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first cell of a plain SQLite query on a file of its own (a copy of the register).
std::string ScalarIn(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Opened read-only, so reading the copy changes nothing in it.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string value = "(cannot read)";
    // Any failure to prepare or step, or a Null first cell, leaves "(cannot read)".
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return value;
}

// What a file manager copies while Tamberly is open: the register file without its log.
std::string AssetsInACopyOfTheFileAlone(const TempRegister& reg)
{
    const std::string copy = reg.folder() + "/copy.adb";
    // Removed first because QFile::copy does not overwrite a file that already exists.
    QFile::remove(QString::fromStdString(copy));
    if (!QFile::copy(QString::fromStdString(reg.path()), QString::fromStdString(copy)))
        return "(not copied)";
    // Gives the assets in key order, such as "10 Treadmill, 11 bench press".
    return ScalarIn(copy, "SELECT group_concat(asset, ', ') FROM (SELECT Asset_ID || ' ' || Description AS asset FROM "
                          "Asset ORDER BY Asset_ID)");
}

struct SavedChanges {
    const char* name;
    bool oneTransaction;
    std::vector<std::string> statements;
    size_t deferred = 0; // how many of the first statements run while checkpoints are deferred
};

class CopyOfTheFileAlone : public CadoTest, public ::testing::WithParamInterface<SavedChanges> {};

TEST_P(CopyOfTheFileAlone, HoldsEverySavedChangeWhileTheRegisterIsOpen)
{
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    if (GetParam().oneTransaction) {
        ASSERT_EQ(ado.BeginTransaction(), 1);
    }
    // An optional, so the deferral can end in the middle of the loop: it is destroyed just before
    // statement number deferred runs, or after the loop when deferred equals the count.
    std::optional<DeferredCheckpoints> deferral;
    if (GetParam().deferred > 0)
        deferral.emplace(ado);
    for (size_t i = 0; i < GetParam().statements.size(); ++i) {
        if (i == GetParam().deferred)
            deferral.reset();
        ASSERT_EQ(ado.ExecuteSQL(GetParam().statements[i]), 1) << GetParam().statements[i] << failures.all();
    }
    deferral.reset();
    if (GetParam().oneTransaction) {
        ASSERT_EQ(ado.CommitTransaction(), 1);
    }
    // However the statements ran, once they and any deferral are done, the file alone shows asset
    // 10 renamed and asset 11 gone.
    EXPECT_EQ(AssetsInACopyOfTheFileAlone(reg), "10 Rowing machine");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CopyOfTheFileAlone,
    ::testing::Values(SavedChanges{"EachStatementOnItsOwn",
                                   false,
                                   {"Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10",
                                    "Delete from Asset Where Asset_ID = 11"}},
                      SavedChanges{"StatementsInOneTransaction",
                                   true,
                                   {"Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10",
                                    "Delete from Asset Where Asset_ID = 11"}},
                      SavedChanges{"StatementsWhileCheckpointsWereDeferred",
                                   false,
                                   {"Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10",
                                    "Delete from Asset Where Asset_ID = 11"},
                                   2},
                      SavedChanges{"AStatementAfterADeferralEnded",
                                   false,
                                   {"Update Asset Set Description = 'Rowing' Where Asset_ID = 10",
                                    "Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10",
                                    "Delete from Asset Where Asset_ID = 11"},
                                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program in the middle of reading the register: what it may still read stays in the log.
class Reader {
public:
    // Opens its own read-only connection and starts a transaction with a read, holding that read
    // until Finish.
    explicit Reader(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM Asset;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Reader() { Finish(); }
    // Commits the read, closes the connection and drops the handle.
    void Finish()
    {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(CadoTest, ASaveAReaderKeepsInTheLogIsToldOnceAndCopiedAtTheNextSave)
{
    CaptureNotices notices;
    CADO ado;
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    Reader reader(reg.path());
    ASSERT_EQ(ado.ExecuteSQL("Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10"), 1);
    ASSERT_EQ(ado.ExecuteSQL("Update Asset Set Description = 'Bench press' Where Asset_ID = 11"), 1);
    // While the reader holds its read, the saves stay in the log, so a copy of the file alone
    // still shows the old rows.
    EXPECT_FALSE(ado.FileHoldsEverySave());
    EXPECT_EQ(AssetsInACopyOfTheFileAlone(reg), "10 Treadmill, 11 bench press");
    // Two saves kept in the log give one notice, naming the log file.
    ASSERT_EQ(notices.messages.size(), 1u);
    EXPECT_NE(notices.messages[0].find("only in " + reg.path() + "-wal"), std::string::npos) << notices.messages[0];

    reader.Finish();
    // The next save after the reader has finished copies every save into the file, with no second
    // notice.
    ASSERT_EQ(ado.ExecuteSQL("Delete from Asset Where Asset_ID = 11"), 1);
    EXPECT_TRUE(ado.FileHoldsEverySave());
    EXPECT_EQ(AssetsInACopyOfTheFileAlone(reg), "10 Rowing machine");
    EXPECT_EQ(notices.messages.size(), 1u);
}

TEST_F(CadoTest, ASaveAReaderKeptInTheLogIsCopiedWhenTheConnectionCloses)
{
    CaptureNotices notices;
    // An optional, so this connection can be destroyed in the middle of the test.
    std::optional<CADO> ado(std::in_place);
    ASSERT_EQ(ado->SetConnection(reg.connectionText()), 1);
    CADO window; // another connection of the program keeps the register open
    ASSERT_EQ(window.SetConnection(reg.connectionText()), 1);
    Reader reader(reg.path());
    ASSERT_EQ(ado->BeginTransaction(), 1);
    ASSERT_EQ(ado->ExecuteSQL("Update Asset Set Description = 'Rowing machine' Where Asset_ID = 10"), 1);
    ASSERT_EQ(ado->CommitTransaction(), 1);
    // The save kept in the log gives one notice.
    EXPECT_EQ(notices.messages.size(), 1u);
    reader.Finish();
    // Destroying the connection after the reader has finished copies its kept save into the file,
    // though the other connection still has the register open.
    ado.reset();
    EXPECT_EQ(AssetsInACopyOfTheFileAlone(reg), "10 Rowing machine, 11 bench press");
}

// Sets the process's file creation mask for the life of the object.
class UmaskScope {
public:
    // umask returns the mask it replaces, which the destructor puts back.
    explicit UmaskScope(mode_t mask) : saved_(umask(mask)) {}
    ~UmaskScope() { umask(saved_); }

private:
    mode_t saved_;
};

TEST(Trace, FileIsCreatedReadableByTheUserOnly)
{
    // With 022 a new file would be 0644, readable by everyone; the trace file must still come out
    // 0600.
    UmaskScope everyoneMayRead(022);
    QTemporaryDir dir;
    const std::string traceFile = dir.path().toStdString() + "/trace.txt";
    SetTraceDestination(traceFile);
    Trace("a statement with a member's name\n");
    SetTraceDestination("");
    struct stat info {};
    ASSERT_EQ(stat(traceFile.c_str(), &info), 0);
    // Only the permission bits are compared; the file type bits are masked off.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
