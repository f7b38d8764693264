// The register's version: older registers are upgraded on opening, after a copy of them is made
// beside them; newer ones are only read; new ones are of the newest version.

#include "cado.h"
#include "capturefailures.h"
#include "connectiontext.h"
#include "failure.h"
#include "olderregister.h"
#include "registerfile.h"
#include "registerversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace {

// Runs plain SQLite on the file; a failure fails the test.
void Exec(const std::string& path, const std::string& sql)
{
    // ASSERT in a void helper returns only from the helper, so the calling test carries on after a
    // failed Exec.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied before sqlite3_free releases the message.
    const std::string said = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << said;
}

// Every row of a plain SQLite query on the file, a line a row, cells separated by "|".
std::string Rows(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Read-only, so inspecting a register cannot change its content or version.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string rows;
    // A failed prepare becomes text in the result, so a mismatch shows SQLite's message; statement
    // stays null and the loop is skipped.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        rows = std::string("failed: ") + sqlite3_errmsg(db);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // NULL cells print as <null>, which keeps them distinct from empty texts.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            rows += (c ? "|" : "") + std::string(text ? text : "<null>");
        }
        rows += '\n';
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// What a register holds: its schema, its header's version and id, and every row of every table.
std::string Schema(const std::string& path)
{
    // Ordering by name makes the text independent of the order in which objects were created, so
    // an upgraded and a fresh register can be compared.
    return Rows(path, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name") +
           Rows(path, "PRAGMA application_id");
}

std::string Content(const std::string& path)
{
    std::string content;
    // Lists user tables, SQLite's own left out, one name a line, for getline below.
    std::istringstream tables(Rows(path, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite%' ORDER BY name"));
    // Every row of every table; a table a later version adds, still empty, holds none.
    for (std::string table; std::getline(tables, table);) {
        // Brackets let any table name be queried; sorting by the first two columns makes the text
        // independent of storage order.
        const std::string rows = Rows(path, "SELECT * FROM [" + table + "] ORDER BY 1, 2");
        if (!rows.empty())
            content += table + ":\n" + rows;
    }
    return content;
}

// user_version is the version number kept in the database header.
std::string Version(const std::string& path) { return Rows(path, "PRAGMA user_version"); }

// Each test gets its own temporary directory and captures failures and notices. Members are
// initialised in declaration order, so path can use dir.
class RegisterVersion : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/VELMOR.adb";
    CaptureFailures failures;
    CaptureNotices notices;
};

TEST_F(RegisterVersion, ANewRegisterIsOfTheNewestVersion)
{
    std::string error;
    ASSERT_TRUE(CreateRegister(path, error)) << error;
    EXPECT_EQ(Version(path), std::to_string(kRegisterVersion) + "\n");
    EXPECT_EQ(ReadRegisterVersion(path, error), kRegisterVersion);
    CADO ado;
    ASSERT_EQ(ado.SetConnection(ConnectionTextFor(path)), 1);
    EXPECT_TRUE(notices.messages.empty());
    // The copy's name carries the version being upgraded from; a new register needs none.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".before-upgrade-1")));
}

struct OlderRegister {
    const char* name;
    // SQL run on the version-1 register before it is opened, so the upgrade has real rows to
    // carry.
    const char* rows; // plain SQLite, put into the version-1 register
};

// Lets gtest print a row by its name in messages.
void PrintTo(const OlderRegister& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with a parameter so each older register gets a fresh directory and captures.
class OlderRegisters : public RegisterVersion, public ::testing::WithParamInterface<OlderRegister> {};

TEST_P(OlderRegisters, AreUpgradedOnOpeningWithACopyBesideThemAndSaySoOnce)
{
    MakeVersion1Register(path);
    Exec(path, GetParam().rows);
    // Recorded before opening, to compare both the upgraded register and its copy against.
    const std::string before = Content(path);
    std::string error;
    ASSERT_EQ(ReadRegisterVersion(path, error), 1) << error;

    CADO ado;
    // Opening for writing is what triggers the upgrade; any captured failures are printed if it
    // does not succeed.
    ASSERT_EQ(ado.SetConnection(ConnectionTextFor(path)), 1) << failures.all();
    // The copy is named for the version the register was upgraded from.
    const std::string backup = path + ".before-upgrade-1";
    EXPECT_EQ(notices.messages,
              std::vector<std::string>{"The register " + path + " was upgraded from version 1 to version " +
                                       std::to_string(kRegisterVersion) +
                                       " for this program. A copy of it as it was is " + backup + "."});
    EXPECT_EQ(Version(path), std::to_string(kRegisterVersion) + "\n");
    EXPECT_EQ(Content(path), before);
    const std::string fresh = dir.path().toStdString() + "/fresh.adb";
    ASSERT_TRUE(CreateRegister(fresh, error)) << error;
    // The upgrade must leave exactly the objects and application_id that CreateRegister gives
    // today.
    EXPECT_EQ(Schema(path), Schema(fresh)) << "an upgraded register is one the newest create would make";

    // A version-1 register has user_version 0 while ReadRegisterVersion reports 1, and the copy
    // keeps that header unchanged.
    EXPECT_EQ(Version(backup), "0\n");
    EXPECT_EQ(Content(backup), before);
    // The copy must be a whole, readable database, not just a file with the right rows.
    EXPECT_EQ(Rows(backup, "PRAGMA integrity_check"), "ok\n");

    // Opening the now-newest register again must add no second notice and no failure.
    CADO again;
    ASSERT_EQ(again.SetConnection(ConnectionTextFor(path)), 1);
    EXPECT_EQ(notices.messages.size(), 1u) << "said once";
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

// Rows with doubled apostrophes, a large value, dates in two text forms, a line break and NULLs,
// whose content must survive the upgrade unchanged.
INSTANTIATE_TEST_SUITE_P(
    Version1, OlderRegisters,
    ::testing::Values(
        OlderRegister{"MadeByThePreviousCreate", ""},
        OlderRegister{"WithAssets",
                      "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Purchase_Value, Last_Test, Notes, "
                      "Net_Name) VALUES (10, 'T-10', 'O''Brien''s bike', 123456789012.34, '2025-03-01T10:00:00', "
                      "'line\nbreak', 'GYM-PC01'), (11, 'T-11', 'Rower', 12.5, '01/03/2025', NULL, NULL);"
                      "INSERT INTO Master_Software VALUES (1, 'Mozilla Firefox', 5);"
                      "INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) "
                      "VALUES (10, 1, 'Approved', 'Club licence');"
                      "INSERT INTO Certificate (Certificate_ID, Description, Asset_ID) VALUES (1, 'PAT', 10);"
                      "UPDATE Settings SET Value = 'manager' WHERE Setting = 'SageLogin';"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file already at the first copy name is kept, and ".2" is appended for the new copy.
TEST_F(RegisterVersion, ACopyNameTakenAlreadyIsLeftAloneAndAnotherUsed)
{
    MakeVersion1Register(path);
    std::ofstream(path + ".before-upgrade-1") << "an earlier copy";
    CADO ado;
    ASSERT_EQ(ado.SetConnection(ConnectionTextFor(path)), 1) << failures.all();
    ASSERT_EQ(notices.messages.size(), 1u);
    // The trailing full stop of the notice pins the name's end, so a longer name would not match.
    EXPECT_NE(notices.messages[0].find(path + ".before-upgrade-1.2."), std::string::npos) << notices.messages[0];
    EXPECT_EQ(Version(path + ".before-upgrade-1.2"), "0\n");
    std::ifstream earlier(path + ".before-upgrade-1");
    // Reads the whole file to show the earlier copy was not overwritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier copy");
}

TEST_F(RegisterVersion, AnOlderRegisterOpenedForReadingIsReadAsItIs)
{
    MakeVersion1Register(path);
    CADO ado;
    // ";Mode=Read" opens for reading only; the version-1 register is read as it is, with no
    // upgrade, copy or notice.
    ASSERT_EQ(ado.SetConnection(ConnectionTextFor(path) + ";Mode=Read"), 1) << failures.all();
    ColumnTable columns;
    ResultTable rows;
    EXPECT_EQ(ado.GetADOData("Select Description from Asset_Status", columns, rows), 5);
    EXPECT_EQ(Version(path), "0\n");
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(RegisterVersion, ANewerRegisterIsNeverWrittenAndReadOnlyWhenAsked)
{
    std::string error;
    ASSERT_TRUE(CreateRegister(path, error)) << error;
    // One past the newest version, as a newer program would leave it.
    const std::string newer = std::to_string(kRegisterVersion + 1);
    Exec(path, "PRAGMA user_version = " + newer);
    const std::string before = Content(path);

    CADO writer;
    // The writing open returns -1 and reports exactly one failure naming both versions.
    EXPECT_EQ(writer.SetConnection(ConnectionTextFor(path)), -1);
    ASSERT_EQ(failures.messages().size(), 1u);
    EXPECT_NE(failures.all().find("The register " + path + " is of version " + newer +
                                  ", made by a newer program; this program knows registers up to version " +
                                  std::to_string(kRegisterVersion) + " and may only read it."),
              std::string::npos)
        << failures.all();
    // The version is still read correctly even though the register cannot be opened for writing.
    EXPECT_EQ(ReadRegisterVersion(path, error), kRegisterVersion + 1);

    CADO reader;
    ASSERT_EQ(reader.SetConnection(ConnectionTextFor(path) + ";Mode=Read"), 1) << failures.all();
    ColumnTable columns;
    ResultTable rows;
    EXPECT_EQ(reader.GetADOData("Select Description from Asset_Status", columns, rows), 5);
    // A delete through the reading connection is refused with -1; the checks that follow show the
    // version and content unchanged.
    EXPECT_EQ(reader.ExecuteSQL("Delete from Asset_Status"), -1);
    EXPECT_EQ(Version(path), newer + "\n");
    EXPECT_EQ(Content(path), before);
    // No copy is made, since a newer register is never upgraded.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".before-upgrade-" + newer)));
    EXPECT_TRUE(notices.messages.empty());
}

} // namespace
