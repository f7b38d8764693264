// The main window's background work against a computer that takes the connection and never
// answers (a port of the test's own on 127.0.0.1): the window goes on, Stop, Exit and Cancel end
// the work at once, and no `net` is left.

#include "auditwindowrun.h"
#include "busynote.h"
#include "handlerguard.h"
#include "liveaudit.h"
#include "menurunner.h"
#include "registerfixture.h"
#include "sambaserver.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QMenu>
#include <QTest>
#include <chrono>

namespace {

// Far below the computer's timeout of a minute, far above what ending net takes.
constexpr int kBound = 10'000;

class HangingComputerWindow : public RegisterWindowTest {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        ASSERT_NE(silent.Port(), 0);
        reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, "
                 "Asset_Type_ID, Asset_Status_ID, Net_Name) VALUES (10, 'C-10', 'Gym computer', 1, 1, 1, 1, 1, "
                 "'127.0.0.1')");
        LiveAuditSettings settings;
        settings.enabled = true;
        settings.login = {"ANNA", "CLUB", "Corn'flower #7", silent.Port(), 60, "", ""};
        ASSERT_TRUE(WriteLiveAuditSettings(reg.connectionText(), settings));
        Open();
        run = window->findChild<CAuditWindowRun*>();
        ASSERT_TRUE(run);
    }

    // Starts "A&udit All" and waits until the computer's net runs.
    void StartTheAudit()
    {
        SystemMenuItem("A&udit All")->trigger();
        ASSERT_TRUE(run->Running());
        ASSERT_TRUE(QTest::qWaitFor([] { return !ChildProcesses("net").empty(); }, kBound));
    }

    static bool NoNetLeft()
    {
        return QTest::qWaitFor([] { return ChildProcesses("net").empty(); }, kBound);
    }

    SilentPort silent;
    TestFolder folder;
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
    EnvironmentScope cache{"TAMBERLY_REGISTRY_CACHE", folder / "cache"};
    CAuditWindowRun* run = nullptr;
};

TEST_F(HangingComputerWindow, StopEndsTheAuditAtOnceAndLeavesTheComputerUntouched)
{
    StartTheAudit();
    EXPECT_EQ(Position(), "Audit started ... waiting for the computers to answer"); // not a silent wait
    const auto stopped = std::chrono::steady_clock::now();
    SystemMenuItem("S&top the Audit")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !run->Running(); }, kBound));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    EXPECT_EQ(Position(), "Audit stopped ... ");
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 10"), "");
    EXPECT_TRUE(NoNetLeft());
}

TEST_F(HangingComputerWindow, ExitDuringAnAuditEndsItsNetAtOnce)
{
    StartTheAudit();
    const auto exited = std::chrono::steady_clock::now();
    Click(ctl::Exit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(NoNetLeft());
    window.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - exited, std::chrono::seconds(5));
}

TEST_F(HangingComputerWindow, TestConnectionLeavesTheWindowUsableAndCancelEndsIt)
{
    SystemMenuItem("Test &Connection")->trigger();
    auto* note = window->findChild<CBusyNote*>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->TextOf(ctl::busy::Text), "Testing the connection to 127.0.0.1 ...");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ChildProcesses("net").empty(); }, kBound));
    Click(ctl::Next); // the window takes input meanwhile
    ::Click(*note, ctl::busy::Cancel);
    EXPECT_TRUE(NoNetLeft());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->findChild<CBusyNote*>(); }, kBound));
    EXPECT_TRUE(Messages().empty()) << "a cancelled test says nothing";
}

// The audit writes to the register and shows its progress on the status line: a sync waits for it.
TEST_F(HangingComputerWindow, NoSyncStartsBesideARunningAudit)
{
    StartTheAudit();
    SystemMenuItem("S&ync Sage")->trigger();
    EXPECT_FALSE(window->SyncRunning());
    EXPECT_EQ(Position(), CTamberlyDlg::kSyncWaitsForTheAudit);
    SystemMenuItem("S&top the Audit")->trigger();
    EXPECT_TRUE(NoNetLeft());
}

} // namespace
