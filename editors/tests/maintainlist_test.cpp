// The list window over each of the main window's lists: what it shows, its menu, deleting with a
// question first, exporting and printing.

#include "addeditdepartmentsdlg.h"
#include "bothhomes.h"
#include "cado.h"
#include "csvexport.h"
#include "editorsfixture.h"
#include "gprintjob.h"
#include "labelprintjob.h"
#include "listprintjob.h"
#include "listview.h"
#include "pdffilejob.h"
#include "pdftext.h"
#include "printrunner.h"
#include "savefile.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

namespace {

// Each list as the main window opens it: its caption, first heading, rows and top row, and the
// editor (by its title) that "&New" opens.
struct ListCase {
    // The case's name. PrintTo below prints it, so googletest reports each case by list rather
    // than by index.
    const char* name;
    const char* code;
    const char* caption;
    const char* firstHeading;
    // Checked against ItemCount() right after loading, and again after the rejected editor closes.
    int rows;
    const char* topRow;
    const char* editor; // "" for a list without one
};

// googletest uses this overload to print a parameter in test names and failure output.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

using EightLists = CasesInBothHomes<EditorsTest, ListCase>;

// For each list: opens it by code and checks its caption, row count, first heading and row 0,
// column 0. The next window's title is recorded and the window is rejected, so nothing is saved
// and the count must not change. A list whose editor is "" must instead have a disabled New button
// with a non-empty tooltip, and windowsOpened must stay 0.
TEST_P(EightLists, ShowTheirRowsLastFirstAndOpenTheirEditor)
{
    const ListCase& c = TheCase();
    CMaintainList& window = OpenList(c.code);
    EXPECT_EQ(window.windowTitle(), c.caption);
    ASSERT_EQ(window.List().ItemCount(), c.rows);
    EXPECT_EQ(window.List().rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), c.firstHeading);
    EXPECT_EQ(window.List().ItemText(0, 0), c.topRow);

    QString opened;
    OnNextWindow([&](CDialog& editor) {
        opened = editor.windowTitle();
        return static_cast<int>(QDialog::Rejected);
    });
    QWidget* newButton = window.Control(ctl::list::New);
    // Any non-empty title is true here; "" marks a list with nothing to add.
    if (*c.editor) {
        Click(window, ctl::list::New);
    } else { // nothing to open: disabled, saying why
        EXPECT_FALSE(newButton->isEnabled());
        EXPECT_FALSE(newButton->toolTip().isEmpty());
    }
    // When no editor opened, `opened` stays empty and equals the case's "".
    EXPECT_EQ(opened, c.editor);
    EXPECT_EQ(windowsOpened, *c.editor ? 1 : 0);
    EXPECT_EQ(window.List().ItemCount(), c.rows);
    EXPECT_TRUE(messages.empty());
}

// Cases without an asset key open over OpenList's default of 10. That is why the certificates and
// visits captions both name the same asset.
INSTANTIATE_CASES_IN_BOTH_HOMES(
    MainWindowLists, EightLists,
    ::testing::Values(ListCase{"departments", "DEPTMT:", "Departments", "Description", 4, "Unassigned", "Department"},
                      ListCase{"people", "PERSON:", "People", "Employee No", 2, "E002", "Person"},
                      ListCase{"statuses", "STATUS:", "Statuses", "Description", 5, "Disposed", ""},
                      ListCase{"suppliers", "SUPPLR:", "Suppliers", "Supplier", 2, "Fitness Supplies", "Supplier"},
                      ListCase{"types", "ASTTYP:", "Equipment Types", "Type", 2, "Treadmill", "Equipment Type"},
                      ListCase{"equipment", "ASSETS:", "Equipment List", "Asset", 2, "T-11", ""},
                      ListCase{"certificates", "CERTCTE:", "Certificates of T-10 Treadmill", "Description", 1,
                               "PAT test", "Certificate"},
                      ListCase{"visits", "MAINTCE:", "Maintenance of T-10 Treadmill", "Description", 1,
                               "Annual service", "Maintenance"}));

