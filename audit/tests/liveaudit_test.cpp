// The audit reading computers live over the network from a private Samba server, against the same
// entries read from a registry export.

#include "auditrun.h"
#include "cado.h"
#include "liveaudit.h"
#include "sambasuite.h"
#include "tempregister.h"
#include "testfiles.h"
#include "trace.h"
#include "uninstallexports.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// 300 characters, longer than a listed name may be, so it must never reach the database.
const std::string kLong(300, 'L');

// Names that have tripped up quoting, parsing and text handling; a key without a display name, a
// name too long to list, and one program listed twice.
const std::vector<UninstallEntry> kEntries = {
    {"Apostrophe", "O'Brien's Planner"},
    {"Bracket [x64]", "[Beta] Viewer ]["},
    {"DuplicateA", "Zoom"},
    {"DuplicateB", "Zoom"},
    {"Grün", "Grün Büro Ærø 日本"},
    {"Hash #1", "Sharp #7 Tools"},
    {"Long", kLong},
    {"NoDisplayName", ""},
    {"Quotes", "Say \"cheese\" C:\\Tools"},
};

// Computer 127.0.0.1 is the server; 127.0.0.2 refuses (the server does not listen there).
const char* const kComputers = R"sql(
INSERT INTO Asset (Asset_ID, Description, Net_Name, Last_Audit) VALUES
    (10, 'Live', '127.0.0.1', '2020-01-01 00:00:00'), (11, 'Refusing', '127.0.0.2', '2020-01-01 00:00:00'),
    (12, 'Same computer again', '127.0.0.1', '2020-01-01 00:00:00');
INSERT INTO Master_Software VALUES (1, 'Mozilla Firefox', 5), (2, 'Zoom', 0);
INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) VALUES
    (10, 1, 'Approved', 'Club licence'), (10, 2, 'Approved', 'Kept'), (11, 1, 'Unapproved', '');
)sql";

// Both runs use this one clock, so their Last_Audit stamps match and whole tables can be compared.
double FixedClock() { return 47000.5; }

// The rows the audit writes, in one text.
std::string AuditRows(const TempRegister& reg)
{
    // Each title, installation and asset becomes one line tagged M, X or A, sorted and joined by
    // newlines, so two registers compare as a single string.
    return reg.scalar("SELECT group_concat(r, char(10)) FROM ("
                      "SELECT 'M ' || Master_Software_ID || ' ' || Description AS r FROM Master_Software "
                      "UNION ALL SELECT 'X ' || Asset_ID || ' ' || Master_Software_ID || ' ' || Approved || ' ' || "
                      "Description FROM Installed_Software_XRef "
                      "UNION ALL SELECT 'A ' || Asset_ID || ' ' || Last_Audit FROM Asset ORDER BY r)");
}

std::string Rows(const TempRegister& reg, int assetId)
{
    // The asset's installations as "title state" pairs joined by commas, followed by its
    // Last_Audit.
    return reg.scalar("SELECT group_concat(Master_Software_ID || ' ' || Approved, ',') || ' ' || "
                      "(SELECT Last_Audit FROM Asset WHERE Asset_ID = " +
                      std::to_string(assetId) +
                      ") FROM Installed_Software_XRef WHERE Asset_ID = " + std::to_string(assetId));
}

struct Audited {
    AuditSummary summary;
    std::vector<ComputerAudit> computers;
};

// The audit as tamberly-db and the window run it, with the register's own settings.
Audited Audit(const TempRegister& reg)
{
    Audited audited;
    CADO connection;
    EXPECT_EQ(connection.SetConnection(reg.connectionText()), 1);
    AuditWatcher watcher;
    watcher.computerDone = [&](const ComputerAudit& audit) { audited.computers.push_back(audit); };
    AuditRun run(connection, watcher, FixedClock);
    // The live settings are read back from the register, as the register's own settings, before
    // Start.
    const LiveRun live(run, ReadLiveAuditSettings(reg.connectionText()));
    EXPECT_EQ(run.Start(), 3);
    // RunToEnd audits until the run is done and gives its summary.
    audited.summary = RunToEnd(run);
    return audited;
}

class LiveAudit : public SambaSuite<::testing::Test> {
protected:
    static void SetUpTestSuite()
    {
        // The server's uninstall entries are written once for the whole suite.
        SambaSuite::SetUpTestSuite();
        std::vector<std::pair<std::string, std::string>> entries;
        for (const UninstallEntry& entry : kEntries)
            entries.emplace_back(entry.keyName, entry.displayName);
        // Holds the text of any error in writing them, checked in SetUp so every test stops if
        // writing failed.
        written = server->AddUninstallEntries(entries);
    }
    void SetUp() override
    {
        SambaSuite::SetUp();
        ASSERT_EQ(written, "");
        reg.exec(kComputers);
    }

