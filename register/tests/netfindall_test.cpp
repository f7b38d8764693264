// "Ne&t Find All" from the main window's background menu: the search window, the domain's user
// accounts read after OK, and the set loaded again so that new computers can be reached.

#include "captureddiagnostics.h"
#include "demonetwork.h"
#include "expectmodal.h"
#include "handlerguard.h"
#include "menurunner.h"
#include "modalrunner.h"
#include "processnetfinddlg.h"
#include "registerfixture.h"
#include "statementcases.h"
#include "testdomain.h"
#include "windowdriver.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class NetFindFromTheMenu : public RegisterWindowTest {
protected:
    // Chooses "Ne&t Find All" from the background menu; `answer` acts in the search window.
    void RunNetFind(const std::function<void(CProcessNetFindDlg&)>& answer)
    {
        QAction* action = FindMenuAction(*window->SystemMenu(), "Ne&t Find All");
        ASSERT_TRUE(action);
        const ExpectModal<CProcessNetFindDlg> searchWindow([&](CProcessNetFindDlg& search) {
            EXPECT_EQ(search.windowTitle(), "Dialog");
            EXPECT_TRUE(search.TextOf(ctl::netfind::Domain).isEmpty());
            answer(search);
            return search.result();
        });
        action->trigger();
        EXPECT_EQ(searchWindow.Opened(), 1);
    }

    static void SearchAndAdd(CProcessNetFindDlg& search, const std::string& domainName)
    {
        QTest::keyClicks(search.ControlAs<QLineEdit>(ctl::netfind::Domain), QString::fromStdString(domainName));
        ::Click(search, ctl::netfind::Search);
        ASSERT_TRUE(QTest::qWaitFor([&search] { return !search.Searching(); }, 10'000));
        ::Click(search, ctl::netfind::Ok);
    }

    CapturedDiagnostics diagnostics;
};

class NetFindAll : public NetFindFromTheMenu {
protected:
    // Opens the window on the known rows (three assets) with the domain RIVERSIDE.
    void OpenOnKnownRows()
    {
        reg.exec(kStatementFixture);
        domain.AddComputer("OFFICE", "Secretary", "10.0.0.2");
        domain.AddComputer("AAA-PC", "First by description", "10.0.0.3");
        domain.AddUser({"jmorgan", "Jenny Morgan", 0x201, 1103, ""});
        Open();
    }

    TestDomain domain{"RIVERSIDE"};
};

TEST_F(NetFindAll, AddsTheNewComputersAndShowsTheFirstAssetOfTheSetLoadedAgain)
{
    OpenOnKnownRows();
    Click(ctl::Next); // away from position 1
    RunNetFind([&](CProcessNetFindDlg& search) {
        search.SetHostLookup(domain.LookUp());
        SearchAndAdd(search, domain.name());
    });
    EXPECT_TRUE(Messages().empty()) << Messages().front().toStdString();
    EXPECT_EQ(Position(), "Current Record is 1 of 5");
    EXPECT_EQ(Text(ctl::Description), "AAA-PC First by description");
    EXPECT_EQ(Text(ctl::NetNameLabel), "AAA-PC");
}

TEST_F(NetFindAll, AFailedUserQuerySaysWhichListAndThatTheComputersWereAddedAndTheSetIsLoadedAgain)
{
    OpenOnKnownRows();
    reg.exec("INSERT INTO Settings (Setting, Value) VALUES ('NetDomain', 'ELSEWHERE')");
    reg.exec("INSERT INTO Asset (Description, Net_Name) VALUES ('Added meanwhile', 'X')");
    RunNetFind([](CProcessNetFindDlg& search) { ::Click(search, ctl::netfind::Ok); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The computers found were added. The user list of the domain ELSEWHERE could not be "
                                "read: The network path was not found.");
    EXPECT_EQ(messages[0].caption, "Net Find All");
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Position(), "Current Record is 1 of 4");
}

TEST_F(NetFindAll, CancelReadsNoUserAccounts)
{
    OpenOnKnownRows();
    reg.exec("INSERT INTO Settings (Setting, Value) VALUES ('NetDomain', 'ELSEWHERE')");
    RunNetFind([](CProcessNetFindDlg& search) { ::Click(search, ctl::netfind::Cancel); });
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Position(), "Current Record is 1 of 3");
}

// QMenu::exec carries out the choice itself; the window once carried it out a second time, so
// that the search window opened again after OK. The real menu is answered with the keys a user
// presses, queued before it opens.
TEST_F(NetFindAll, ARightClickOnTheBackgroundRunsTheChosenCommandOnce)
{
    OpenOnKnownRows();
    const QPoint background(window->width() / 2, window->height() - 6);
    QWidget* under = window->childAt(background);
    ASSERT_TRUE(!under || qobject_cast<QLabel*>(under)) << under->objectName().toStdString();
    const ExpectModal<CProcessNetFindDlg> searchWindow([](CProcessNetFindDlg&) { return QDialog::Rejected; });
    QMenu* menu = window->SystemMenu();
    QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, "t")); // Ne&t
    QContextMenuEvent click(QContextMenuEvent::Mouse, background, window->mapToGlobal(background));
    QCoreApplication::sendEvent(window.get(), &click);
    EXPECT_EQ(searchWindow.Opened(), 1);
}

TEST_F(NetFindAll, AnAssetBeingAddedKeepsItsTyping)
{
    OpenOnKnownRows();
    Click(ctl::New); // New
    Type(ctl::Description, "Rowing machine");
    RunNetFind([](CProcessNetFindDlg& search) { ::Click(search, ctl::netfind::Cancel); });
    EXPECT_TRUE(window->NewMode());
    EXPECT_EQ(Text(ctl::Description), "Rowing machine");
}

class NetFindOnTheDemo : public NetFindFromTheMenu {
protected:
    TestFolder dataHome;
    EnvironmentScope noRoot{"TAMBERLY_NETWORK_ROOT", ""};
    EnvironmentScope xdg{"XDG_DATA_HOME", dataHome.path()};
};

// A newcomer's first search: the demo's browse list lies beside the register and its names are
// looked up for real.
TEST_F(NetFindOnTheDemo, FindsTheDemoDomainBesideTheRegisterWithoutASetting)
{
    UseDemoRegister(20);
    std::string path, error;
    ASSERT_TRUE(WriteDemoBrowseList(reg.path(), path, error)) << error;
    Open();
    const int before = window->RecordCount();
    RunNetFind([](CProcessNetFindDlg& search) {
        QTest::keyClicks(search.ControlAs<QLineEdit>(ctl::netfind::Domain), "RIVERSIDE");
        ::Click(search, ctl::netfind::Search);
        ASSERT_TRUE(QTest::qWaitFor([&search] { return !search.Searching(); }, 10'000));
        const auto found = search.ListedComputers(false);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].netName, "localhost");
        EXPECT_EQ(found[0].ipAddress, "127.0.0.1");
        for (const auto& computer : found)
            EXPECT_EQ(computer.netName.find(".invalid"), std::string::npos);
        ::Click(search, ctl::netfind::Ok);
    });
    EXPECT_TRUE(Messages().empty()) << Messages().front().toStdString();
    EXPECT_GT(window->RecordCount(), before);
    EXPECT_EQ(reg.scalar("SELECT IP_Address || '|' || Asset_Status_ID FROM Asset WHERE Net_Name = 'localhost'"),
              "127.0.0.1|3");
}

} // namespace
