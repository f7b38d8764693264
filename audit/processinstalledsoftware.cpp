/*
 * Review window for one computer: it reads the computer's installed programs, live over the
 * network when the register's settings switch that on and otherwise from its export, looks each
 * one up in the register for the asset, and lists its title, state and note. New installations
 * come checked, highlighted and coloured. The operator sets a state from the right-click menu or
 * types a note, and either change goes into every highlighted row and checks it. OK saves the
 * checked rows and closes only when none failed; Cancel ends a live fetch that is under way.
 */
#include "processinstalledsoftware.h"

#include "background.h"
#include "cado.h"
#include "dialogunits.h"
#include "listview.h"
#include "liveaudit.h"
#include "menurunner.h"
#include "softwareinventory.h"
#include "softwarereview.h"
#include "theme.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

namespace {

// Column indices follow the order of AppendColumn in BuildControls, and each row's texts hold the
// three values in this order.
enum ListColumn { kDescription, kStatus, kComment };

// What an operator's change looks like until it is saved: light text on near-black.
const QColor kEditedBackground(20, 20, 20);
const QColor kStateSetText(255, 255, 200);
const QColor kNoteTypedText(255, 200, 255);

struct StateColour {
    const char* state;
    QColor colour;
};

// StateColour compares state text exactly, so a state spelt any other way is drawn in
// kOtherStateText.
const StateColour kStateColours[] = {
    {"Unapproved", QColor(255, 0, 0)},    {"Approved", QColor(0, 200, 0)},   {"Share Ware", QColor(0, 200, 200)},
    {"Free Ware", QColor(100, 100, 255)}, {"Internal", QColor(0, 100, 100)}, {"Audit", QColor(255, 100, 100)},
};
// Takes precedence over any state colour; for example, a new row whose state is "Approved" is
// still drawn in this colour.
const QColor kNewInstallText(255, 0, 100);
const QColor kOtherStateText(33, 43, 54);

// With auto-default off, Enter presses only the button made default (OK), not whichever button has
// the focus.
QPushButton* AddPushButton(QWidget* parent, ctl::review::Control id, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    NameControl(button, id);
    button->setAutoDefault(false);
    button->setMinimumWidth(90);
    return button;
}

} // namespace

CProcessInstalledSoftware::CProcessInstalledSoftware(QWidget* parent) : CDialog(parent)
{
    setWindowTitle("View and manage software on selected computer");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setStyleSheet(WindowStyleSheet());
    BuildControls();
    BuildMenu();
    // The size is in dialog units of the window's font, so the window scales with that font.
    const DialogUnits du(font());
    resize(du.x(380), du.y(250));
}

void CProcessInstalledSoftware::BuildControls()
{
    auto* heading = new QLabel(this);
    NameControl(heading, ctl::review::ComputerText);
    heading->setProperty("role", "position");

    auto* list = new CListView(this);
    NameControl(list, ctl::review::List);
    list->SetExtendedStyle(true);
    list->AppendColumn("Description", 300);
    list->AppendColumn("Status", 60);
    list->AppendColumn("Comment", 230);
    list->horizontalHeader()->setStretchLastSection(true); // the note takes what room there is
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &CProcessInstalledSoftware::OnListMenu);

    auto* note = new QLineEdit(this);
    NameControl(note, ctl::review::Note);
    connect(note, &QLineEdit::textChanged, this, &CProcessInstalledSoftware::OnNoteChanged);

    auto* progress = new QProgressBar(this);
    NameControl(progress, ctl::review::Progress);
    progress->setTextVisible(false);
    progress->hide();

    QPushButton* ok = AddPushButton(this, ctl::review::Ok, "OK");
    ok->setDefault(true);
    ok->setProperty("role", "primary");
    connect(ok, &QPushButton::clicked, this, &CProcessInstalledSoftware::accept);
    connect(AddPushButton(this, ctl::review::Cancel, "Cancel"), &QPushButton::clicked, this, &QDialog::reject);

    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel("Note for selected items", this));
    noteRow->addWidget(note, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(progress, 1);
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addWidget(Control(ctl::review::Cancel));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list, 1);
    layout->addLayout(noteRow);
    layout->addLayout(buttonRow);
}

void CProcessInstalledSoftware::BuildMenu()
{
    menu_ = new QMenu(this);
    // Each state action carries kUnapproved + i as its data, and RunCommand maps it back to
    // kApprovalStates[command - kUnapproved].
    QMenu* states = menu_->addMenu("Software Status");
    // Commands 153 to 157 name the states in the order the states are listed.
    for (int i = 0; i < 5; ++i)
        states->addAction(kApprovalStates[i])->setData(kUnapproved + i);
    menu_->addSeparator();
    // Each selection command is carried as action data, and RunCommand maps it to CheckRows.
    const std::pair<int, const char*> selection[] = {{kSelectAll, "Select All"},
                                                     {kDeselectAll, "Deselect All"},
                                                     {kSelectHighlighted, "Selected Highlighted"},
                                                     {kDeselectHighlighted, "Deselect Highlighted"}};
    for (const auto& [command, text] : selection)
        menu_->addAction(text)->setData(command);
}

