// The search window driven as an administrator would: typing the domain, clicking its buttons,
// leaving a box unchecked; then what the register holds.

#include "captureddiagnostics.h"
#include "capturefailures.h"
#include "listview.h"
#include "netsearch.h"
#include "processnetfinddlg.h"
#include "sambaserver.h"
#include "statementcases.h"
#include "tempregister.h"
#include "testdomain.h"
#include "windowdriver.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh register with three assets and a test domain for name lookups. The note
// date is fixed, and the window is shown, so visibility checks mean something.
class NetFindWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.exec(kStatementFixture); // three assets; asset 10 carries GYM-PC01
        dialog.SetConnectionText(reg.connectionText());
        dialog.SetHostLookup(domain.LookUp());
        // Fixes the note date so the added notes read "2005/Dec/08".
        dialog.SetToday([] { return QDate(2005, 12, 8); });
        dialog.show();
    }

    void Click(ctl::netfind::Control id) { ::Click(dialog, id); }

    void Search(const std::string& domainName)
    {
        // Selecting first makes the typed name replace the previous one rather than append to it.
        auto* box = dialog.ControlAs<QLineEdit>(ctl::netfind::Domain);
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(domainName));
        Click(ctl::netfind::Search);
        // Waits up to ten seconds for the background search and its posted rows to finish.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.Searching(); }, 10'000));
    }

    // Unchecks a row as the user does: the row made current, then the space bar.
    void ToggleCheck(int row)
    {
        CListView& list = dialog.Computers();
        // The row is made current before the space bar press, since the key acts on the current
        // row.
        list.setCurrentIndex(list.rows().index(row, 0));
        QTest::keyClick(&list, Qt::Key_Space);
    }

    QString Cell(int row, int column) const { return dialog.Computers().ItemText(row, column); }
    std::string AssetCount() const { return reg.scalar("SELECT count(*) FROM Asset"); }

    TempRegister reg;
    TestDomain domain;
    CaptureFailures failures;
    CapturedDiagnostics diagnostics;
    CProcessNetFindDlg dialog;
};

