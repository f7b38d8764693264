// tamberly-db demo's registry exports and tamberly-db audit, run as an administrator or cron would.

#include "liveaudit.h"
#include "pdftext.h"
#include "sambasuite.h"
#include "softwareinventory.h"
#include "softwaretitles.h"
#include "tempregister.h"
#include "testfiles.h"
#include "textcodec.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode;
    QString out, err;
};

// Runs tamberly-db with TAMBERLY_REGISTRY_ROOT set to `registryRoot`, or unset for "".
ToolRun Tool(const QStringList& arguments, const QString& registryRoot = "")
{
    // TAMBERLY_REGISTRY_ROOT is removed from a copy of this process's environment, so a value set
    // in the test runner's shell never reaches the tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TAMBERLY_REGISTRY_ROOT");
    if (!registryRoot.isEmpty())
        env.insert("TAMBERLY_REGISTRY_ROOT", registryRoot);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(TAMBERLY_DB, arguments);
    // Waits at most 120000 ms, two minutes, before reading the status and both streams.
    tool.waitForFinished(120000);
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

class AuditCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ToolRun demo = Tool({"demo", file, "--assets", "120", "--today", "2026-12-16"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        // Each subfolder of the registry folder holds one computer's export, so their names form
        // `computers`, and the demo's message must give the same count.
        computers = QDir(registry).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_TRUE(demo.out.contains(
            QString("Wrote the registry exports of %1 computers to %2").arg(computers.size()).arg(registry)))
            << demo.out.toStdString();
    }

    std::string Scalar(const std::string& sql) const { return RegisterScalar(file.toStdString(), sql); }

    // The state of the computer's installation of the title.
    std::string State(const QString& computer, const std::string& title) const
    {
        // COLLATE BINARY compares letter case exactly, so only the title as recorded matches.
        return Scalar("SELECT x.Approved FROM Installed_Software_XRef x JOIN Asset a ON a.Asset_ID = x.Asset_ID JOIN "
                      "Master_Software m ON m.Master_Software_ID = x.Master_Software_ID WHERE a.Net_Name = '" +
                      computer.toStdString() + "' AND m.Description = '" + title + "' COLLATE BINARY");
    }

    QTemporaryDir dir;
    QString file = dir.path() + "/VELMOR.adb";
    QString registry = dir.path() + "/registry";
    QStringList computers;
};

// The demo has a computer whose export spells an approved title with its letters' case changed.
// Returns its name and the title as recorded.
std::pair<QString, std::string> CaseChangedTitle(const QString& registry, const QStringList& computers,
                                                 const std::function<std::string(const std::string&)>& scalar)
{
    // The variable is set in this test process for CSoftwareInventory, and the guard unsets it on
    // every way out of the loop.
    qputenv("TAMBERLY_REGISTRY_ROOT", registry.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("TAMBERLY_REGISTRY_ROOT"); });
    for (const QString& computer : computers) {
        CSoftwareInventory inventory;
        inventory.Scan(computer.toStdString());
        const QString approved = QString::fromStdString(scalar(
            "SELECT group_concat(m.Description, '|') FROM Installed_Software_XRef x JOIN Asset a ON a.Asset_ID = "
            "x.Asset_ID JOIN Master_Software m ON m.Master_Software_ID = x.Master_Software_ID WHERE a.Net_Name = '" +
            computer.toStdString() + "' AND x.Approved = 'Approved'"));
        // group_concat joins the approved titles with '|' and split undoes that join. A name that
        // SameTitle matches but that differs from the title byte for byte is a title whose case
        // changed.
        for (const QString& title : approved.split('|', Qt::SkipEmptyParts))
            for (const std::string& name : inventory.Names())
                if (SameTitle(name, title.toStdString()) && name != title.toStdString())
                    return {computer, title.toStdString()};
    }
    return {};
}

