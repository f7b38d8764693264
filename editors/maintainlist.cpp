/*
 * Runs the list window: a list view, a row of buttons and a right-click menu, all driven by
 * settings that Configure or the setters store. OnInitDialog reads those settings, so they must be
 * in place before it runs: it loads the rows, lays out the controls and enables only the actions
 * the list supports. Every action that can change rows (new, edit, delete, and the menu commands
 * apart from export) ends in ReloadList, which opens a fresh connection and refills the view while
 * keeping the current sort. Editors come from MakeEditor by editor number and receive the
 * connection text, the asset key and the selected row's key. Printing and CSV export follow the
 * rows in the order the view shows them.
 */
#include "maintainlist.h"

#include "cado.h"
#include "csvexport.h"
#include "deletequestion.h"
#include "dialogunits.h"
#include "editorfactory.h"
#include "labelprintjob.h"
#include "listprintjob.h"
#include "listview.h"
#include "menurunner.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "printerjob.h"
#include "printrunner.h"
#include "savefile.h"
#include "theme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// Turning autoDefault off stops a focused button from becoming the dialog's default, so Enter goes
// to OK or to keyPressEvent and never to whichever button last had focus.
QPushButton* AddPushButton(QWidget* parent, ctl::list::Control id, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    NameControl(button, id);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The window flags add minimize and maximize buttons to a resizable dialog. The starting size is
// given in dialog units converted through the font, so the window grows with larger fonts.
CMaintainList::CMaintainList(QWidget* parent) : CDialog(parent)
{
    setWindowTitle("Select item to change, then right click for menu.");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setStyleSheet(WindowStyleSheet());
    BuildControls();
    const DialogUnits du(font());
    resize(du.x(403), du.y(239));
    // The four buttons along the bottom right, and a few rows above them.
    setMinimumSize(410, 200);
}

void CMaintainList::BuildControls()
{
    auto* list = new CListView(this);
    NameControl(list, ctl::list::List);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &CMaintainList::OnListMenu);
    // A double click bypasses keyPressEvent, so EditSelected repeats the same guards that Enter
    // checks.
    connect(list, &QAbstractItemView::doubleClicked, this, &CMaintainList::EditSelected);
    list->EnableSortingByHeading();

    QPushButton* ok = AddPushButton(this, ctl::list::Ok, "OK");
    ok->setDefault(true);
    ok->setProperty("role", "primary");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(AddPushButton(this, ctl::list::Cancel, "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    // A new record needs no selection. The list is reloaded after the editor closes, whether it
    // saved or not.
    connect(AddPushButton(this, ctl::list::New, "&New"), &QPushButton::clicked, this, [this] {
        OpenEditor(editor_, true);
        ReloadList();
    });
    connect(AddPushButton(this, ctl::list::Print, "&Print"), &QPushButton::clicked, this, &CMaintainList::PrintList);
    connect(AddPushButton(this, ctl::list::PrintLabels, "Print &Labels"), &QPushButton::clicked, this,
            &CMaintainList::PrintLabels);
    auto* cellEdit = new QLineEdit(this);
    NameControl(cellEdit, ctl::list::CellEdit);
    cellEdit->hide();

    // Each action stores its command number in data(); RunCommand switches on that number and
    // ExplainMissingEditor matches on it. Refresh has no case of its own, so it falls through to
    // the reload.
    menu_ = new QMenu(this);
    const std::pair<int, const char*> commands[] = {
        {kAddItem, "Add Item"}, {kEditItem, "Edit Selected Item"}, {kDeleteItem, "Delete Selected Item"}};
    for (const auto& [command, text] : commands)
        menu_->addAction(text)->setData(command);
    menu_->addSeparator();
    menu_->addAction("Refresh")->setData(kRefresh);
    menu_->addAction("Export to CSV...")->setData(kExport);
}

// A list without an editor (statuses, equipment) has "&New", "Add Item" and "Edit Selected Item"
// disabled, saying why, rather than buttons that do nothing.
void CMaintainList::ExplainMissingEditor()
{
    const bool editable = editor_ != EditorNumber::None;
    // An empty table name marks the equipment list, so the two explanations separate assets from
    // fixed lists such as statuses. Delete, Refresh and Export are left enabled whatever the
    // editor.
    const QString why = tableName_.empty() ? "Assets are added and changed in the main window."
                                           : "The entries of this list are fixed: they are not added or changed here.";
    QWidget* newButton = Control(ctl::list::New);
    newButton->setEnabled(editable);
    newButton->setToolTip(editable ? QString() : why);
    for (QAction* action : menu_->actions()) {
        const int command = action->data().toInt();
        if (command == kAddItem || command == kEditItem) {
            action->setEnabled(editable);
            action->setToolTip(editable ? action->text() : why);
            action->setStatusTip(editable ? QString() : why);
        }
    }
    menu_->setToolTipsVisible(true);
}

void CMaintainList::Configure(const ListConfig& config, const std::string& connectionText)
{
    // This only stores values; nothing reaches the controls until OnInitDialog, so calling it
    // after the window has started does not reload the list.
    SetConnectionText(connectionText);
    SetQuery(config.query);
    SetTableName(config.tableName);
    SetListCode(config.listCode);
    SetEditor(config.editor);
    SetAssetId(config.assetKey);
    SetCheckBoxes(config.checkBoxes);
    SetListTitle(config.listTitle);
    SetPageHeading(config.pageHeading);
    SetFooterLeft(config.footerLeft);
    SetFooterMiddle(config.footerMiddle);
    SetCaption(config.caption);
}

CListView& CMaintainList::List() const { return *ControlAs<CListView>(ctl::list::List); }

void CMaintainList::OnInitDialog()
{
    // With only a table name set, every column of that table is listed; with neither a query nor a
    // table name, the list stays empty.
    if (query_.empty() && !tableName_.empty())
        query_ = "Select * from " + tableName_;
    if (!query_.empty())
        ReloadList();
    LayOut();
    setWindowTitle(QString::fromStdString(caption_.empty() ? listTitle_ : caption_));
    // LayOut places the label button 500 px from the right edge, so the 510 px minimum keeps its
    // left edge at x = 10.
    const bool labels = listCode_ == listcode::kAssets;
    Control(ctl::list::PrintLabels)->setVisible(labels);
    if (labels)
        setMinimumWidth(510); // one more button along the bottom
    ExplainMissingEditor();
}

// Enter on a row of a list with an editor opens it, as a double click does; elsewhere it is OK.
// Delete on a row is "Delete Selected Item".
void CMaintainList::keyPressEvent(QKeyEvent* event)
{
    // Delete needs rowsOpenEditor_, so windows that edit their rows in place do not delete rows
    // from the keyboard; any other key, or a key press without a selected row, goes to CDialog.
    if (event->key() == Qt::Key_Delete && List().hasFocus() && rowsOpenEditor_ && SelectedKey() != 0) {
        DeleteSelected();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && List().hasFocus() && rowsOpenEditor_ && editor_ != EditorNumber::None && SelectedKey() != 0) {
        EditSelected();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CMaintainList::KeepRowsAsListed()
{
    // Clearing rowsOpenEditor_ silences double click, Enter and Delete on rows, and turning off
    // heading sorting keeps the query's order.
    rowsOpenEditor_ = false;
    List().EnableSortingByHeading(false);
}

void CMaintainList::EditSelected()
{
    if (!rowsOpenEditor_ || editor_ == EditorNumber::None || SelectedKey() == 0)
        return;
    OpenEditor(editor_, false);
    ReloadList();
}

void CMaintainList::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    LayOut();
}

// The list fills the window above a row of buttons along its bottom right.
void CMaintainList::LayOut()
{
    // The list leaves 70 px free at the bottom, and the buttons sit 60 px above the bottom edge,
    // 100 px apart. In a window 600 px wide, Cancel starts at x = 500, New at 400, OK at 300,
    // Print at 200 and Print Labels at 100. The label button is placed even when it is hidden.
    const int w = width(), h = height();
    Control(ctl::list::List)->setGeometry(1, 1, w - 10, h - 70);
    const std::pair<ctl::list::Control, int> buttons[] = {{ctl::list::Cancel, 100},
                                                          {ctl::list::New, 200},
                                                          {ctl::list::Ok, 300},
                                                          {ctl::list::Print, 400},
                                                          {ctl::list::PrintLabels, 500}};
    for (const auto& [id, fromRight] : buttons)
        Control(id)->setGeometry(w - fromRight, h - 60, 90, 32);
}

void CMaintainList::ReloadList()
{
    CADO connection;
    // A connection that fails to open leaves the rows already shown in place.
    if (connection.SetConnection(connectionText_) != 1)
        return; // the failure to open has been shown: one message, not one a step
    ColumnTable columns;
    ResultTable rows;
    const int count = connection.GetADOData(query_, columns, rows);
    // ReapplySort keeps a sort chosen by heading across reloads. A zero count clears the view,
    // while a negative count leaves the previous rows on screen.
    if (count > 0) {
        FillListFromResult(columns, std::move(rows), List(), QString::fromStdString(listCode_), checkBoxes_);
        List().ReapplySort();
    } else if (count == 0)
        List().DeleteAllItems();
}

int CMaintainList::SelectedRow() const
{
    const std::vector<int> selected = List().SelectedRows();
    // -1 stands for no selection; callers test for a value below zero.
    return selected.empty() ? -1 : selected.back();
}

int CMaintainList::SelectedKey() const
{
    const int row = SelectedRow();
    // The row's item data is its key, and 0 doubles as "nothing selected", so a row whose key is 0
    // behaves as if no row were selected.
    return row < 0 ? 0 : List().ItemData(row);
}

void CMaintainList::OnListMenu(const QPoint& pos)
{
    // The menu appears only over a selected row. The click position is in viewport coordinates and
    // is mapped to screen coordinates for the popup.
    if (SelectedRow() < 0)
        return;
    if (QAction* chosen = RunMenu(*menu_, List().viewport()->mapToGlobal(pos)))
        RunCommand(chosen->data().toInt());
}

void CMaintainList::RunCommand(int command)
{
    switch (command) {
    case kAddItem:
        OpenEditor(editor_, true);
        break;
    case kEditItem:
        // Edit from the menu goes straight to OpenEditor, which needs only a selected key and does
        // not check rowsOpenEditor_.
        OpenEditor(editor_, false);
        break;
    case kDeleteItem:
        DeleteSelected();
        return; // it reloads when it deleted
    case kExport:
        ExportToCsv();
        return; // nothing changed
    default:
        break;
    }
    ReloadList();
}

void CMaintainList::OpenEditor(EditorNumber editor, bool newRecord)
{
    // The key is read before the editor is built, and a new record ignores it. The asset key is
    // always passed, so certificate and maintenance editors can attach new records to the list's
    // asset.
    const int key = SelectedKey();
    if (!newRecord && key == 0)
        return;
    // The unique_ptr destroys the editor once RunModal returns. A null result from MakeEditor,
    // such as for a list with no editor, opens nothing.
    const std::unique_ptr<CEditorDlg> dialog = MakeEditor(editor, this);
    if (!dialog)
        return;
    dialog->SetNewRecord(newRecord);
    dialog->SetConnectionText(connectionText_);
    dialog->SetAssetId(assetKey_);
    if (!newRecord)
        dialog->SetRecordId(key);
    RunModal(*dialog);
}

// Asks first, naming the record and what still uses it; a list without a table (the equipment
// list) deletes nothing.
void CMaintainList::DeleteSelected()
{
    const int key = SelectedKey();
    if (key == 0)
        return;
    if (tableName_.empty()) {
        ShowMessage("Equipment is not deleted from this list.\n\nAssets are looked after in the main window: to "
                    "take one out of use, show it there and set its Status to \"Disposed\", so that its history "
                    "stays in the register.",
                    {}, MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // The connection is opened before asking because DeleteQuestion queries it to name what still
    // uses the record. The shown name is read from the column that NameColumnOf gives for the
    // table.
    CADO connection;
    if (connection.SetConnection(connectionText_) != 1)
        return;
    const QString shownName = List().ItemText(SelectedRow(), NameColumnOf(tableName_));
    const std::string question = DeleteQuestion(connection, tableName_, key, shownName.toStdString());
    // There is no undo: Enter keeps the record.
    if (ShowMessage(QString::fromStdString(question), {}, MessageButtons::YesNo, MessageIcon::Question,
                    QMessageBox::No) != QMessageBox::Yes)
        return;
    connection.ExecuteSQL(DeleteStatement(tableName_, key));
    ReloadList();
}

void CMaintainList::ExportToCsv()
{
    // The file name falls back from the list title to the table name and then to "List", so the
    // departments list, which has no title, suggests "Department.csv".
    const QString title = QString::fromStdString(listTitle_.empty() ? tableName_ : listTitle_);
    const QString file = AskSaveFile(
        this, {"Export to CSV", (title.isEmpty() ? "List" : title) + ".csv", "CSV files (*.csv);;All files (*)"});
    if (file.isEmpty())
        return;
    // The header row comes first, then each row as the view shows it, in screen order and as
    // displayed text rather than raw values.
    const CListView& list = List();
    std::string csv;
    std::vector<std::string> fields;
    const int columns = list.rows().columnCount();
    for (int c = 0; c < columns; ++c)
        fields.push_back(list.rows().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    AppendCsvLine(fields, csv);
    for (int r = 0; r < list.ItemCount(); ++r) {
        fields.clear();
        for (int c = 0; c < columns; ++c)
            fields.push_back(list.ItemText(r, c).toStdString());
        AppendCsvLine(fields, csv);
    }
    std::string error;
    if (!WriteTextFile(file.toStdString(), csv, error))
        ShowMessage(QString::fromStdString(error), {}, MessageButtons::Ok, MessageIcon::Warning);
    else
        ShowMessage("The list was saved to\n" + file, {}, MessageButtons::Ok, MessageIcon::Information);
}

void CMaintainList::PrintList()
{
    // The job receives the connection text and the query rather than the view's rows, together
    // with the keys in screen order so that the printout follows the current sort.
    PrinterJob<CListPrintJob> job;
    job.SetConnectionText(connectionText_);
    job.SetQuery(query_);
    job.SetTitle(caption_);
    job.SetListTitle(listTitle_);
    job.SetPageHeading(pageHeading_);
    job.SetFooterLeft(footerLeft_);
    job.SetFooterMiddle(footerMiddle_);
    job.SetRowOrder(ShownKeys()); // paper in the order of the screen, sorted or not
    job.SetDialogParent(this);
    RunPrintJob(job);
}

std::vector<int32_t> CMaintainList::ShownKeys() const
{
    std::vector<int32_t> keys;
    // Collects each row's item data in view order: the same keys that SelectedKey reads.
    for (int r = 0; r < List().ItemCount(); ++r)
        keys.push_back(List().ItemData(r));
    return keys;
}

// The equipment list's query selects each asset's key, tag and description first, as labels read them.
void CMaintainList::PrintLabels()
{
    // Labels take no titles, heading or footers, only the query and the keys in screen order.
    PrinterJob<CLabelPrintJob> job;
    job.SetConnectionText(connectionText_);
    job.SetQuery(query_);
    job.SetRowOrder(ShownKeys());
    job.SetDialogParent(this);
    RunPrintJob(job);
}
