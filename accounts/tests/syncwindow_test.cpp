// The synchronisation as the club's administrator starts it: a right click on the main window's
// background, "S&ync Sage"; the window's status label, progress bar and message boxes.

#include "cado.h"
#include "failuremessages.h"
#include "handlerguard.h"
#include "linkfixture.h"
#include "menurunner.h"
#include "messagebox.h"
#include "settingsstore.h"
#include "tamberlydlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>

// The register's statement cases run in accounts_tests; this program only shares their fixture.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementOnServerTest);

namespace {

struct SeenBox {
    MessageRequest request;
    QString status;    // the status label while the box was up
    bool barVisible;   // and whether the progress bar was
    bool windowThread; // whether the box came up on the window's thread
};

// "The assets cannot be changed until the sync ends.": what the status line adds while it runs.
const QString kHeld = " The assets cannot be changed until the sync ends.";

class SyncFromTheWindow : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        QDir::setCurrent(QString::fromStdString(reg.folder()));
        SetProgramTitle("Items List");
        ShowFailuresInMessageBoxes();
    }
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(previousFolder);
    }

    void Open()
    {
        window = std::make_unique<CTamberlyDlg>();
        window->show();
    }

    // A right click on the background, choosing "S&ync Sage" from the menu that opens.
    void ChooseSyncFromTheBackgroundMenu()
    {
        const QPoint background(4, window->height() - 4);
        ASSERT_EQ(window->childAt(background), nullptr);
        bool offered = false;
        const HandlerGuard choose(SetMenuHandler, [&](QMenu& menu, const QPoint&) {
            QAction* sync = FindMenuAction(menu, "S&ync Sage");
            offered = sync != nullptr;
            return sync;
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, background, window->mapToGlobal(background));
        QApplication::sendEvent(window.get(), &click);
        EXPECT_TRUE(offered);
    }

    // The sync runs off the window's thread: the window's event loop runs until it has ended.
    void WaitForTheSync()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SyncRunning(); }, 20000));
    }

    // Another program writing to the register, until `holder` rolls back. The company is chosen
    // beforehand, so that the sync's first write is its transaction.
    void HoldTheRegister(CADO& holder)
    {
        SettingsStore settings;
        ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
        ASSERT_EQ(settings.SetSetting("SageCompany", company), 1);
        ASSERT_EQ(holder.SetConnection(reg.connectionText()), 1);
        ASSERT_EQ(holder.BeginTransaction(), 1);
        ASSERT_EQ(holder.ExecuteSQL("UPDATE Settings SET Value = Value"), 1);
    }

    void SyncAndWait()
    {
        ChooseSyncFromTheBackgroundMenu();
        WaitForTheSync();
    }

    QString Status() const { return window->ControlAs<QLabel>(ctl::PositionText)->text(); }
    bool BarVisible() const { return window->ControlAs<QProgressBar>(ctl::AuditProgress)->isVisible(); }

    QString previousFolder = QDir::currentPath();
    std::unique_ptr<CTamberlyDlg> window;
    std::vector<SeenBox> boxes;
    HandlerGuard<MessageHandler> answer{SetMessageHandler, [this](const MessageRequest& request) {
                                            boxes.push_back({request, window ? Status() : QString(),
                                                             window && BarVisible(),
                                                             QThread::currentThread() == qApp->thread()});
                                            return QMessageBox::Ok;
                                        }};
};

TEST_F(SyncFromTheWindow, ExchangesTheAssetsAndTheStatusLabelSaysWhatItDid)
{
    UseLedger(LedgerTable({LedgerRow("T-12", "15", "Kettle (office)", "G1", "", "FIT001")}));
    Open();
    ASSERT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->text(), "Kettle");
    SyncAndWait();

    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].request.text.toStdString());
    EXPECT_EQ(Status(), "Sync: 1 read, 2 sent, 0 failed");
    EXPECT_FALSE(BarVisible());
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->text(), "Kettle (office)"); // shown again as imported
    EXPECT_EQ(LedgerRows("T-10").size(), 1u);
    EXPECT_EQ(LedgerRows("T-11").size(), 1u);
}

TEST_F(SyncFromTheWindow, TheStatusSaysWhichRecordWasLeftAloneAndWhy)
{
    UseLedger(LedgerTable({LedgerRow("BAD-1", "lots")}));
    Open();
    SyncAndWait();

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Status(), "Sync: 1 read, 2 sent, 1 failed, 1 left alone (Left alone on both sides: BAD-1: its "
                        "COST_PRICE \"lots\" is not an amount)");
    EXPECT_FALSE(BarVisible());
}