using ListWindow = InBothHomes<EditorsTest>;
// ListWindow runs in both homes. ListWindowOnAFile is the plain fixture, whose OnServer() stays
// false, so its register is always a file.
INSTANTIATE_IN_BOTH_HOMES(ListWindow);
// A missing register file is a file's own failure; a server's lost connection has its own tests.
using ListWindowOnAFile = EditorsTest;

// Points a person at department 99, an asset at supplier -1 and person 77, and every certificate
// at supplier -1, none of which exist. The lists must still show these records, with the missing
// value left blank.
TEST_P(ListWindow, RecordsPointingAtMissingRowsAreStillListedWithThatColumnBlank)
{
    reg.exec("UPDATE Person SET Department_ID = 99 WHERE Person_ID = 2;"
             "UPDATE Asset SET Supplier_ID = -1, Person_ID = 77 WHERE Asset_ID = 11;"
             "UPDATE Certificate SET Supplier_ID = -1;");
    OpenList("PERSON:");
    SelectRow("E002");
    // E002 comes first with an empty department, then the other person, whose department reads
    // "Unassigned".
    EXPECT_EQ(Column(2), (std::vector<QString>{"", "Unassigned"})); // the department column
    OpenList("ASSETS:");
    EXPECT_EQ(Column(0), (std::vector<QString>{"T-11", "T-10"}));
    // Row 0 is T-11, the asset given supplier -1.
    EXPECT_EQ(list->List().ItemText(0, 12), ""); // its supplier
    OpenList("CERTCTE:");
    EXPECT_EQ(Column(0), std::vector<QString>{"PAT test"});
}

// With nothing selected, no menu comes up, so ChooseFromMenu returns false. New still works: the
// editor types "Pool" and accepts, one Department row appears, and the list reloads from 4 to 5
// rows.
TEST_P(ListWindow, NoSelectedRowShowsNoMenuAndNewStillAdds)
{
    OpenList("DEPTMT:");
    EXPECT_FALSE(ChooseFromMenu("Add Item"));
    OnNextWindow([](CDialog& editor) {
        Type(editor, ctl::department::Name, "Pool");
        return Accept(editor);
    });
    Click(*list, ctl::list::New);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department WHERE Description = 'Pool'"), "1");
    EXPECT_EQ(list->List().ItemCount(), 5);
}

// The insert goes straight to the register, so the list shows it only after a reload. A command
// text that matches nothing still returns true because the menu came up, but it closes without a
// choice and the list keeps 4 rows. Refresh then shows 5.
TEST_P(ListWindow, ADismissedMenuDoesNotReloadAndEveryChosenCommandDoes)
{
    OpenList("DEPTMT:");
    SelectRow("Gym");
    reg.exec("INSERT INTO Department VALUES (5, 'Pool', 'P', 1)");
    EXPECT_TRUE(ChooseFromMenu("no such command")); // the menu closed without a choice
    EXPECT_EQ(list->List().ItemCount(), 4);
    EXPECT_TRUE(ChooseFromMenu("Refresh"));
    EXPECT_EQ(list->List().ItemCount(), 5);
}

// Rows 1 (Gym) and 2 (Bar) are both selected. SelectedKey gives 4, Bar's key, so the lower row
// wins, and the question and the delete both act on Bar.
TEST_P(ListWindow, EditAndDeleteActOnTheLowestSelectedRow)
{
    OpenList("DEPTMT:");
    list->List().selectRow(1); // Gym
    list->List().selectionModel()->select(list->List().model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows); // Bar
    EXPECT_EQ(list->SelectedKey(), 4);
    answer = QMessageBox::Yes;
    EXPECT_TRUE(ChooseFromMenu("Delete Selected Item"));
    EXPECT_EQ(Messages(), std::vector<QString>{"Delete the department \"Bar\"?"});
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department WHERE Department_ID = 4"), "0");
    EXPECT_EQ(Column(), (std::vector<QString>{"Unassigned", "Gym", "Accounts"}));
}