TEST_F(AuditCommand, AuditsTheDemoFromTheExportsBesideItAndKeepsApprovalsWhoseCaseChanged)
{
    const auto [changed, title] =
        CaseChangedTitle(registry, computers, [this](const std::string& sql) { return Scalar(sql); });
    ASSERT_FALSE(changed.isEmpty()) << "the demo writes a title in other letter case";
    // Net_Name <> '' counts the computers with a network name; one of them has no export folder,
    // hence the + 1.
    const int networked = std::stoi(Scalar("SELECT count(*) FROM Asset WHERE Net_Name <> ''"));
    ASSERT_EQ(networked, computers.size() + 1) << "one computer has no export";

    const ToolRun audit = Tool({"audit", file});
    ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    const QStringList lines = audit.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), "Reading registry exports from " + registry);
    EXPECT_EQ(lines.filter(": audited, ").size(), computers.size());
    EXPECT_EQ(lines.filter(": skipped, its registry cannot be read").size(), 1);
    EXPECT_EQ(lines.last(), QString("Audited %1 of %2 computers; 1 skipped (registry not readable), 0 not saved.")
                                .arg(computers.size())
                                .arg(networked));
    EXPECT_TRUE(audit.err.isEmpty()) << audit.err.toStdString();

    EXPECT_EQ(State(changed, title), "Approved");
    // The self join with a.Master_Software_ID < b.Master_Software_ID counts each pair of titles
    // equal apart from case once, so 0 means one record per title.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Master_Software a JOIN Master_Software b ON a.Description = b.Description "
                     "COLLATE NOCASE AND a.Master_Software_ID < b.Master_Software_ID"),
              "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM Asset WHERE Net_Name <> '' AND Last_Audit IS NULL"), "1");
    // '' is an escaped quote in SQL, so this checks that a title with apostrophes and brackets is
    // stored once and whole.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Master_Software WHERE Description = 'Rock''n''Roll Jukebox [Club "
                     "Edition]'"),
              "1");
}

// After the audit, audit-report prints what it found: each computer, then the licence summary.
TEST_F(AuditCommand, AuditReportPrintsTheAuditOfEveryComputer)
{
    ASSERT_EQ(Tool({"audit", file}).exitCode, 0);
    const QString pdf = dir.path() + "/audit.pdf";
    const ToolRun report = Tool({"audit-report", file, "--pdf", pdf});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    QString text;
    // The pages are joined so that a name found on any page counts.
    for (const QString& page : PdfPages(pdf))
        text += page;
    for (const QString& computer : computers)
        EXPECT_TRUE(text.contains(computer)) << computer.toStdString();
    EXPECT_TRUE(text.contains("Last audit: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Licence summary"));
    // Without --pdf OUT the arguments are a mistake, which is status 2.
    EXPECT_EQ(Tool({"audit-report", file}).exitCode, 2) << "--pdf OUT is needed";
}

// A login script still writing a computer's export when the nightly audit runs.
TEST_F(AuditCommand, AHalfWrittenExportSkipsItsComputerAndKeepsItsRows)
{
    const QString computer = computers.first();
    const std::string exportFile = (registry + "/" + computer + "/uninstall.reg").toStdString();
    const std::string whole = ReadTestFile(exportFile).value_or("");
    ASSERT_GT(whole.size(), 100u);
    // Cut two letters into the middle DisplayName value.
    const std::string value = Utf8ToUtf16Le("\"DisplayName\"=\"");
    size_t cut = whole.find(value, whole.size() / 2);
    ASSERT_NE(cut, std::string::npos);
    // Four bytes past the value's opening quote are two UTF-16 characters, so the file ends inside
    // a value.
    WriteTestFile(exportFile, whole.substr(0, cut + value.size() + 4));
    // The LEFT JOIN gives at least one row. The latest audit date, or '-', is joined to the count,
    // so any change to either shows in the comparison.
    const std::string rows = "SELECT count(*) || ' ' || ifnull(max(a.Last_Audit), '-') FROM Asset a LEFT JOIN "
                             "Installed_Software_XRef x ON x.Asset_ID = a.Asset_ID WHERE a.Net_Name = '" +
                             computer.toStdString() + "'";
    const std::string before = Scalar(rows);

    const ToolRun audit = Tool({"audit", file});
    // A skipped computer is not a failure, so the status is still 0.
    ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    EXPECT_TRUE(audit.out.contains(computer + ": skipped, its registry cannot be read (export incomplete)\n"))
        << audit.out.toStdString();
    EXPECT_EQ(Scalar(rows), before);
}

