// The software review (dialog 143) of GYM-PC01, asset 10 of the known rows, read live from the
// export the test writes; every save is checked in the database.

#include "auditrun.h"
#include "listview.h"
#include "liveaudit.h"
#include "processinstalledsoftware.h"
#include "sambaserver.h"
#include "testfiles.h"
#include "windowdriver.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <memory>

namespace {

using Review = CProcessInstalledSoftware;

// Open gives the window its asset, connection and computer before showing it; by default these are
// asset 10 and GYM-PC01.
class ReviewTest : public AuditWindowTest {
protected:
    Review& Open(int assetId = 10, const std::string& computer = "GYM-PC01")
    {
        review = std::make_unique<Review>();
        review->SetAssetId(assetId);
        review->SetConnectionText(fixture.reg.connectionText());
        review->SetComputerName(computer);
        review->show();
        return *review;
    }
    CListView& List() { return review->List(); }
    // A row's display attributes, such as its text colour and background.
    const ListRow& Row(int r) { return List().rows().row(r); }
    void Press(ctl::review::Control button) { Click(*review, button); }
    void RightClickList()
    {
        const QPoint inside = List().visualRect(List().model()->index(0, 0)).center();
        // Emits the list's menu signal directly at the first row, so the window's menu handler
        // runs without a real mouse event; tests call OnNextMenu before this.
        emit List().customContextMenuRequested(inside);
    }