TEST_F(SyncFromTheWindow, AnErrorOfTheAccountsSystemIsAWarningBox)
{
    SettingsStore settings;
    ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
    ASSERT_EQ(settings.SetSetting("SagePassword", "guessed"), 1);
    Open();
    SyncAndWait();

    ASSERT_EQ(boxes.size(), 1u); // one box for the whole synchronisation
    const SeenBox& box = boxes[0];
    EXPECT_TRUE(box.request.text.contains("The user name or password is not correct"));
    EXPECT_TRUE(box.request.text.contains("SagePassword"));
    EXPECT_FALSE(box.request.text.contains("AccountsData"));
    EXPECT_EQ(box.request.icon, MessageIcon::Warning);
    EXPECT_EQ(box.request.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.request.caption, "Items List");
    EXPECT_TRUE(box.windowThread);
    EXPECT_EQ(Status(), "Sync: nothing was exchanged: the accounts system refused the log-on");
}

TEST_F(SyncFromTheWindow, WithoutTheAccountsSystemNothingShows)
{
    const EngineRegistration unregistered(false);
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001")}));
    Open();
    const QString before = Status();
    SyncAndWait();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Status(), before);
    EXPECT_FALSE(BarVisible());
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
}

// The sync waits on the register, which another program holds: meanwhile the window's event loop
// runs (no nested loop inside the sync), the progress reaches the status line, a second sync and
// changes to the assets wait, and the result is that of a sync that never waited.
TEST_F(SyncFromTheWindow, TheWindowStaysLiveWhileTheSyncRunsAndItsResultIsTheSame)
{
    UseLedger(LedgerTable({LedgerRow("T-12", "15", "Kettle (office)", "G1", "", "FIT001")}));
    Open();
    CADO holder;
    HoldTheRegister(holder);

    bool posted = false;
    QTimer::singleShot(0, window.get(), [&] { posted = true; });
    ChooseSyncFromTheBackgroundMenu();
    EXPECT_FALSE(posted); // the sync did not turn the window's event loop from inside
    ASSERT_TRUE(window->SyncRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return posted; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Status() == "Reading T-12 ..." + kHeld; }, 4000))
        << Status().toStdString();
    EXPECT_TRUE(BarVisible());
    EXPECT_FALSE(window->Control(ctl::Description)->isEnabled());
    EXPECT_FALSE(window->Control(ctl::New)->isEnabled());
    EXPECT_TRUE(window->Control(ctl::Exit)->isEnabled());
    EXPECT_FALSE(FindMenuAction(*window->SystemMenu(), "S&ync Sage")->isEnabled());
    window->SyncAccounts(); // a second sync is not started beside the first
    holder.RollbackTransaction();
    WaitForTheSync();

    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].request.text.toStdString());
    EXPECT_EQ(Status(), "Sync: 1 read, 2 sent, 0 failed");
    EXPECT_FALSE(BarVisible());
    EXPECT_TRUE(window->Control(ctl::Description)->isEnabled());
    EXPECT_TRUE(FindMenuAction(*window->SystemMenu(), "S&ync Sage")->isEnabled());
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->text(), "Kettle (office)");
    EXPECT_EQ(LedgerRows("T-12").size(), 1u);
    EXPECT_EQ(LedgerRows("T-10").size(), 1u);
}

// The register's failure, met by the sync on its own thread, is a box on the window's thread.
TEST_F(SyncFromTheWindow, AFailureOfTheRegisterIsABoxOnTheWindowsThread)
{
    UseLedger(LedgerTable({LedgerRow("T-12", "15", "Kettle (office)", "G1", "", "FIT001")}));
    Open();
    CADO holder;
    HoldTheRegister(holder);
    CADO::SetBusyTimeout(0);
    SyncAndWait();
    CADO::SetBusyTimeout(5000);
    holder.RollbackTransaction();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].windowThread);
    EXPECT_EQ(boxes[0].request.text, PlainFailureText("database is locked"));
    EXPECT_EQ(Status(), "Sync: nothing was exchanged: the register could not be written");
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->text(), "Kettle");
    EXPECT_EQ(LedgerRows("T-10").size(), 0u);
}

} // namespace
