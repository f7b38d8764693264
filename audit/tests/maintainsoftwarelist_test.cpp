// The software licence list over the known rows (see auditfixture.h) and two more titles, driven
// by clicks and keys; saved counts are checked in the database.

#include "cdialog.h"
#include "licences.h"
#include "listview.h"
#include "maintainsoftwarelist.h"
#include "modalrunner.h"
#include "windowdriver.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Zoom has no installation; Sage 50 three ("Approved", "Unapproved", "Audit") for one licence.
const char* const kMoreTitles = R"sql(
UPDATE Master_Software SET Number_Licences = 0 WHERE Master_Software_ID = 2;
INSERT INTO Master_Software VALUES (3, 'Zoom', 2), (4, 'Sage 50', 1);
INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) VALUES
    (12, 4, 'Approved', ''), (13, 4, 'Unapproved', ''), (10, 4, 'Audit', 'Group Audit');
)sql";

// The rows as the list shows them: last title first.
enum Row { kZoom, kSpotify, kSage, kFirefox };

// Every test starts from the known rows with kMoreTitles already applied, so each expected count
// below is traced from both; Open must run before any helper that reaches list.
class SoftwareList : public AuditWindowTest {
protected:
    // Runs before any test body, so Zoom (id 3) and Sage 50 (id 4) exist and Spotify (id 2) has no
    // licences when Open reads the list.
    SoftwareList() { fixture.reg.exec(kMoreTitles); }

    CMaintainSoftwareList& Open()
    {
        // Each call builds a new window, releasing any earlier one, so the list reads the database
        // as it stands at that moment.
        list = std::make_unique<CMaintainSoftwareList>();
        list->Configure(SoftwareListConfig(), fixture.reg.connectionText());
        list->show();
        // Focus only moves between widgets of the active window, so without this a click on
        // another row would not end the edit and commit its count.
        QApplication::setActiveWindow(list.get()); // the edit box ends on losing the focus
        return *list;
    }
    CListView& View() { return list->List(); }
    QLineEdit& Edit() { return *list->ControlAs<QLineEdit>(ctl::list::CellEdit); }
    void ClickRow(int row)
    {
        // Clicks column 0 of the row: a click anywhere on a row opens the edit over its licence
        // count, as the tests after this one show.
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                          View().visualRect(View().model()->index(row, 0)).center());
    }
    // Clicks the row and types the count into the edit box that comes up.
    void EditCount(int row, const QString& count)
    {
        ClickRow(row);
        // A failed ASSERT in a helper returns from the helper only, so no keys are typed when no
        // edit box came up.
        ASSERT_TRUE(Edit().isVisible());
        // The box opens with its text fully selected, so the typed count replaces the old one
        // instead of being appended.
        QTest::keyClicks(&Edit(), count);
    }
    void Press(ctl::list::Control button) { Click(*list, button); }
    std::string Licences(int titleId) const
    {
        // The result is the count as text, so tests compare strings such as "5"; the id goes into
        // the statement unquoted.
        return fixture.reg.scalar("SELECT Number_Licences FROM Master_Software WHERE Master_Software_ID = " +
                                  std::to_string(titleId));
    }

    // Owns the window under test; replaced by each Open.
    std::unique_ptr<CMaintainSoftwareList> list;
};

TEST_F(SoftwareList, ShowsEachTitleWithItsInstallationsUnapprovedAndLicences)
{
    Open();
    EXPECT_EQ(list->windowTitle(), "Select item to change, then type its number of licences.");
    EXPECT_EQ(Column(View(), kLicenceTitle), (std::vector<QString>{"Zoom", "Spotify", "Sage 50", "Mozilla Firefox"}));
    // Sage 50 gets its three installation rows from kMoreTitles and Zoom gets none, giving 3 and
    // 0.
    EXPECT_EQ(Column(View(), kLicenceInstallations), (std::vector<QString>{"0", "1", "3", "2"}));
    // Sage 50's two unapproved are its Unapproved and Audit rows; its Approved row is not counted.
    EXPECT_EQ(Column(View(), kLicenceUnapproved), (std::vector<QString>{"0", "1", "2", "1"}));
    // Spotify shows 0 from the constructor's UPDATE; the other counts are the stored ones.
    EXPECT_EQ(Column(View(), kLicenceCount), (std::vector<QString>{"2", "0", "1", "5"}));
    EXPECT_EQ(View().rows().headerData(kLicenceCount, Qt::Horizontal, Qt::DisplayRole).toString(), "Licences");
    // Each row carries its title id as item data, here 4 for Sage 50.
    EXPECT_EQ(View().ItemData(kSage), 4);
    EXPECT_TRUE(View().rows().checkBoxes());
    // Widths are checked as bounds rather than exact values: at least 300 for the title column,
    // and from 90 up to below 150 for column 3.
    EXPECT_GE(View().columnWidth(0), 300);
    EXPECT_GE(View().columnWidth(3), 90);
    EXPECT_LT(View().columnWidth(3), 150);
    EXPECT_FALSE(list->Control(ctl::list::Print)->isVisible()) << "Print does nothing here";
}