    std::unique_ptr<Review> review;
};

// How a program found on the computer is shown, by what the register records for it.
struct ShownCase {
    const char* name;
    const char* fixture; // the statement that sets up asset 10's installation of Spotify
    // Expected text of column 1 of the single row.
    QString status;
    // Expected text of column 2.
    QString comment;
    QColor colour;
    // Also expected as the highlight, since a program with no record opens both checked and
    // highlighted.
    bool checked;
};

// Prints only the name, so gtest reports a failing case by its name.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownByState : public ReviewTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownByState, WithItsStateNoteAndColour)
{
    const ShownCase& c = GetParam();
    fixture.reg.exec(c.fixture);
    // Only Spotify is exported, so the list has exactly one row.
    fixture.Export("GYM-PC01", {"Spotify"});
    Open();
    ASSERT_EQ(List().ItemCount(), 1);
    EXPECT_EQ(List().ItemText(0, 0), "Spotify");
    EXPECT_EQ(List().ItemText(0, 1), c.status);
    EXPECT_EQ(List().ItemText(0, 2), c.comment);
    EXPECT_EQ(Row(0).textColour, c.colour);
    EXPECT_EQ(List().IsChecked(0), c.checked);
    EXPECT_EQ(List().IsSelected(0), c.checked) << "a new program opens highlighted";
    EXPECT_TRUE(messages.empty());
}

// A NULL state shows as Unapproved and a stored "New Install" note shows empty; only a program
// with no record shows "New Install", with an empty state, and opens checked.
INSTANTIATE_TEST_SUITE_P(
    States, ShownByState,
    ::testing::Values(ShownCase{"unapproved",
                                "UPDATE Installed_Software_XRef SET Approved = 'Unapproved', Description = 'why?'",
                                "Unapproved", "why?", QColor(255, 0, 0), false},
                      ShownCase{"approved", "UPDATE Installed_Software_XRef SET Approved = 'Approved'", "Approved",
                                "Group Audit", QColor(0, 200, 0), false},
                      ShownCase{"share_ware", "UPDATE Installed_Software_XRef SET Approved = 'Share Ware'",
                                "Share Ware", "Group Audit", QColor(0, 200, 200), false},
                      ShownCase{"free_ware", "UPDATE Installed_Software_XRef SET Approved = 'Free Ware'", "Free Ware",
                                "Group Audit", QColor(100, 100, 255), false},
                      ShownCase{"internal", "UPDATE Installed_Software_XRef SET Approved = 'Internal'", "Internal",
                                "Group Audit", QColor(0, 100, 100), false},
                      ShownCase{"audit", "UPDATE Installed_Software_XRef SET Approved = 'Audit'", "Audit",
                                "Group Audit", QColor(255, 100, 100), false},
                      ShownCase{"missing_state_and_new_install_note",
                                "UPDATE Installed_Software_XRef SET Approved = NULL, Description = 'New Install'",
                                "Unapproved", "", QColor(255, 0, 0), false},
                      ShownCase{"not_recorded", "DELETE FROM Installed_Software_XRef WHERE Master_Software_ID = 2", "",
                                "New Install", QColor(255, 0, 100), true}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST_F(ReviewTest, ListsWhatIsInstalledNowInTheComputersOrder)
{
    fixture.Export("GYM-PC01", {"Zoom", "Mozilla Firefox", "O'Brien's Scorer"});
    Open();
    EXPECT_EQ(Column(List(), 0), (std::vector<QString>{"Zoom", "Mozilla Firefox", "O'Brien's Scorer"}));
    // Firefox shows its recorded note; Zoom and O'Brien's Scorer have no record for asset 10 and
    // show "New Install".
    EXPECT_EQ(Column(List(), 2), (std::vector<QString>{"New Install", "Club licence", "New Install"}));
    // Both unrecorded programs, at rows 0 and 2, open highlighted.
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{0, 2}));
    // The text counts 3 exported programs, 2 of them with no record.
    EXPECT_EQ(review->TextOf(ctl::review::ComputerText), "GYM-PC01: 3 programs installed, 2 not recorded yet");
    // Spotify is recorded but gone: it is not listed, and saving leaves it alone.
    Press(ctl::review::Ok);
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Audit/Group Audit");
    // An unchecked change is not needed here: the new program opened checked and is saved as Audit
    // with its shown note, apostrophes intact.
    EXPECT_EQ(fixture.Installation(10, "O'Brien's Scorer"), "Audit/New Install");
    EXPECT_EQ(review->result(), QDialog::Accepted);
}

TEST_F(ReviewTest, AStateFromTheMenuGoesToTheHighlightedRowsAndOkSavesExactlyThose)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom", "Notepad++"});
    Open();
    // Highlights rows 0 to 2, which the chosen menu entry then acts on.
    Highlight(List(), {0, 1, 2});
    OnNextMenu("Software Status/Approved");
    RightClickList();
    EXPECT_EQ(menusOpened, 1);
    for (int r : {0, 1, 2}) {
        EXPECT_EQ(List().ItemText(r, 1), "Approved");
        EXPECT_TRUE(List().IsChecked(r));
        // A row changed by a menu state gets a dark background and pale yellow text.
        EXPECT_EQ(Row(r).background, QColor(20, 20, 20));
        EXPECT_EQ(Row(r).textColour, QColor(255, 255, 200));
    }
    List().SetChecked(3, false); // Notepad++ opened checked as new; the operator leaves it out
    Press(ctl::review::Ok);
    // Each row keeps its own note: Firefox "Club licence", Spotify "Group Audit", and Zoom, which
    // had no record, "New Install".
    EXPECT_EQ(fixture.Installation(10, "Mozilla Firefox"), "Approved/Club licence");
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Approved/Group Audit");
    EXPECT_EQ(fixture.Installation(10, "Zoom"), "Approved/New Install");
    // An empty result means Notepad++, left unchecked, has no installation row.
    EXPECT_EQ(fixture.Installation(10, "Notepad++"), "");
    // Asset 11 still lists only Firefox, so the save touched asset 10 alone.
    EXPECT_EQ(fixture.Titles(11), "Mozilla Firefox");
    EXPECT_TRUE(failures.empty());
}

TEST_F(ReviewTest, TheMenuOpensOnlyOverAHighlightedRow)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify"});
    Open();
    ASSERT_TRUE(List().SelectedRows().empty());
    OnNextMenu("Select All");
    RightClickList();
    EXPECT_EQ(menusOpened, 0);
    // The menu never opened, so Select All was not applied.
    EXPECT_FALSE(List().IsChecked(0));
}

TEST_F(ReviewTest, TheSelectionCommandsCheckAndUncheckRows)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom", "Notepad++"});
    Open();
    Highlight(List(), {1, 3});
    const auto checks = [&] {
        std::vector<bool> on;
        for (int r = 0; r < List().ItemCount(); ++r)
            on.push_back(List().IsChecked(r));
        return on;
    };
    // Each expectation builds on the step before; with rows 1 and 3 highlighted, the two
    // highlighted commands change only those.
    const std::pair<const char*, std::vector<bool>> steps[] = {
        {"Select All", {true, true, true, true}},
        {"Deselect Highlighted", {true, false, true, false}},
        {"Deselect All", {false, false, false, false}},
        {"Selected Highlighted", {false, true, false, true}},
    };
    for (const auto& [command, expected] : steps) {
        OnNextMenu(command);
        RightClickList();
        EXPECT_EQ(checks(), expected) << command;
    }
}