TEST_F(NetFindWindow, ASearchListsEachComputerFoundCheckedUnderFiveColumns)
{
    // Type 0x100B carries the primary controller bit and prints as 4107. The backslashes stay in
    // the description but not in the net name.
    domain.AddComputer(BrowseComputer{"\\\\OFFICE", 500, 5, 1, 0x0000100B, "Secretary's desk"}, "192.168.1.20");
    // With no address this computer does not resolve, so it gets no row.
    domain.AddComputer("BAR-TILL", "switched off", "");
    domain.AddComputer("GYM-PC01", "Gym", "192.168.1.21");
    const CListView& list = dialog.Computers();
    // No columns exist until the first search.
    EXPECT_EQ(list.rows().columnCount(), 0);
    EXPECT_FALSE(dialog.Control(ctl::netfind::Progress)->isVisible());

    Search(domain.name());
    ASSERT_EQ(list.rows().columnCount(), 5);
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(Cell(0, netfind::NetName), "OFFICE");
    EXPECT_EQ(Cell(0, netfind::Description), "\\\\OFFICE (PDC) Secretary's desk");
    EXPECT_EQ(Cell(0, netfind::IPAddress), "192.168.1.20");
    EXPECT_EQ(Cell(0, netfind::Details), "5.1:4107 Windows NT (either Workstation or Server) \nPrimary domain "
                                         "controller \nAll LAN Manager servers \nAll LAN Manager workstations \n");
    EXPECT_EQ(Cell(0, netfind::Type), "");
    EXPECT_EQ(Cell(1, netfind::NetName), "GYM-PC01");
    EXPECT_TRUE(list.IsChecked(0));
    EXPECT_TRUE(list.IsChecked(1));
    EXPECT_TRUE(list.IsSelected(1)); // the row found last is highlighted
    auto* progress = dialog.ControlAs<QProgressBar>(ctl::netfind::Progress);
    EXPECT_FALSE(progress->isVisible()) << "the search has ended";
    // The bar's maximum of 3 counts all three entries, including the one that got no row.
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_EQ(progress->maximum(), 3);
    // The name, description and address columns have grown to show their texts whole.
    for (int c = netfind::NetName; c <= netfind::IPAddress; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_GT(list.columnWidth(c), list.fontMetrics().horizontalAdvance(Cell(r, c).remove('\n')))
                << "column " << c << " row " << r;
}

TEST_F(NetFindWindow, SearchingAgainShowsOnlyTheNewResultUnderOneSetOfColumns)
{
    domain.AddComputer("PC1", "one", "10.0.0.1");
    domain.AddComputer("PC2", "two", "10.0.0.2");
    Search(domain.name());
    ASSERT_EQ(dialog.Computers().ItemCount(), 2);
    // Empties the domain so that only PC3 is found by the next search.
    domain.WriteFile("");
    domain.AddComputer("PC3", "three", "10.0.0.3");
    Search(domain.name());
    EXPECT_EQ(dialog.Computers().rows().columnCount(), 5);
    ASSERT_EQ(dialog.Computers().ItemCount(), 1);
    EXPECT_EQ(Cell(0, netfind::NetName), "PC3");

    // The test domain reports error 6118 for an unknown domain. That goes to the diagnostic output
    // only, not to a message box.
    Search("NO-SUCH-DOMAIN"); // a failed search: the columns and no rows, and no message
    const CListView& list = dialog.Computers();
    ASSERT_EQ(list.rows().columnCount(), 5);
    const std::pair<const char*, int> columns[] = {
        {"Net Name", 130}, {"Description", 130}, {"IP Address", 90}, {"Details", 230}, {"Type", 230}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list.rows().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), columns[c].first);
        EXPECT_EQ(list.columnWidth(c), columns[c].second);
    }
    EXPECT_EQ(dialog.Computers().ItemCount(), 0);
    EXPECT_TRUE(failures.messages().empty());
    EXPECT_NE(diagnostics.text().find("A system error has occurred: 6118\n"), std::string::npos);
}