TEST_F(SoftwareList, TitlesInstalledMoreOftenThanLicensedAreRed)
{
    Open();
    const QColor red(200, 0, 0);
    // Red marks installations above licences: Spotify 1 over 0 and Sage 50 3 over 1, while Zoom
    // has 0 of 2 and Firefox 2 of 5.
    EXPECT_EQ(View().rows().row(kSpotify).textColour, red);
    EXPECT_EQ(View().rows().row(kSage).textColour, red);
    EXPECT_FALSE(View().rows().row(kZoom).textColour);
    EXPECT_FALSE(View().rows().row(kFirefox).textColour);
    EditCount(kSage, "3");
    // Clicking another row ends the Sage 50 edit and commits 3, and 3 installations against 3
    // licences is no longer over.
    ClickRow(kZoom);
    EXPECT_FALSE(View().rows().row(kSage).textColour) << "three licences cover three installations";
}

TEST_F(SoftwareList, CountsEditedInPlaceAreSavedByOkWhichCloses)
{
    Open();
    ClickRow(kSpotify);
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().text(), "0");
    EXPECT_EQ(Edit().selectedText(), "0");
    // The cell rectangle is in viewport coordinates, so it is mapped into the window before it is
    // compared with the edit box's position.
    const QRect cell = View().visualRect(View().model()->index(kSpotify, kLicenceCount));
    EXPECT_EQ(Edit().geometry().topLeft(), View().viewport()->mapTo(list.get(), cell.topLeft()));
    QTest::keyClicks(&Edit(), "4");
    ClickRow(kFirefox); // the edit loses the focus: Spotify takes the count
    EXPECT_EQ(View().ItemText(kSpotify, kLicenceCount), "4");
    // A committed count that differs from the stored one checks the row, which marks it for
    // saving.
    EXPECT_TRUE(View().IsChecked(kSpotify));
    // The same click that committed Spotify's count opened the edit on Firefox with its stored 5.
    EXPECT_EQ(Edit().text(), "5");
    QTest::keyClicks(&Edit(), "12");
    QTest::keyClick(&Edit(), Qt::Key_Return); // ends the edit, does not press OK
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(View().ItemText(kFirefox, kLicenceCount), "12");
    // Return changed only the cell; Firefox (id 1) still holds 5 until OK.
    EXPECT_EQ(Licences(1), "5");

    // OK writes the checked rows only: Spotify (id 2) gets 4 and Firefox (id 1) gets 12, while
    // Zoom (id 3) keeps its 2.
    Press(ctl::list::Ok);
    EXPECT_EQ(Licences(2), "4");
    EXPECT_EQ(Licences(1), "12");
    EXPECT_EQ(Licences(3), "2");
    // Rows are unchecked once their counts are saved.
    EXPECT_FALSE(View().IsChecked(kSpotify));
    EXPECT_FALSE(View().IsChecked(kFirefox));
    EXPECT_EQ(list->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoftwareList, ACountEditedToTheSameTextLeavesTheRowUncheckedAndOkOpen)
{
    Open();
    // Typing "2" over Zoom's stored 2 changes nothing, so the row is not checked and OK finds
    // nothing to save.
    EditCount(kZoom, "2");
    ClickRow(kSage);
    EXPECT_FALSE(View().IsChecked(kZoom));
    Press(ctl::list::Ok);
    EXPECT_TRUE(list->isVisible());
    EXPECT_NE(list->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoftwareList, OkWithNothingEditedStaysOpenAndCancelCloses)
{
    Open();
    // With no row checked, OK neither saves nor closes; only Cancel closes, with Rejected.
    Press(ctl::list::Ok);
    EXPECT_TRUE(list->isVisible());
    Press(ctl::list::Cancel);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->result(), QDialog::Rejected);
}