TEST_F(ReviewTest, TypingANoteWritesItIntoEveryHighlightedRowOnEachKeystroke)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
    Open();
    Highlight(List(), {0, 1});
    QLineEdit* note = review->ControlAs<QLineEdit>(ctl::review::Note);
    note->setFocus();
    QTest::keyClick(note, 'C');
    // The first key alone already writes "C" into both highlighted rows, while the unhighlighted
    // Zoom keeps "New Install".
    EXPECT_EQ(Column(List(), 2), (std::vector<QString>{"C", "C", "New Install"}));
    QTest::keyClicks(note, "lub's own");
    EXPECT_EQ(Column(List(), 2), (std::vector<QString>{"Club's own", "Club's own", "New Install"}));
    EXPECT_TRUE(List().IsChecked(0));
    // A typed note gives the row pink text, unlike the pale yellow of a state chosen from the
    // menu.
    EXPECT_EQ(Row(1).textColour, QColor(255, 200, 255));
    EXPECT_EQ(Row(1).background, QColor(20, 20, 20));
    Press(ctl::review::Ok);
    // Notes are saved under each row's existing state: Firefox stays Approved, and Spotify stays
    // Audit.
    EXPECT_EQ(fixture.Installation(10, "Mozilla Firefox"), "Approved/Club's own");
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Audit/Club's own");
    // Zoom, checked because it had no record, is saved with its shown note even though it was not
    // highlighted.
    EXPECT_EQ(fixture.Installation(10, "Zoom"), "Audit/New Install");
}

TEST_F(ReviewTest, SelectAllThenOkRewritesEveryListedInstallationAsShown)
{
    // Leaves Spotify with no state and a "New Install" note, which the review shows as Unapproved
    // with an empty note.
    fixture.reg.exec("UPDATE Installed_Software_XRef SET Approved = NULL, Description = 'New Install' "
                     "WHERE Asset_ID = 10 AND Master_Software_ID = 2");
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
    Open();
    Highlight(List(), {0});
    OnNextMenu("Select All");
    RightClickList();
    Press(ctl::review::Ok);
    EXPECT_EQ(review->result(), QDialog::Accepted);
    EXPECT_EQ(fixture.Installation(10, "Mozilla Firefox"), "Approved/Club licence");
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Unapproved/") << "the note shown empty is saved empty";
    EXPECT_EQ(fixture.Installation(10, "Zoom"), "Audit/New Install");
    // Every row is unchecked once its save succeeds.
    for (int r = 0; r < List().ItemCount(); ++r)
        EXPECT_FALSE(List().IsChecked(r));
}

// The database refuses Zoom's installation; the other rows are saved all the same.
TEST_F(ReviewTest, ARowTheDatabaseRefusesStaysCheckedAndTheWindowStaysOpen)
{
    // Zoom has no record for asset 10, so saving it is an insert, and this trigger aborts only
    // that insert.
    fixture.reg.exec("CREATE TRIGGER RefuseZoom BEFORE INSERT ON Installed_Software_XRef WHEN NEW.Master_Software_ID = "
                     "(SELECT Master_Software_ID FROM Master_Software WHERE Description = 'Zoom') "
                     "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
    Open();
    Highlight(List(), {0, 1, 2});
    OnNextMenu("Software Status/Internal");
    RightClickList();
    Press(ctl::review::Ok);
    EXPECT_TRUE(review->isVisible());
    EXPECT_NE(review->result(), QDialog::Accepted);
    // The database's refusal is reported once, with its own text.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("refused by the test"), std::string::npos) << failures[0];
    EXPECT_EQ(fixture.Installation(10, "Mozilla Firefox"), "Internal/Club licence");
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Internal/Group Audit");
    EXPECT_EQ(fixture.Installation(10, "Zoom"), "");
    // Saved rows are unchecked, while the refused row stays checked so it can be saved again.
    EXPECT_FALSE(List().IsChecked(0));
    EXPECT_FALSE(List().IsChecked(1));
    EXPECT_TRUE(List().IsChecked(2));
}

TEST_F(ReviewTest, CancelAfterChangesWritesNothing)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
    // Snapshots the whole database before the window opens, so the comparison covers any write at
    // all.
    const std::string before = Everything();
    Open();
    Highlight(List(), {0, 1, 2});
    OnNextMenu("Software Status/Internal");
    RightClickList();
    review->ControlAs<QLineEdit>(ctl::review::Note)->setFocus();
    QTest::keyClicks(review->ControlAs<QLineEdit>(ctl::review::Note), "gone");
    Press(ctl::review::Cancel);
    EXPECT_EQ(review->result(), QDialog::Rejected);
    EXPECT_EQ(Everything(), before);
}