TEST_F(NetFindWindow, OkBeforeAnySearchAddsNothingAndCloses)
{
    // With no rows there is nothing to add, but OK still accepts and closes.
    Click(ctl::netfind::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(AssetCount(), "3");
}

TEST_F(NetFindWindow, OkAddsTheCheckedNewComputersWithTheirNoteAndLeavesKnownOnesAlone)
{
    domain.AddComputer("GYM-PC01", "Gym, moved", "10.0.0.1");
    // A UTF-8 name containing an apostrophe must be stored unchanged; the query doubles the
    // apostrophe to match it.
    domain.AddComputer("CAF\xC3\x89-O'NEIL", "O'Neil's [bar] #2 -- till", "10.0.0.2");
    domain.AddComputer("LEFT-OUT", "not ours", "10.0.0.3");
    domain.AddComputer("PC01", "Office", "10.0.0.4");
    Search(domain.name());
    ASSERT_EQ(dialog.Computers().ItemCount(), 4);
    // Unchecks LEFT-OUT, so only CAFÉ-O'NEIL and PC01 are added, which brings the count from 3 to
    // 5.
    ToggleCheck(2);
    ASSERT_FALSE(dialog.Computers().IsChecked(2));

    Click(ctl::netfind::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AssetCount(), "5");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Net_Name = 'LEFT-OUT'"), "0");
    // The known asset 10 keeps its old description and empty address.
    EXPECT_EQ(reg.scalar("SELECT Description || '|' || ifnull(IP_Address, '') FROM Asset WHERE Asset_ID = 10"),
              "Treadmill|");
    EXPECT_EQ(reg.scalar("SELECT Description || '|' || IP_Address || '|' || Notes FROM Asset WHERE Net_Name = "
                         "'CAF\xC3\x89-O''NEIL'"),
              "CAF\xC3\x89-O'NEIL O'Neil's [bar] #2 -- till|10.0.0.2|Added by Auto Populate "
              "2005/Dec/08'CAF\xC3\x89-O''NEIL'");
    EXPECT_EQ(reg.scalar("SELECT Notes FROM Asset WHERE Net_Name = 'PC01'"),
              "Added by Auto Populate 2005/Dec/08'PC01'");
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

TEST_F(NetFindWindow, CancelWritesNothing)
{
    domain.AddComputer("PC01", "Office", "10.0.0.4");
    Search(domain.name());
    // Cancel after a finished search still writes none of the listed rows.
    Click(ctl::netfind::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(AssetCount(), "3");
}

// The search runs beside the window: a row shows while the next computer is still being looked
// up, and the search button waits for the end.
TEST_F(NetFindWindow, RowsShowWhileTheSearchGoesOn)
{
    domain.AddComputer("PC1", "one", "10.0.0.1");
    domain.AddComputer("SLOW", "slow to answer", "10.0.0.2");
    std::promise<void> lookingUpSlow, answer;
    std::shared_future<void> answered = answer.get_future().share();
    const auto known = domain.LookUp();
    // Blocks the lookup of SLOW until the test releases it, signalling first, so PC1's row can be
    // seen while the search is still running.
    dialog.SetHostLookup([&, known, answered](const std::string& name, IPv4Address& address) {
        if (name == "SLOW") {
            lookingUpSlow.set_value();
            answered.wait();
        }
        return known(name, address);
    });
    QTest::keyClicks(dialog.ControlAs<QLineEdit>(ctl::netfind::Domain), QString::fromStdString(domain.name()));
    Click(ctl::netfind::Search);
    // Waits until the worker reaches SLOW, so PC1 has already been handled.
    lookingUpSlow.get_future().wait();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog.Computers().ItemCount() == 1; }, 10'000));
    EXPECT_TRUE(dialog.Searching());
    EXPECT_EQ(dialog.Computers().ItemCount(), 1);
    // The search button stays disabled until the running search ends.
    EXPECT_FALSE(dialog.ControlAs<QPushButton>(ctl::netfind::Search)->isEnabled());

    // Releases SLOW so the search can end with both rows.
    answer.set_value();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.Searching(); }, 10'000));
    EXPECT_FALSE(dialog.Searching());
    EXPECT_EQ(dialog.Computers().ItemCount(), 2);
    EXPECT_TRUE(dialog.ControlAs<QPushButton>(ctl::netfind::Search)->isEnabled());
}

// ----- Live searches of the register's address ranges ------------------------------------------

// Two computers that answer and one that refuses the query, between loopback addresses where
// nothing listens: 127.0.0.40 to 127.0.0.44.
class LiveNetFindWindow : public NetFindWindow {
public:
    // Three hosts at .41 to .43; .42 refuses the query, and GYM-PC01 matches an asset already in
    // the register.
    static void SetUpTestSuite()
    {
        network =
            std::make_unique<PrivateSambaNetwork>(std::vector<SambaHost>{{"127.0.0.41", "STUDIO-PC", "Dance studio"},
                                                                         {"127.0.0.42", "REFUSER", "", false},
                                                                         {"127.0.0.43", "GYM-PC01", "Gym"}});
    }
    static void TearDownTestSuite() { network.reset(); }

protected:
    // Searches the five addresses .40 to .44 with a 300 ms timeout, and gives the refusing host a
    // fixed reverse name.
    void SetUp() override
    {
        NetFindWindow::SetUp();
        ASSERT_EQ(network->Error(), "") << "a private Samba server did not start";
        Set(kNetScanRangesSetting, "127.0.0.40-127.0.0.44");
        Set(kNetScanPortSetting, std::to_string(network->Port()));
        Set(kNetScanTimeoutSetting, "300");
        dialog.SetReverseLookup([](const IPv4Address&, std::string& name) {
            name = "refuser.club.test";
            return true;
        });
    }

    void Set(const std::string& name, const std::string& value)
    {
        SetRegisterSetting(reg.connectionText(), name, value);
    }

    QString SourceLine() const { return dialog.ControlAs<QLabel>(ctl::netfind::Source)->text(); }

    static inline std::unique_ptr<PrivateSambaNetwork> network;
};

TEST_F(LiveNetFindWindow, TheRangesAreSearchedAndTheNewComputersAdded)
{
    // A browse-list computer that must not show, since the ranges take its place.
    domain.AddComputer("BROWSE-ONLY", "in the browse list", "127.0.9.9");
    Search(domain.name());
    EXPECT_EQ(SourceLine(), "Computers found live in 127.0.0.40-127.0.0.44");
    ASSERT_EQ(dialog.Computers().ItemCount(), 3);
    EXPECT_EQ(Cell(0, netfind::NetName), "STUDIO-PC");
    EXPECT_EQ(Cell(0, netfind::Description), "STUDIO-PC Dance studio");
    EXPECT_EQ(Cell(0, netfind::IPAddress), "127.0.0.41");
    EXPECT_EQ(Cell(1, netfind::NetName), "refuser.club.test");
    EXPECT_EQ(Cell(1, netfind::IPAddress), "127.0.0.42");
    EXPECT_EQ(Cell(2, netfind::NetName), "GYM-PC01");
    // The bar's maximum counts the five addresses tried, not the three rows.
    EXPECT_EQ(dialog.ControlAs<QProgressBar>(ctl::netfind::Progress)->maximum(), 5) << "over the addresses";

    Click(ctl::netfind::Ok);
    // Three rows with GYM-PC01 already known add two assets, making five.
    EXPECT_EQ(AssetCount(), "5") << "GYM-PC01 is known already";
    EXPECT_EQ(reg.scalar("SELECT Description || '|' || IP_Address FROM Asset WHERE Net_Name = 'STUDIO-PC'"),
              "STUDIO-PC Dance studio|127.0.0.41");
    EXPECT_EQ(reg.scalar("SELECT IP_Address FROM Asset WHERE Net_Name = 'refuser.club.test'"), "127.0.0.42");
}

TEST_F(LiveNetFindWindow, ARangeTooLargeIsRefusedInWords)
{
    // A /8 is far above the 4096-address limit, so the source line carries the refusal instead of
    // the ranges.
    Set(kNetScanRangesSetting, "127.0.0.0/8");
    Search(domain.name());
    EXPECT_EQ(dialog.Computers().ItemCount(), 0);
    EXPECT_TRUE(SourceLine().contains("more than 4096 addresses")) << SourceLine().toStdString();
}

// Cancel during a scan: the computer took the connection and never answers the query.
TEST_F(LiveNetFindWindow, CancelStopsAScanAtOnce)
{
    // This port accepts the connection and never answers, so rpcclient would wait for the whole
    // query timeout.
    SilentPort silent;
    Set(kNetScanRangesSetting, "127.0.0.1");
    Set(kNetScanPortSetting, std::to_string(silent.Port()));
    // A 600-second timeout, which is the ten minutes the failure message refers to.
    Set("LiveAuditTimeout", "600");
    QTest::keyClicks(dialog.ControlAs<QLineEdit>(ctl::netfind::Domain), "CLUB");
    Click(ctl::netfind::Search);
    // Waits up to 30 seconds until the search has started an rpcclient child process.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ChildProcesses("rpcclient").empty(); }, 30'000));
    Click(ctl::netfind::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel must end the rpcclient process within five seconds rather than leave it to time out.
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses("rpcclient").empty(); }, 5'000))
        << "the query would go on for ten minutes";
    EXPECT_EQ(AssetCount(), "3");
}

} // namespace

// The known rows come with the statement cases, which this program does not run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StatementOnServerTest);