// One delete case: the list to open, the row to select, the exact question expected, and a count
// query that checks whether the record is still there.
struct DeleteCase {
    const char* name;
    const char* listCode;
    const char* row; // the list's first column of the row deleted
    const char* question;
    std::string countQuery; // 1 while the record is there
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

using DeleteQuestion = CasesInBothHomes<EditorsTest, DeleteCase>;

// Answers No first. Exactly one Yes/No question must appear, with No as the default, and the
// record and the shown rows must stay. Answering Yes then deletes it. `messages` is not cleared
// between the two attempts, so only the count is checked after Yes.
TEST_P(DeleteQuestion, SaysWhatBecomesOfTheUsersDefaultsToNoAndYesDeletes)
{
    const DeleteCase& c = TheCase();
    OpenList(c.listCode);
    SelectRow(c.row);
    const int shown = list->List().ItemCount();
    reg.exec("INSERT INTO Department VALUES (5, 'Pool', 'P', 1)"); // seen only after a reload
    answer = QMessageBox::No;
    EXPECT_TRUE(ChooseFromMenu("Delete Selected Item"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.question);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[0].defaultButton, QMessageBox::No); // Enter keeps the record
    EXPECT_EQ(Scalar(c.countQuery), "1");
    // In the department lists the earlier insert would add a row if this reloaded. In the other
    // lists, the unchanged count only shows that nothing was removed.
    EXPECT_EQ(list->List().ItemCount(), shown); // not reloaded

    answer = QMessageBox::Yes;
    EXPECT_TRUE(ChooseFromMenu("Delete Selected Item"));
    EXPECT_EQ(Scalar(c.countQuery), "0");
}

// The usage paragraph follows the counts. With 2 assets and 1 person the verbs are plural. For the
// certificate, 1 maintenance visit turns it into "uses" and "it". An unused department gets only
// the first sentence.
INSTANTIATE_CASES_IN_BOTH_HOMES(
    ListWindow, DeleteQuestion,
    ::testing::Values(
        DeleteCase{"department_in_use", "DEPTMT:", "Gym",
                   "Delete the department \"Gym\"?\n\n2 assets and 1 person use this department: they will show no "
                   "department.",
                   "SELECT count(*) FROM Department WHERE Department_ID = 2"},
        DeleteCase{"supplier_in_use", "SUPPLR:", "Fitness Supplies",
                   "Delete the supplier \"Fitness Supplies\"?\n\n2 assets, 1 certificate and 1 maintenance visit use "
                   "this supplier: they will show no supplier.",
                   "SELECT count(*) FROM Supplier WHERE Supplier_ID = 2"},
        DeleteCase{"certificate_of_one_visit", "CERTCTE:", "PAT test",
                   "Delete the certificate \"PAT test\"?\n\n1 maintenance visit uses this certificate: it will show no "
                   "certificate.",
                   "SELECT count(*) FROM Certificate WHERE Certificate_ID = 1"},
        DeleteCase{"unused_department", "DEPTMT:", "Bar", "Delete the department \"Bar\"?",
                   "SELECT count(*) FROM Department WHERE Department_ID = 4"}));

// `rename` sets up the next editor to type a name and press Return, then returns the editor's own
// result, so Return is what accepts it. First a double-click edits Gym. Then Enter in the list
// edits Accounts and must leave the list open. Finally Delete deletes Bar.
TEST_P(ListWindow, ADoubleClickOrEnterOnARowEditsItEnterDoesNotCloseTheListAndDeleteDeletes)
{
    OpenList("DEPTMT:");
    list->activateWindow();
    // The window must be active for the key presses below to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    CListView& view = list->List();
    const auto rename = [&](const QString& name) {
        OnNextWindow([name](CDialog& editor) {
            Type(editor, ctl::department::Name, name);
            Press(editor, Qt::Key_Return);
            return editor.result();
        });
    };
    rename("Gym & Pool");
    const std::vector<QString> names = Column();
    // Gym's row is found by its text, because the row order comes from the query.
    const int gym = static_cast<int>(std::find(names.begin(), names.end(), "Gym") - names.begin());
    const QPoint onGym = view.visualRect(view.model()->index(gym, 0)).center();
    // The single click selects the row, and the double click then opens that row's editor.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onGym);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onGym);
    EXPECT_EQ(Scalar("SELECT Description FROM Department WHERE Department_ID = 2"), "Gym & Pool");

    SelectRow("Accounts");
    view.setFocus();
    rename("Accounts & Bar");
    Press(*list, Qt::Key_Return);
    EXPECT_EQ(Scalar("SELECT Description FROM Department WHERE Department_ID = 3"), "Accounts & Bar");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(windowsOpened, 2);
    // Still four departments: both edits renamed existing rows instead of adding new ones.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department"), "4");

    SelectRow("Bar"); // and Delete deletes it, once the question is answered Yes
    // `answer` still has the fixture's default, Yes, so the question is answered Yes and Bar goes.
    Press(*list, Qt::Key_Delete);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Delete the department \"Bar\"?")) << messages[0].text.toStdString();
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department WHERE Department_ID = 4"), "0");
}