TEST_F(ReviewTest, OkKeepsTheStateOfARowAnAuditRecordedWhileTheReviewWasOpen)
{
    fixture.Export("GYM-PC01", {"Zoom"});
    Open();
    ASSERT_EQ(List().ItemText(0, 1), "");
    ASSERT_TRUE(List().IsChecked(0));
    // An audit run against the same database while the review is open records Zoom for asset 10.
    CADO audit;
    ASSERT_EQ(audit.SetConnection(fixture.reg.connectionText()), 1);
    ASSERT_EQ(AuditAll(audit).audited, 1);
    ASSERT_EQ(fixture.Installation(10, "Zoom"), "Audit/Group Audit");

    Press(ctl::review::Ok);
    // OK writes Zoom's shown note but keeps the recorded Audit state, since the row never showed a
    // state.
    EXPECT_EQ(fixture.Installation(10, "Zoom"), "Audit/New Install") << "the state it never showed stays";
}

TEST_F(ReviewTest, AnUnreachableComputerGivesAnEmptyListAndNoMessage)
{
    // No export is written for GYM-PC01, so its programs cannot be read.
    Open(10, "GYM-PC01");
    EXPECT_EQ(List().ItemCount(), 0);
    EXPECT_EQ(review->TextOf(ctl::review::ComputerText),
              "The programs of GYM-PC01 cannot be read: its registry is not reachable.");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ReviewTest, WithoutAnAssetOkWritesNothingAndStaysOpen)
{
    fixture.Export("GYM-PC01", {"Zoom"});
    const std::string before = Everything();
    // With asset 0, OK writes nothing, leaves the row checked and keeps the window open.
    Open(0);
    Press(ctl::review::Ok);
    EXPECT_TRUE(review->isVisible());
    EXPECT_TRUE(List().IsChecked(0));
    EXPECT_EQ(Everything(), before);
}

} // namespace

namespace {

constexpr int kBound = 10'000; // ms: far below the computer's timeout of a minute

// A computer that takes the connection and never answers, read live.
class HangingReviewTest : public ReviewTest {
protected:
    void SetUp() override
    {
        // Port 0 would mean no listener is open, so the test stops here.
        ASSERT_NE(silent.Port(), 0);
        LiveAuditSettings settings;
        settings.enabled = true;
        settings.login = {"ANNA", "CLUB", "Corn'flower #7", silent.Port(), 60, "", ""};
        ASSERT_TRUE(WriteLiveAuditSettings(fixture.reg.connectionText(), settings));
    }

    SilentPort silent;
    TestFolder folder;
    // Keeps the key file and the registry cache inside this test's own folder.
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
    EnvironmentScope cache{"TAMBERLY_REGISTRY_CACHE", folder / "cache"};
};

TEST_F(HangingReviewTest, TheWindowStaysUsableWhileTheComputerIsReadAndCancelEndsTheRead)
{
    const auto opened = std::chrono::steady_clock::now();
    Open(10, "127.0.0.1");
    // Open has to return long before the read could finish, which shows the read does not block
    // the window.
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::seconds(10)) << "the window waited for net";
    EXPECT_EQ(review->TextOf(ctl::review::ComputerText), "Reading the programs of 127.0.0.1 ...");
    EXPECT_EQ(List().ItemCount(), 0);
    // Waits for a net child process to appear, which shows the read has started.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ChildProcesses("net").empty(); }, kBound));

    Press(ctl::review::Cancel);
    EXPECT_EQ(review->result(), QDialog::Rejected);
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses("net").empty(); }, kBound)) << "net goes with Cancel";
}

} // namespace