TEST_F(AuditCommand, ExitsOneAndNamesTheComputerWhoseChangesTheRegisterRefused)
{
    const QString computer = computers.first();
    // The trigger aborts every update to this one computer's Asset row with a lock message, so the
    // register refuses the audit's changes for it alone.
    RegisterExec(file.toStdString(), "CREATE TRIGGER refuse BEFORE UPDATE ON Asset WHEN OLD.Net_Name = '" +
                                         computer.toStdString() +
                                         "' BEGIN SELECT RAISE(ABORT, 'database is locked'); END;");
    const ToolRun audit = Tool({"audit", file});
    EXPECT_EQ(audit.exitCode, 1);
    EXPECT_TRUE(audit.out.contains(computer + ": not audited, the register refused a change"))
        << audit.out.toStdString();
    EXPECT_TRUE(audit.out.contains(" 1 not saved.\n")) << audit.out.toStdString();
    EXPECT_TRUE(audit.err.contains("database is locked")) << audit.err.toStdString();
    EXPECT_TRUE(audit.err.endsWith("Not saved: the audit of " + computer +
                                   " (the register refused a change; their recorded software is as it was).\n"))
        << audit.err.toStdString();
    // The refused computer is left with no audit date.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Asset WHERE Net_Name = '" + computer.toStdString() +
                     "' AND Last_Audit IS NOT NULL"),
              "0");
}

TEST_F(AuditCommand, ReadsTheRegistryRootWhenItIsSet)
{
    QTemporaryDir elsewhere;
    // An empty registry root holds no exports, so every networked computer is skipped and none is
    // dated, yet the status is 0.
    const ToolRun audit = Tool({"audit", file}, elsewhere.path());
    ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    EXPECT_TRUE(audit.out.startsWith("Reading registry exports from " + elsewhere.path() + "\n"));
    EXPECT_TRUE(audit.out.contains(QString("Audited 0 of %1 computers; %1 skipped").arg(computers.size() + 1)));
    EXPECT_EQ(Scalar("SELECT count(*) FROM Asset WHERE Last_Audit IS NOT NULL"), "0");
}

TEST(AuditCommandArguments, ExitOneWithoutARegisterAndTwoForAMistake)
{
    QTemporaryDir dir;
    const ToolRun missing = Tool({"audit", dir.path() + "/VELMOR.adb"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    // An option the command does not know is an argument mistake, so 2, while a register that is
    // not there gives 1 with a message.
    EXPECT_EQ(Tool({"audit", dir.path() + "/VELMOR.adb", "--now"}).exitCode, 2);
}

// Live reading from a private Samba server: 127.0.0.1 is the server, 127.0.0.2 refuses.
class LiveAuditCommand : public SambaSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        SambaSuite::SetUp();
        // An empty string from AddUninstallEntries means the entry was added.
        ASSERT_EQ(server->AddUninstallEntries({{"Planner", "O'Brien's Planner"}}), "");
        // Asset 10 is the server's address and 11 an address that refuses, so one run meets both
        // outcomes.
        reg.exec("INSERT INTO Asset (Asset_ID, Description, Net_Name) VALUES (10, 'Live', '127.0.0.1'), "
                 "(11, 'Refusing', '127.0.0.2')");
    }
    void SwitchOn(bool on, const std::string& password)
    {
        LiveAuditSettings settings;
        settings.enabled = on;
        settings.login = {server->User(), server->Workgroup(), password, server->Port(), 5, "", ""};
        ASSERT_TRUE(WriteLiveAuditSettings(reg.connectionText(), settings));
    }
    ToolRun Run(const QStringList& arguments) const
    {
        QStringList all = arguments;
        // The register's path goes second, straight after the command word.
        all.insert(1, QString::fromStdString(reg.path()));
        const ToolRun run = Tool(all);
        // Whatever the outcome, the server's password must not appear in either stream.
        EXPECT_FALSE(run.out.contains(QString::fromStdString(server->Password())));
        EXPECT_FALSE(run.err.contains(QString::fromStdString(server->Password())));
        return run;
    }

    TestFolder folder;
    // These scopes build their paths from `folder`, which is declared above them because members
    // are initialised in declaration order.
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
    EnvironmentScope cache{"TAMBERLY_REGISTRY_CACHE", folder / "cache"};
    TempRegister reg;
};