    LiveAuditSettings Settings() const
    {
        LiveAuditSettings settings;
        settings.enabled = true;
        settings.login.user = server->User();
        settings.login.domain = server->Workgroup();
        settings.login.password = server->Password();
        settings.login.port = server->Port();
        return settings;
    }
    void SwitchOn(const LiveAuditSettings& settings) const
    {
        ASSERT_TRUE(WriteLiveAuditSettings(reg.connectionText(), settings));
    }

    static inline std::string written;
    TestFolder folder;
    // These three scopes point the key file, the cache and the export root into the test's own
    // folder.
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
    EnvironmentScope cache{"TAMBERLY_REGISTRY_CACHE", folder / "cache"};
    EnvironmentScope exports{"TAMBERLY_REGISTRY_ROOT", folder / "exports"};
    TempRegister reg;
};

TEST_F(LiveAudit, ALiveRunLeavesTheSameRowsAsAnExportOfTheSameEntries)
{
    SwitchOn(Settings());
    const Audited live = Audit(reg);

    TempRegister fromExport;
    fromExport.exec(kComputers);
    std::string error;
    ASSERT_TRUE(WriteUninstallExport(folder / "exports", "127.0.0.1", kEntries, error)) << error;
    const Audited exported = Audit(fromExport);

    EXPECT_EQ(live.summary.audited, 2);
    EXPECT_EQ(live.summary.unreachable, 1);
    EXPECT_EQ(AuditRows(reg), AuditRows(fromExport));
    EXPECT_EQ(Rows(reg, 10), Rows(fromExport, 10));
    ASSERT_EQ(live.computers.size(), 3u);
    for (const ComputerAudit& computer : live.computers) {
        if (computer.netName == "127.0.0.1")
            EXPECT_EQ(computer.programs, 7) << "all but the one without a name and the one too long";
        else
            EXPECT_NE(computer.reason.find("connection refused"), std::string::npos) << computer.reason;
    }
    EXPECT_NE(AuditRows(reg).find("Grün Büro Ærø 日本"), std::string::npos);
    EXPECT_EQ(AuditRows(reg).find(kLong), std::string::npos);
}

struct UnreadableCase {
    const char* name;
    std::function<void(LiveAuditSettings&, int closedPort)> change;
    const char* reason;
};

class UnreadableComputer : public LiveAudit, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableComputer, KeepsItsRowsAndLastAudit)
{
    // A port on which nothing listens, for the closed-port case.
    const RefusingPort closed;
    LiveAuditSettings settings = Settings();
    GetParam().change(settings, closed.Port());
    SwitchOn(settings);
    const std::string before = Rows(reg, 10);

    const Audited audited = Audit(reg);

    EXPECT_EQ(audited.summary.unreachable, 3);
    EXPECT_EQ(Rows(reg, 10), before);
    // The fixture's two approved installations and the old Last_Audit, unchanged.
    EXPECT_EQ(Rows(reg, 10), "1 Approved,2 Approved 2020-01-01 00:00:00");
    for (const ComputerAudit& computer : audited.computers) {
        if (computer.netName == "127.0.0.1") {
            EXPECT_NE(computer.reason.find(GetParam().reason), std::string::npos) << computer.reason;
        }
    }
}

const UnreadableCase kUnreadable[] = {
    {"WrongPassword", [](LiveAuditSettings& s, int) { s.login.password = "not the password"; }, "login refused"},
    {"ClosedPort", [](LiveAuditSettings& s, int port) { s.login.port = port; }, "connection refused"},
};

