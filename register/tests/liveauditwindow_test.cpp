// The main window's audit with live reading on, against a private Samba server: 127.0.0.1 is the
// server, 127.0.0.2 refuses.

#include "auditwindowrun.h"
#include "expectmodal.h"
#include "handlerguard.h"
#include "listview.h"
#include "liveaudit.h"
#include "modalrunner.h"
#include "processinstalledsoftware.h"
#include "registerfixture.h"
#include "sambasuite.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QMenu>
#include <QTest>

namespace {

// Asset 10's network name is the address the test server answers on; asset 11's is the address
// that refuses.
const char* const kComputers = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, Asset_Type_ID,
                   Asset_Status_ID, Net_Name) VALUES
    (10, 'C-10', 'Gym computer', 1, 1, 1, 1, 1, '127.0.0.1'),
    (11, 'C-11', 'Pool computer', 1, 1, 1, 1, 1, '127.0.0.2');
)sql";

class LiveAuditWindow : public SambaSuite<RegisterWindowTest> {
protected:
    void SetUp() override
    {
        SambaSuite::SetUp();
        // The server gets one uninstall entry whose name holds apostrophes, so the checks below
        // see whether that text reaches the database intact.
        ASSERT_EQ(server->AddUninstallEntries({{"Planner", "O'Brien's Planner"}}), "");
        reg.exec(kComputers);
    }
    // Writes enabled live-audit settings into the register with the server's user, workgroup, port
    // and the given password; a wrong password lets the connection test meet a refused login.
    void SwitchOn(const std::string& password) const
    {
        LiveAuditSettings settings;
        settings.enabled = true;
        settings.login = {server->User(), server->Workgroup(), password, server->Port(), 5, "", ""};
        ASSERT_TRUE(WriteLiveAuditSettings(reg.connectionText(), settings));
    }

    // Opens the window, starts "A&udit All" (and stops it at once when asked), and runs the events
    // until the run ends: the fetches end on other threads, each posting the next step.
    AuditSummary AuditAllFromTheMenu(bool stopAtOnce)
    {
        Open();
        // The audit run is looked up as a child object of the window. Without one, the helper
        // fails the test and returns a default summary.
        auto* run = window->findChild<CAuditWindowRun*>();
        if (!run) {
            ADD_FAILURE() << "the window has no audit run";
            return {};
        }
        SystemMenuItem("A&udit All")->trigger();
        // Stop is triggered at once after start, before any event has run, so the fetches on the
        // other threads are still in flight when the run is told to end.
        if (stopAtOnce)
            SystemMenuItem("S&top the Audit")->trigger();
        // qWaitFor spins the event loop, and only that lets the steps posted by the other threads
        // run; the wait gives up after 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([run] { return !run->Running(); }, 60'000));
        return run->Summary();
    }

    // Along with the two scopes below, points the settings key file and the registry cache into
    // this test's own folder.
    TestFolder folder;
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
    EnvironmentScope cache{"TAMBERLY_REGISTRY_CACHE", folder / "cache"};
};

TEST_F(LiveAuditWindow, AuditAllReadsTheComputersLiveWhileTheWindowGoesOn)
{
    SwitchOn(server->Password());
    const AuditSummary summary = AuditAllFromTheMenu(false);

    EXPECT_EQ(Position(), "Audit complete ... ");
    // One computer is read and one is unreachable. Only asset 10 gets its program cross-referenced
    // as approved by the audit and a Last_Audit from the window's clock, while asset 11 keeps an
    // empty Last_Audit.
    EXPECT_EQ(summary.audited, 1);
    EXPECT_EQ(summary.unreachable, 1);
    EXPECT_EQ(reg.scalar("SELECT m.Description || '/' || x.Approved FROM Installed_Software_XRef x JOIN "
                         "Master_Software m ON m.Master_Software_ID = x.Master_Software_ID WHERE x.Asset_ID = 10"),
              "O'Brien's Planner/Audit");
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 10"), "2026-12-16 10:00:00");
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 11"), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LiveAuditWindow, StoppingWhileTheComputersAreFetchedEndsTheRunAndWritesNothing)
{
    SwitchOn(server->Password());
    const AuditSummary summary = AuditAllFromTheMenu(true);

    EXPECT_EQ(Position(), "Audit stopped ... ");
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.audited, 0);
    // Stopping leaves every Last_Audit null, and the "A&udit All" item is visible again for
    // another run.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Last_Audit IS NOT NULL"), "0");
    EXPECT_TRUE(SystemMenuItem("A&udit All")->isVisible());
}

TEST_F(LiveAuditWindow, AuditSoftwareReviewsTheShownComputerLive)
{
    SwitchOn(server->Password());
    Open();
    ASSERT_EQ(Text(ctl::NetNameLabel), "127.0.0.1");
    QStringList listed;
    const ExpectModal<CProcessInstalledSoftware> answer([&](CProcessInstalledSoftware& review) {
        // The computer is read off the window's thread.
        EXPECT_TRUE(QTest::qWaitFor([&review] { return review.List().ItemCount() > 0; }, 60'000));
        listed = ColumnTexts(review.List(), 0);
        review.reject();
        return review.result();
    });
    Click(ctl::AuditSoftware);
    EXPECT_EQ(listed, QStringList{"O'Brien's Planner"});
}

struct ConnectionCase {
    const char* name;
    bool rightPassword;
    const char* words;
};

class TestConnectionCommand : public LiveAuditWindow, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(TestConnectionCommand, SaysWhatHappenedForTheShownComputer)
{
    SwitchOn(GetParam().rightPassword ? server->Password() : "wrong");
    Open();
    ASSERT_EQ(Text(ctl::NetNameLabel), "127.0.0.1");
    SystemMenuItem("Test &Connection")->trigger();
    // The test's outcome reaches the user as a message box that comes later, so the event loop is
    // spun until the fixture's handler has recorded one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, 60'000));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Test Connection");
    EXPECT_TRUE(messages[0].text.startsWith(GetParam().words)) << messages[0].text.toStdString();
    // Whether the password was right or wrong, the message must not contain the real password.
    EXPECT_FALSE(messages[0].text.contains(QString::fromStdString(server->Password())));
}

// Each case gives a name, whether the right password is set, and the words the single message must
// begin with.
const ConnectionCase kConnections[] = {
    {"Read", true, "1 program read from 127.0.0.1."},
    {"LoginRefused", false, "127.0.0.1: login refused"},
};

INSTANTIATE_TEST_SUITE_P(Live, TestConnectionCommand, ::testing::ValuesIn(kConnections),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