TEST_F(LiveAuditCommand, AuditsOverTheNetworkWithALineForEachComputer)
{
    SwitchOn(true, server->Password());
    const ToolRun audit = Run({"audit"});
    ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    const QStringList lines = audit.out.split('\n', Qt::SkipEmptyParts);
    // The four lines are a heading, one line per computer and a summary.
    ASSERT_EQ(lines.size(), 4) << audit.out.toStdString();
    EXPECT_EQ(lines[0], "Reading computers live over the network, 8 at once");
    EXPECT_TRUE(lines[1].startsWith("127.0.0.1: audited, 1 program; 1 installation recorded"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("127.0.0.2: skipped, connection refused")) << lines[2].toStdString();
    EXPECT_EQ(reg.scalar("SELECT Description FROM Master_Software"), "O'Brien's Planner");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Last_Audit IS NOT NULL"), "1");
}

struct CheckCommandCase {
    const char* name;
    bool on;
    bool rightPassword;
    const char* computer;
    int exitCode;
    const char* words;
};

class CheckCommand : public LiveAuditCommand, public ::testing::WithParamInterface<CheckCommandCase> {};

TEST_P(CheckCommand, SaysWhatHappenedAndChangesNothing)
{
    SwitchOn(GetParam().on, GetParam().rightPassword ? server->Password() : "wrong");
    const ToolRun check = Run({"audit", "--check", GetParam().computer});
    EXPECT_EQ(check.exitCode, GetParam().exitCode) << check.err.toStdString();
    EXPECT_TRUE(check.out.startsWith(GetParam().words)) << check.out.toStdString();
    // Checking reads a computer but records nothing, so no installation row appears in any case.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Installed_Software_XRef"), "0");
}

const CheckCommandCase kCheckCommands[] = {
    {"Read", true, true, "127.0.0.1", 0, "1 program read from 127.0.0.1.\n"},
    {"ReadWhileSwitchedOff", false, true, "127.0.0.1", 0,
     "1 program read from 127.0.0.1. (Live reading is switched off for the audit.)"},
    {"LoginRefused", true, false, "127.0.0.1", 1, "127.0.0.1: login refused"},
    {"ConnectionRefused", true, true, "127.0.0.2", 1, "127.0.0.2: connection refused"},
};

INSTANTIATE_TEST_SUITE_P(Live, CheckCommand, ::testing::ValuesIn(kCheckCommands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ----- A check of a computer that never answers, with tamberly-db ended by a signal -------------

struct SignalCase {
    const char* name;
    int signal;
};

class KilledDuringACheck : public ::testing::TestWithParam<SignalCase> {};

// The login reaches net through a descriptor only, and net dies with the program, however it ends.
TEST_P(KilledDuringACheck, LeavesNoLoginFileAndNoNet)
{
    // In milliseconds, so each wait below lasts at most ten seconds.
    constexpr int kBound = 10'000;
    const SilentPort silent;
    ASSERT_NE(silent.Port(), 0);
    TempRegister reg;
    TestFolder folder;
    TestFolder temporary;
    const EnvironmentScope key("TAMBERLY_KEY_FILE", folder / "settings.key");
    LiveAuditSettings settings;
    settings.enabled = true;
    settings.login = {"ANNA", "CLUB", "Corn'flower #7", silent.Port(), 60, "", folder / "cache"};
    ASSERT_TRUE(WriteLiveAuditSettings(reg.connectionText(), settings));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TMPDIR points at an empty folder, so any temporary file the tool leaves behind shows in the
    // final check.
    env.insert("TMPDIR", QString::fromStdString(temporary.path()));
    env.insert("TAMBERLY_REGISTRY_CACHE", QString::fromStdString(folder / "cache"));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(TAMBERLY_DB, {"audit", QString::fromStdString(reg.path()), "--check", "127.0.0.1"});
    ASSERT_TRUE(tool.waitForStarted());
    const int id = static_cast<int>(tool.processId());
    std::vector<int> nets;
    // Polls until the tool has a child named net, so the signal arrives while the login is in use.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(nets = ChildProcesses("net", id)).empty(); }, kBound));

    // SIGKILL cannot be caught, so in that case no handler in the tool runs, and net must still
    // end.
    kill(id, GetParam().signal);
    ASSERT_TRUE(tool.waitForFinished(kBound));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessGone(nets.front()); }, kBound)) << "net " << nets.front();
    // The temporary folder must be empty once the tool has ended.
    EXPECT_EQ(FolderNames(temporary.path()), std::vector<std::string>{});
}

const SignalCase kSignals[] = {
    {"Term", SIGTERM},
    {"Interrupt", SIGINT},
    {"HangUp", SIGHUP},
    {"Kill", SIGKILL},
};

INSTANTIATE_TEST_SUITE_P(Signals, KilledDuringACheck, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