// With the register file removed before opening, there must be exactly one message with that
// opening text, and the list must be empty.
TEST_F(ListWindowOnAFile, AMissingRegisterIsOneMessageInPlainWords)
{
    std::remove(reg.path().c_str());
    OpenList("DEPTMT:");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The register cannot be found or opened"))
        << messages[0].text.toStdString();
    EXPECT_EQ(list->List().ItemCount(), 0);
}

// In the equipment list, Delete shows only an OK message pointing to the main window, and both
// assets remain.
TEST_P(ListWindow, EquipmentIsNotDeletedFromTheEquipmentList)
{
    OpenList("ASSETS:");
    SelectRow("T-10");
    EXPECT_TRUE(ChooseFromMenu("Delete Selected Item"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("main window")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Asset"), "2");
}

TEST_P(ListWindow, ExportWritesTheRowsAsShownWithTheirHeadingsAsCsv)
{
    // Row 4 gets a comma and quotes in its description and a line break in its code, so the CSV
    // must quote both fields and double the inner quotes. For example, Bar, "The Local" becomes
    // "Bar, ""The Local""".
    reg.exec("UPDATE Department SET Description = 'Bar, \"The Local\"', Department_Code = 'line1\nline2' "
             "WHERE Department_ID = 4");
    // A spreadsheet would run it: it goes out behind an apostrophe.
    reg.exec("UPDATE Department SET Department_Code = '=HYPERLINK(\"http://x\",\"click\")' WHERE Department_ID = 3");
    OpenList("DEPTMT:");
    SelectRow("Gym");
    const QString file = QString::fromStdString(reg.folder()) + "/departments.csv";
    SaveFileRequest asked;
    {
        // The save dialog is replaced only inside this block: the request is recorded and the
        // chosen path is returned as if the user picked it.
        const HandlerGuard where(SetSaveFileHandler, [&](const SaveFileRequest& request) {
            asked = request;
            return file;
        });
        EXPECT_TRUE(ChooseFromMenu("Export to CSV..."));
    }
    EXPECT_TRUE(asked.filter.contains("*.csv"));
    EXPECT_EQ(Messages(), std::vector<QString>{"The list was saved to\n" + file}); // where to find it
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    // Rows follow the query order, each ends with CRLF, and Unassigned's empty code leaves a
    // trailing comma. The formula code goes out quoted, with an apostrophe before the equals sign.
    EXPECT_EQ(csv, "Description,Code\r\nUnassigned,\r\nGym,G1\r\n\"Bar, \"\"The Local\"\"\",\"line1\nline2\"\r\n"
                   "Accounts,\"'=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\"\r\n");

    // The command line writes the very same text from the same query.
    CADO connection;
    connection.SetConnection(reg.connectionText());
    const std::string commandFile = reg.folder() + "/command.csv";
    std::string error;
    // The same query written by WriteShownListCsv returns 4 rows and must give byte-for-byte the
    // same file; `error` explains any failure.
    EXPECT_EQ(WriteShownListCsv(connection, list->Query(), commandFile, error), 4) << error;
    QFile commandCsv(QString::fromStdString(commandFile));
    ASSERT_TRUE(commandCsv.open(QIODevice::ReadOnly));
    EXPECT_EQ(commandCsv.readAll(), csv);
    // The file is closed so it can be reopened to read what the second write produced.
    commandCsv.close();

    // Raw, for scripts: the texts exactly as stored.
    EXPECT_EQ(WriteShownListCsv(connection, list->Query(), commandFile, error, CsvTexts::Raw), 4) << error;
    ASSERT_TRUE(commandCsv.open(QIODevice::ReadOnly));
    // With CsvTexts::Raw the formula is written as stored, with no leading apostrophe.
    EXPECT_TRUE(commandCsv.readAll().endsWith("Accounts,\"=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\"\r\n"));
}

// The first click on a heading sorts by that column, and a second click on the same heading
// reverses it. Afterwards an edit reloads the list, and the edited row must stay in the chosen
// order.
TEST_P(ListWindow, AHeadingClickSortsByItsColumnAndASecondTheOtherWayAndEditsFollowTheRow)
{
    OpenList("DEPTMT:");
    EXPECT_EQ(Column(), (std::vector<QString>{"Unassigned", "Gym", "Bar", "Accounts"})); // as the query gives them
    CListView& view = list->List();
    const auto clickHeading = [&](int column) {
        QHeaderView* header = view.horizontalHeader();
        // Clicks 5 pixels into the column's section, halfway down the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeading(1); // Code: 200, B1, G1, (none)
    // An empty code sorts ahead of 200, B1 and G1, so Unassigned comes first.
    EXPECT_EQ(Column(), (std::vector<QString>{"Unassigned", "Accounts", "Bar", "Gym"}));
    clickHeading(0);
    EXPECT_EQ(Column(), (std::vector<QString>{"Accounts", "Bar", "Gym", "Unassigned"}));
    clickHeading(0);
    EXPECT_EQ(Column(), (std::vector<QString>{"Unassigned", "Gym", "Bar", "Accounts"}));

    SelectRow("Bar");
    OnNextWindow([](CDialog& editor) {
        Type(editor, ctl::department::Name, "Bar & Grill");
        return Accept(editor);
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    EXPECT_EQ(Scalar("SELECT Description FROM Department WHERE Department_ID = 4"), "Bar & Grill");
    // "Bar & Grill" still falls between Gym and Accounts in descending name order, so the sort
    // survives the reload.
    EXPECT_EQ(Column(), (std::vector<QString>{"Unassigned", "Gym", "Bar & Grill", "Accounts"})); // still sorted
}

// The paper shows the rows as the window shows them, also after a click on a heading sorted them.
TEST_P(ListWindow, PrintFollowsTheOrderOfTheRowsOnScreen)
{
    OpenList("DEPTMT:");
    QHeaderView* header = list->List().horizontalHeader();
    // One click on the first heading sorts by name, A to Z.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    ASSERT_EQ(Column(), (std::vector<QString>{"Accounts", "Bar", "Gym", "Unassigned"}));
    const QString file = QString::fromStdString(reg.folder()) + "/departments.pdf";
    {
        // The print handler takes the place of the printer. It copies the list job's connection,
        // query, title and row order into a PDF job. Any other kind of job returns kFailed.
        const HandlerGuard printing(SetPrintJobHandler, [&](GPrintJob& job) {
            auto* listJob = dynamic_cast<CListPrintJob*>(&job);
            if (!listJob)
                return static_cast<int>(GPrintJob::kFailed);
            PdfFileJob<CListPrintJob> pdf(file);
            pdf.SetConnectionText(listJob->Texts().connectionText);
            pdf.SetQuery(listJob->Texts().query);
            pdf.SetTitle(listJob->Texts().title);
            // The row order carries the on-screen sort into the PDF, which the name check below
            // relies on.
            pdf.SetRowOrder(listJob->RowOrder());
            return pdf.Print();
        });
        Click(*list, ctl::list::Print);
    }
    const std::vector<QString> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<QString> lines = NonEmptyLines(pages[0]);
    ASSERT_EQ(lines.size(), 7u) << pages[0].toStdString(); // header, title, headings, four rows (no footer texts)
    EXPECT_EQ(lines[1], "Departments") << "the list's name as its title";
    std::vector<QString> names;
    for (size_t i = 3; i < 7; ++i)
        names.push_back(lines[i].section(' ', 0, 0));
    EXPECT_EQ(names, (std::vector<QString>{"Accounts", "Bar", "Gym", "Unassigned"}));
}

// "Print &Labels" of the equipment list prints a label for each asset listed, in the order shown;
// the other lists have no such button.
TEST_P(ListWindow, PrintLabelsHandsTheAssetsListedToALabelJob)
{
    OpenList("DEPTMT:");
    EXPECT_FALSE(list->findChild<QWidget*>("PrintLabels")->isVisibleTo(list.get()));
    // The department window is destroyed before the equipment list opens.
    list.reset();

    // Asset key 10 with a search condition that limits the list to assets 10 and 11.
    OpenList("ASSETS:", 10, "Asset.Asset_ID IN (10, 11)");
    std::vector<int32_t> shown;
    // ItemData gives each row's key, top to bottom, which is the order the labels must follow.
    for (int r = 0; r < list->List().ItemCount(); ++r)
        shown.push_back(list->List().ItemData(r));
    ASSERT_EQ(shown.size(), 2u);
    const QString file = QString::fromStdString(reg.folder()) + "/labels.pdf";
    int printed = 0;
    {
        // The handler checks for a label job carrying the list's query and the shown keys in
        // order, then prints it to PDF. `printed` must end at exactly 1.
        const HandlerGuard printing(SetPrintJobHandler, [&](GPrintJob& job) {
            auto* labels = dynamic_cast<CLabelPrintJob*>(&job);
            if (!labels)
                return static_cast<int>(GPrintJob::kFailed);
            ++printed;
            EXPECT_EQ(labels->Query(), list->Query());
            EXPECT_EQ(labels->RowOrder(), shown);
            PdfFileJob<CLabelPrintJob> pdf(file);
            pdf.SetConnectionText(reg.connectionText());
            pdf.SetQuery(labels->Query());
            pdf.SetRowOrder(labels->RowOrder());
            return pdf.Print();
        });
        Click(*list, ctl::list::PrintLabels);
    }
    EXPECT_EQ(printed, 1);
    const std::vector<QString> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const QString first = list->List().ItemText(0, 0), second = list->List().ItemText(1, 0);
    EXPECT_LT(pages[0].indexOf(first), pages[0].indexOf(second)) << pages[0].toStdString();
    // Needed because a missing first text gives -1 from indexOf, which would pass the check above.
    EXPECT_GE(pages[0].indexOf(first), 0);
}

TEST_P(ListWindow, PrintHandsTheListAndItsTextsToAPrintJobThatPrintsItsRows)
{
    // Limited to asset 10, so the PDF must show T-10 and not T-11.
    OpenList("ASSETS:", 10, "Asset.Asset_ID = 10");
    const QString file = QString::fromStdString(reg.folder()) + "/equipment.pdf";
    ListReportTexts texts;
    {
        const HandlerGuard printing(SetPrintJobHandler, [&](GPrintJob& job) {
            auto* listJob = dynamic_cast<CListPrintJob*>(&job);
            // Records a failure when the handed job is not a list job, instead of only returning
            // kFailed.
            EXPECT_TRUE(listJob);
            if (!listJob)
                return static_cast<int>(GPrintJob::kFailed);
            texts = listJob->Texts();
            PdfFileJob<CListPrintJob> pdf(file); // the same list, printed to a file
            pdf.SetConnectionText(texts.connectionText);
            pdf.SetQuery(texts.query);
            pdf.SetListTitle(texts.listTitle);
            pdf.SetPageHeading(texts.pageHeading);
            return pdf.Print();
        });
        Click(*list, ctl::list::Print);
    }
    EXPECT_EQ(texts.query, list->Query());
    EXPECT_EQ(texts.listTitle, "Equipment List");
    EXPECT_EQ(texts.footerMiddle, "Gym Check");
    const std::vector<QString> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains("T-10"));
    EXPECT_FALSE(pages[0].contains("T-11"));
}

} // namespace
