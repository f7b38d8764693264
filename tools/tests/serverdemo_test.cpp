// tamberly-db demo onto a register on the private PostgreSQL server.

#include "demoledger.h"
#include "pgserver.h"
#include "registercopy.h"
#include "runtool.h"
#include "serverlink.h"
#include "serverschema.h"
#include "tempregister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The demo made on a server: the rows of a file demo, the other files in the folder named.
class DemoOnServer : public ::testing::Test {
protected:
    // Stops the test if the private database could not be made. The tool's class list and key file
    // are pointed into the test folder.
    void SetUp() override
    {
        ASSERT_EQ(database.Error(), "");
        env.insert("TAMBERLY_CLASSES", dir.path() + "/classes");
        env.insert("TAMBERLY_KEY_FILE", dir.path() + "/settings.key");
    }
    // The count and day are fixed, so both runs in a test make the same demo. `more` adds options
    // such as --folder.
    RunResult Demo(const QString& target, const QStringList& more = {}) const
    {
        return RunTool(QStringList{"demo", target, "--assets", "80", "--today", "2026-05-04"} + more, "", env);
    }
    // Counts the tables in the database's current schema. "0" means the demo created nothing
    // there.
    std::string ServerTables() const
    {
        return ServerScalar(database.Uri(), "SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()");
    }
    // Lists names sorted by name, without . and .., so two listings of the same folder compare
    // equal.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    TempServerDatabase database;
    // `uri` is built from `database`, which is declared before it and so is already made.
    QString uri = QString::fromStdString(database.Uri());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(DemoOnServer, HoldsTheRowsOfAFileDemoAndItsFilesLieInTheFolderThatOpensIt)
{
    const QString file = dir.path() + "/file/VELMOR.adb";
    const RunResult made = Demo(file);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const QString club = dir.path() + "/club";
    // The target is the server URI, and --folder names where the files that sit beside a file demo
    // are to go.
    const RunResult onServer = Demo(uri, {"--folder", club});
    ASSERT_EQ(onServer.exitCode, 0) << onServer.err;
    EXPECT_NE(onServer.out.find("Created the demo register on " + database.Uri() + " with 80 assets"),
              std::string::npos)
        << onServer.out;
    // Every register table must hold as many rows on the server as in the file demo. On the
    // server, the Settings count leaves out the row named by kServerVersionSetting.
    for (const std::string& table : RegisterTables()) {
        const std::string count = "SELECT count(*) FROM " + table;
        const std::string apart = table == "Settings" ? " WHERE Setting <> '"s + kServerVersionSetting + "'" : "";
        EXPECT_EQ(ServerScalar(database.Uri(), count + apart), RegisterScalar(file.toStdString(), count)) << table;
    }
    EXPECT_EQ(ServerScalar(database.Uri(), "SELECT count(*) FROM Asset"), "80");
    // What lies beside a file demo lies in the folder, which names the server and holds no register file.
    EXPECT_EQ(Entries(club).join(" ").toStdString(), "Accounts RIVERSIDE.browse VELMOR.server registry");
    // The registry folder holds the same names as the file demo's registry folder, and is checked
    // to be non-empty so that two empty folders cannot pass.
    EXPECT_EQ(Entries(club + "/registry"), Entries(dir.path() + "/file/registry"));
    EXPECT_FALSE(Entries(club + "/registry").isEmpty());
    EXPECT_TRUE(AccountsCompanyBeside(club.toStdString() + "/VELMOR.adb"));
    std::string named, problem;
    // The .server file must name the very database the demo was made on.
    ASSERT_TRUE(ReadServerFile(club.toStdString() + "/VELMOR.server", named, problem)) << problem;
    EXPECT_EQ(named, database.Uri());

    // A second demo onto the same database is refused, and writes nothing anywhere.
    const QString second = dir.path() + "/second";
    // The same database with a new folder is refused. The new folder is never made and the asset
    // count stays at 80.
    const RunResult again = Demo(uri, {"--folder", second});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("already holds tables"), std::string::npos) << again.err;
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(ServerScalar(database.Uri(), "SELECT count(*) FROM Asset"), "80");
}

TEST_F(DemoOnServer, RefusesAFolderInTheWayBeforeWritingAnything)
{
    struct Case {
        const char* file;
        const char* contents;
        const char* said;
    };
    // Each case puts one file into a folder the demo would use: a register file, a .server file
    // naming another database, or an accounts company.
    const Case cases[] = {
        {"VELMOR.adb", "", "holds the register file VELMOR.adb"},
        {"VELMOR.server", "postgresql://tamberly@127.0.0.1/another\n", "names another register"},
        {"Accounts/COMPANY", "OurRealBooks\n", "already holds an accounts company"},
    };
    for (const Case& c : cases) {
        // The folder is named after the file. For "Accounts/COMPANY" the folder is
        // dir/Accounts/COMPANY.folder and the placed file is
        // dir/Accounts/COMPANY.folder/Accounts/COMPANY, so mkpath makes both levels.
        const QString folder = dir.path() + "/" + c.file + ".folder";
        const QString path = folder + "/" + c.file;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile placed(path);
        ASSERT_TRUE(placed.open(QIODevice::WriteOnly) && placed.write(c.contents) >= 0);
        placed.close();
        const QStringList before = Entries(folder);
        const RunResult refused = Demo(uri, {"--folder", folder});
        EXPECT_EQ(refused.exitCode, 1) << c.file;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << c.file << ": " << refused.err;
        // The folder's names must be unchanged, and the server must still have no tables. Each
        // refusal therefore comes before anything is written on either side.
        EXPECT_EQ(Entries(folder), before) << c.file;
        EXPECT_EQ(ServerTables(), "0") << c.file;
    }
    // A file target given together with --folder is refused, and no register file is made.
    const RunResult fileWithFolder = Demo(dir.path() + "/VELMOR.adb", {"--folder", dir.path()});
    EXPECT_EQ(fileWithFolder.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/VELMOR.adb"));
}

} // namespace