INSTANTIATE_TEST_SUITE_P(Live, UnreadableComputer, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveAudit, ThePasswordIsSealedAndStaysOutOfTheTraceAndTheCache)
{
    SwitchOn(Settings());
    const std::string trace = folder / "trace.txt";
    SetTraceDestination(trace);
    Audit(reg);
    std::string checked;
    // Checked after the run so its words, too, can be searched for the password.
    CheckLiveConnection(ReadLiveAuditSettings(reg.connectionText()), "127.0.0.1", checked);
    SetTraceDestination("");

    const std::string traced = ReadTestFile(trace).value_or("");
    EXPECT_NE(traced.find("Live reading of 127.0.0.1: read"), std::string::npos) << "the trace was on";
    EXPECT_EQ(traced.find(server->Password()), std::string::npos);
    EXPECT_EQ(checked.find(server->Password()), std::string::npos);
    const std::string stored = reg.scalar("SELECT Value FROM Settings WHERE Setting = 'LiveAuditPassword'");
    // The password is stored sealed, starting with "enc:", rather than as written.
    EXPECT_TRUE(stored.starts_with("enc:")) << "sealed in the register";
    // Every file in the cache is searched, since the live reading may leave files there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "cache")) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadTestFile(entry.path().string()).value_or("").find(server->Password()), std::string::npos)
                << entry.path();
        }
    }
}

struct CheckCase {
    const char* name;
    std::function<void(LiveAuditSettings&)> change;
    const char* computer;
    bool read;
    const char* words;
};

class TestConnection : public LiveAudit, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TestConnection, SaysWhatHappenedInWords)
{
    LiveAuditSettings settings = Settings();
    GetParam().change(settings);
    std::string text;
    // Returns whether the computer was read and puts a description of the outcome in `text`.
    EXPECT_EQ(CheckLiveConnection(settings, GetParam().computer, text), GetParam().read);
    EXPECT_NE(text.find(GetParam().words), std::string::npos) << text;
}

const CheckCase kChecks[] = {
    {"Read", [](LiveAuditSettings&) {}, "127.0.0.1", true, "7 programs read from 127.0.0.1."},
    {"LoginRefused", [](LiveAuditSettings& s) { s.login.password += "x"; }, "127.0.0.1", false,
     "127.0.0.1: login refused"},
    {"ConnectionRefused", [](LiveAuditSettings&) {}, "127.0.0.2", false, "127.0.0.2: connection refused"},
    {"HostNotFound", [](LiveAuditSettings&) {}, "no-such-host.invalid", false, "host not found"},
    {"NotAComputerName", [](LiveAuditSettings&) {}, "GYM PC", false, "not a computer name"},
};

INSTANTIATE_TEST_SUITE_P(Live, TestConnection, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

struct SettingCase {
    const char* name;
    const char* setting;
    const char* value;
    std::function<int(const LiveAuditSettings&)> read;
    int expected;
};

class LiveSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(LiveSettings, AreReadWithTheirDefaultsForWhatIsMissingOrWrong)
{
    TempRegister reg;
    // An empty setting name inserts nothing, so the defaults are what is read.
    if (*GetParam().setting)
        reg.exec(std::string("INSERT INTO Settings (Setting, Value) VALUES ('") + GetParam().setting + "', '" +
                 GetParam().value + "')");
    EXPECT_EQ(GetParam().read(ReadLiveAuditSettings(reg.connectionText())), GetParam().expected);
}

// Each accessor turns one field into an int, so one table covers them all.
const auto kOn = [](const LiveAuditSettings& s) { return s.enabled ? 1 : 0; };
const auto kPort = [](const LiveAuditSettings& s) { return s.login.port; };
const auto kTimeout = [](const LiveAuditSettings& s) { return s.login.timeoutSeconds; };
const auto kParallel = [](const LiveAuditSettings& s) { return s.parallel; };

// "-1" counts as on, like "yes"; a port out of range, a timeout that is not a number and zero at
// once fall back to 445, 5 and 8.
const SettingCase kSettings[] = {
    {"OffWithoutASetting", "", "", kOn, 0},
    {"OnForYes", "LiveAudit", "yes", kOn, 1},
    {"OnForMinusOne", "LiveAudit", "-1", kOn, 1},
    {"OffForNo", "LiveAudit", "No", kOn, 0},
    {"Port445ByDefault", "", "", kPort, 445},
    {"PortAsSet", "LiveAuditPort", "1445", kPort, 1445},
    {"PortOutOfRange", "LiveAuditPort", "70000", kPort, 445},
    {"TimeoutFiveByDefault", "", "", kTimeout, 5},
    {"TimeoutNotANumber", "LiveAuditTimeout", "5s", kTimeout, 5},
    {"TimeoutAsSet", "LiveAuditTimeout", "2", kTimeout, 2},
    {"EightAtOnceByDefault", "", "", kParallel, 8},
    {"ParallelAsSet", "LiveAuditParallel", "3", kParallel, 3},
    {"ParallelZero", "LiveAuditParallel", "0", kParallel, 8},
};

INSTANTIATE_TEST_SUITE_P(Settings, LiveSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