TEST_F(SoftwareList, ACountThatIsNotAWholeNumberIsNamedAndNotWritten)
{
    Open();
    EditCount(kZoom, "lots");
    ClickRow(kSage);
    Press(ctl::list::Ok);
    // The one message names the title and the refused text in quotes.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].indexOf("Zoom: \"lots\""), -1) << Messages()[0].toStdString();
    EXPECT_EQ(Licences(3), "2");
    EXPECT_TRUE(list->isVisible()) << "nothing was saved";

    // A negative count is refused as well.
    EditCount(kSpotify, "-1");
    ClickRow(kFirefox);
    // The click on Firefox committed Spotify's -1 and opened Firefox with its stored 5.
    EXPECT_EQ(Edit().text(), "5");
    QTest::keyClicks(&Edit(), "6");
    // Firefox's edit is still open here, and its 6 is still saved, so OK also takes the text of
    // the edit in progress.
    Press(ctl::list::Ok);
    // The second OK adds one message to the running list, bringing it to two.
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Licences(2), "0");
    EXPECT_EQ(Licences(1), "6");
    // Firefox saved, Spotify refused: the list stays open with the refused count to put right.
    EXPECT_TRUE(list->isVisible());
    // One refused row keeps the window from accepting, even though another row was saved.
    EXPECT_NE(list->result(), QDialog::Accepted);
    EXPECT_EQ(View().ItemText(kSpotify, kLicenceCount), "-1");
    EXPECT_TRUE(View().IsChecked(kSpotify));
    EXPECT_FALSE(View().IsChecked(kFirefox));

    // Zoom's refused text stays in the cell from the first OK, ready to put right.
    EXPECT_EQ(View().ItemText(kZoom, kLicenceCount), "lots");
    EditCount(kSpotify, "3");
    EditCount(kZoom, "7");
    ClickRow(kSage);
    // Both corrected counts are saved with no new message, and this time the window accepts.
    Press(ctl::list::Ok);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Licences(2), "3");
    EXPECT_EQ(Licences(3), "7");
    EXPECT_EQ(list->result(), QDialog::Accepted);
}

TEST_F(SoftwareList, KeysMoveBetweenRowsAndStartOrCancelAnEdit)
{
    Open();
    ClickRow(kSpotify);
    // Escape closes the edit box opened by the click, leaving Spotify selected.
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Edit().isVisible());
    EXPECT_TRUE(list->isVisible()) << "Escape leaves the edit, not the window";
    // Down from Spotify moves to the next row, Sage 50.
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(View().SelectedRows(), std::vector<int>{kSage});
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(View().SelectedRows(), std::vector<int>{kFirefox}) << "the last row is as far as it goes";
    // Right opens the edit on the selected row.
    QTest::keyClick(&View(), Qt::Key_Right);
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().text(), "5");
    QTest::keyClicks(&Edit(), "1");
    // Escape drops the typed text, so the cell keeps 5 and the row stays unchecked.
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_EQ(View().ItemText(kFirefox, kLicenceCount), "5");
    EXPECT_FALSE(View().IsChecked(kFirefox));
    // Five presses of Up from the last of four rows stop at the first row.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&View(), Qt::Key_Up);
    EXPECT_EQ(View().SelectedRows(), std::vector<int>{kZoom});
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_TRUE(list->isVisible()) << "Enter on a row does nothing";

    ClickRow(kZoom);
    QTest::keyClicks(&Edit(), "3");
    QTest::keyClick(&Edit(), Qt::Key_Down); // takes the count and edits the next row
    EXPECT_EQ(View().ItemText(kZoom, kLicenceCount), "3");
    EXPECT_TRUE(View().IsChecked(kZoom));
    // EditedRow now reports Spotify, the row after Zoom, whose stored 0 fills the box.
    EXPECT_EQ(list->EditedRow(), kSpotify);
    EXPECT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().text(), "0");
}

TEST_F(SoftwareList, NewOpensTheSupplierEditorThenReloads)
{
    Open();
    QString opened;
    // The handler gets the dialog that New opens, records its title, adds Audacity to the database
    // and returns Rejected.
    const HandlerGuard editor(SetModalHandler, [&](CDialog& dialog) {
        opened = dialog.windowTitle();
        fixture.reg.exec("INSERT INTO Master_Software (Description) VALUES ('Audacity')");
        return static_cast<int>(QDialog::Rejected);
    });
    Press(ctl::list::New);
    EXPECT_EQ(opened, "Supplier");
    // The list reloads even after Rejected: four titles plus Audacity make 5 rows.
    EXPECT_EQ(View().ItemCount(), 5);
    EXPECT_GE(View().columnWidth(0), 300);
}

TEST_F(SoftwareList, ADoubleClickOnARowOpensNoEditor)
{
    Open();
    int opened = 0;
    // Counts every modal dialog opened during the clicks.
    const HandlerGuard editor(SetModalHandler, [&](CDialog&) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
    });
    const QPoint onRow = View().visualRect(View().model()->index(0, 0)).center();
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(opened, 0); // New's editor is the supplier's, not a title's
}

TEST_F(SoftwareList, ARightClickOpensNoMenu)
{
    Open();
    ClickRow(kZoom);
    const QPoint inside = View().visualRect(View().model()->index(0, 0)).center();
    // The event is sent straight to the viewport at the centre of the first row, as a real
    // right-click would deliver it.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, View().viewport()->mapToGlobal(inside));
    QApplication::sendEvent(View().viewport(), &rightClick);
    EXPECT_EQ(menusOpened, 0);
}

} // namespace