CListView& CProcessInstalledSoftware::List() const { return *ControlAs<CListView>(ctl::review::List); }

QColor CProcessInstalledSoftware::StateColour(const std::string& state, bool isNew)
{
    if (isNew)
        return kNewInstallText;
    for (const auto& known : kStateColours)
        if (state == known.state)
            return known.colour;
    return kOtherStateText;
}

void CProcessInstalledSoftware::OnInitDialog() { ReadComputer(); }

// With live reading on, the computer is fetched off the window's thread while the window stays
// usable; Cancel (closing the window) ends the fetch. Without, its export is read at once.
void CProcessInstalledSoftware::ReadComputer()
{
    // The settings are read at each open; a register that cannot be opened gives the defaults,
    // where live reading is off and the export is used.
    const LiveAuditSettings live = ReadLiveAuditSettings(connectionText_);
    if (!live.enabled) {
        FillList(nullptr);
        return;
    }
    SetTextBox(ctl::review::ComputerText,
               QString("Reading the programs of %1 ...").arg(QString::fromStdString(computerName_)));
    auto* progress = ControlAs<QProgressBar>(ctl::review::Progress);
    // A range of 0 to 0 makes the bar a busy indicator, since the fetch reports no progress.
    progress->setRange(0, 0);
    progress->show();
    // reading_ is kept so that reject can cancel the fetch. The callback wraps whatever fetch came
    // back in a source that holds only this computer.
    reading_ = RunThenCallback(
        this,
        [login = live.login, computer = computerName_](BackgroundWork& work) {
            return FetchRemoteRegistry(login, computer, &work.Cancel());
        },
        [this, login = live.login](RemoteFetch fetch) {
            ControlAs<QProgressBar>(ctl::review::Progress)->hide();
            auto source = std::make_shared<RemoteRegistrySource>(login);
            source->Keep(computerName_, std::move(fetch));
            FillList(source);
        });
}

// An unreachable computer simply gives an empty list.
void CProcessInstalledSoftware::FillList(const std::shared_ptr<RemoteRegistrySource>& live)
{
    CSoftwareInventory inventory;
    // The live source is the registry's first only while this scope lives, which covers Scan; the
    // export path creates no scope.
    std::optional<RegistrySourceScope> scope;
    if (live)
        scope.emplace(live);
    // Scan returns -1 when the registry could not be read, and HeadingText reports that case.
    const bool read = inventory.Scan(computerName_) != -1;
    CADO connection;
    const bool open = connection.SetConnection(connectionText_) == 1;
    std::vector<ListRow> rows;
    std::vector<int> newRows;
    for (const std::string& name : inventory.Names()) {
        // Without a register every lookup would fail alike: the failure has been shown once.
        const ReviewRow found = open ? ReviewRowFor(connection, assetKey_, name) : ReviewRow{name, "", "", true};
        ListRow row;
        row.texts = {QString::fromStdString(found.title), QString::fromStdString(found.state),
                     QString::fromStdString(found.note)};
        // New installations start checked, so pressing OK records them without any other step.
        row.checked = found.isNew;
        row.textColour = StateColour(found.state, found.isNew);
        if (found.isNew)
            newRows.push_back(static_cast<int>(rows.size()));
        rows.push_back(std::move(row));
    }
    List().rows().setRows(std::move(rows));
    // Names and states in the list's font may need more room than the original's columns gave.
    List().WidenColumnsToFit();
    // The window only ever widens here; it never shrinks.
    FitWidthToColumns();
    // New rows are highlighted so that a state chosen from the menu applies to them straight away.
    for (int row : newRows)
        List().selectionModel()->select(List().model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);

    SetTextBox(ctl::review::ComputerText, HeadingText(read, inventory.Count(), static_cast<int>(newRows.size())));
}

void CProcessInstalledSoftware::FitWidthToColumns()
{
    // Matches the Comment column's width set in BuildControls.
    constexpr int kLeastCommentWidth = 230;
    const CListView& list = List();
    const QMargins margins = layout()->contentsMargins();
    // For example, 300 + 60 + 230 + a 17 pixel scroll bar + 2 × 1 frame + 11 + 11 margins gives
    // 631.
    const int wanted = list.columnWidth(kDescription) + list.columnWidth(kStatus) + kLeastCommentWidth +
                       list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth() + margins.left() +
                       margins.right();
    if (width() < wanted)
        resize(wanted, height());
}

