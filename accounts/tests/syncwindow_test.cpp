// The synchronisation as the club's administrator starts it: a right click on the main window's
// background, "S&ync Sage"; the window's status label, progress bar and message boxes.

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

// The register's statement cases run in accounts_tests; this program only shares their fixture.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementOnServerTest);

namespace {

struct SeenBox {
    MessageRequest request;
    QString status;  // the status label while the box was up
    bool barVisible; // and whether the progress bar was
};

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

    QString Status() const { return window->ControlAs<QLabel>(ctl::PositionText)->text(); }
    bool BarVisible() const { return window->ControlAs<QProgressBar>(ctl::AuditProgress)->isVisible(); }

    QString previousFolder = QDir::currentPath();
    std::unique_ptr<CTamberlyDlg> window;
    std::vector<SeenBox> boxes;
    HandlerGuard<MessageHandler> answer{
        SetMessageHandler, [this](const MessageRequest& request) {
            boxes.push_back({request, window ? Status() : QString(), window && BarVisible()});
            return QMessageBox::Ok;
        }};
};

TEST_F(SyncFromTheWindow, ExchangesTheAssetsAndTheStatusLabelSaysWhatItDid)
{
    UseLedger(LedgerTable({LedgerRow("T-12", "15", "Kettle (office)", "G1", "", "FIT001")}));
    Open();
    ASSERT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->text(), "Kettle");
    ChooseSyncFromTheBackgroundMenu();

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
    ChooseSyncFromTheBackgroundMenu();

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
    ChooseSyncFromTheBackgroundMenu();

    ASSERT_EQ(boxes.size(), 1u); // one box for the whole synchronisation
    const SeenBox& box = boxes[0];
    EXPECT_TRUE(box.request.text.contains("The user name or password is not correct"));
    EXPECT_TRUE(box.request.text.contains("SagePassword"));
    EXPECT_FALSE(box.request.text.contains("AccountsData"));
    EXPECT_EQ(box.request.icon, MessageIcon::Warning);
    EXPECT_EQ(box.request.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.request.caption, "Items List");
    EXPECT_EQ(Status(), "Sync: nothing was exchanged: the accounts system refused the log-on");
}

TEST_F(SyncFromTheWindow, WithoutTheAccountsSystemNothingShows)
{
    const EngineRegistration unregistered(false);
    UseLedger(LedgerTable({LedgerRow("NEW-1", "250", "Bike", "G1", "E002", "FIT001")}));
    Open();
    const QString before = Status();
    ChooseSyncFromTheBackgroundMenu();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Status(), before);
    EXPECT_FALSE(BarVisible());
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
}

} // namespace