QString CProcessInstalledSoftware::HeadingText(bool read, int programs, int notRecorded) const
{
    const QString computer = QString::fromStdString(computerName_);
    if (!read)
        return QString("The programs of %1 cannot be read: its registry is not reachable.").arg(computer);
    // For example, "PC1: 1 program installed, all recorded", or with 12 programs and 3 new, "PC1:
    // 12 programs installed, 3 not recorded yet".
    const QString installed = programs == 1 ? computer + ": 1 program installed"
                                            : QString("%1: %2 programs installed").arg(computer).arg(programs);
    if (notRecorded == 0)
        return installed + ", all recorded";
    return installed + QString(", %1 not recorded yet").arg(notRecorded);
}

void CProcessInstalledSoftware::OnListMenu()
{
    // The menu appears only when rows are highlighted, placed 40 pixels right of the bottom-left
    // of the first highlighted row's description cell, not at the mouse.
    const std::vector<int> highlighted = List().SelectedRows();
    if (highlighted.empty())
        return;
    const QRect row = List().visualRect(List().model()->index(highlighted.front(), kDescription));
    const QPoint at = List().viewport()->mapToGlobal(row.bottomLeft() + QPoint(40, 0));
    if (QAction* chosen = RunMenu(*menu_, at))
        RunCommand(chosen->data().toInt());
}

void CProcessInstalledSoftware::RunCommand(int command)
{
    switch (command) {
    case kUnapproved:
    case kApproved:
    case kFreeWare:
    case kShareWare:
    case kInternal:
        // Depends on the five state commands being consecutive from kUnapproved in the order of
        // kApprovalStates; the order of the case labels does not matter.
        SetHighlightedState(kApprovalStates[command - kUnapproved]);
        break;
    case kSelectAll:
        CheckRows(true, false);
        break;
    case kDeselectAll:
        CheckRows(false, false);
        break;
    case kSelectHighlighted:
        CheckRows(true, true);
        break;
    case kDeselectHighlighted:
        CheckRows(false, true);
        break;
    default:
        break;
    }
}

void CProcessInstalledSoftware::SetHighlightedState(const QString& state)
{
    ChangeHighlighted(kStatus, state, kStateSetText);
}

void CProcessInstalledSoftware::OnNoteChanged(const QString& text)
{
    // Each keystroke rewrites the note of every highlighted row, so changing the highlight and
    // typing again edits the new rows.
    ChangeHighlighted(kComment, text, kNoteTypedText);
}

// An operator's change: the text goes into the column of every highlighted row, which is checked
// for saving and drawn in the colours of a change.
void CProcessInstalledSoftware::ChangeHighlighted(int column, const QString& text, const QColor& textColour)
{
    // Rows that are not highlighted are left untouched; the near-black background marks rows that
    // are not saved yet.
    for (int r : List().SelectedRows())
        List().rows().updateRow(r, [&](ListRow& row) {
            row.texts[column] = text;
            row.checked = true;
            row.background = kEditedBackground;
            row.textColour = textColour;
        });
}

void CProcessInstalledSoftware::CheckRows(bool checked, bool highlightedOnly)
{
    // With highlightedOnly false, every row is checked or unchecked.
    for (int r = 0; r < List().ItemCount(); ++r)
        if (!highlightedOnly || List().IsSelected(r))
            List().SetChecked(r, checked);
}

bool CProcessInstalledSoftware::SaveChecked()
{
    CADO connection;
    const int rows = List().ItemCount();
    auto* progress = ControlAs<QProgressBar>(ctl::review::Progress);
    // The maximum is at least 1 so that an empty list still gives a valid range.
    progress->setRange(1, std::max(rows, 1));
    // Rows but no asset key: nothing is saved and accept keeps the window open.
    if (rows > 0 && assetKey_ == 0)
        return false;
    if (connection.SetConnection(connectionText_) != 1)
        return false;
    progress->show();
    std::vector<int> listRows;
    std::vector<ReviewRow> checked;
    // Only checked rows are collected; listRows[i] records which list row supplied checked[i].
    for (int r = 0; r < rows; ++r) {
        if (!List().IsChecked(r))
            continue;
        listRows.push_back(r);
        checked.push_back({List().ItemText(r, kDescription).toStdString(), List().ItemText(r, kStatus).toStdString(),
                           List().ItemText(r, kComment).toStdString(), false});
    }
    // A row the database refused stays checked, to be saved again; the window stays open.
    const int failed = SaveReviewRows(connection, assetKey_, checked, [&](size_t i, bool saved) {
        // Called once for each collected row, with its index in checked, which listRows maps back
        // to the list.
        if (saved)
            List().SetChecked(listRows[i], false);
        progress->setValue(listRows[i]);
    });
    return failed == 0;
}

void CProcessInstalledSoftware::reject()
{
    // The fetch is cancelled before the window closes, so it ends rather than running on with
    // nothing to show it.
    reading_.Cancel();
    CDialog::reject();
}

void CProcessInstalledSoftware::accept()
{
    // The window closes only when every checked row was saved; otherwise it stays open with the
    // failed rows still checked.
    if (SaveChecked())
        CDialog::accept();
}
