#include "maintainsoftwarelist.h"

#include "cado.h"
#include "licences.h"
#include "listview.h"
#include "messagebox.h"
#include "valuetext.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// The list has no right-click menu: its caption says how a count is changed instead.
const char kCaption[] = "Select item to change, then type its number of licences.";
const QColor kOverUsed(200, 0, 0);

} // namespace

CMaintainSoftwareList::CMaintainSoftwareList(QWidget* parent) : CMaintainList(parent)
{
    setWindowTitle(kCaption);
    List().setContextMenuPolicy(Qt::NoContextMenu);
    KeepRowsAsListed(); // a click edits a row's count in place, and New's editor is the supplier's
    List().installEventFilter(this);
    connect(&List(), &QAbstractItemView::clicked, this, &CMaintainSoftwareList::StartEdit);
    Edit().installEventFilter(this);
    // "&Print" does nothing here, so it is not offered.
    auto* print = ControlAs<QPushButton>(ctl::list::Print);
    print->disconnect();
    print->hide();
}

void CMaintainSoftwareList::OnInitDialog()
{
    CMaintainList::OnInitDialog();
    setWindowTitle(kCaption);
}

QLineEdit& CMaintainSoftwareList::Edit() const { return *ControlAs<QLineEdit>(ctl::list::CellEdit); }

void CMaintainSoftwareList::ReloadList()
{
    CMaintainList::ReloadList();
    CListView& list = List();
    // The counts' columns are 90 wide, or as wide as their headings need in the list's font.
    const QFontMetrics heading(list.horizontalHeader()->font());
    for (int c = kLicenceInstallations; c < list.rows().columnCount(); ++c) {
        const QString text = list.rows().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        list.setColumnWidth(c, std::max(90, heading.horizontalAdvance(text) + 24));
    }
    FitTitleColumn();
    for (int r = 0; r < list.ItemCount(); ++r)
        ShowOverUse(r);
}

// The titles are 300 wide, or take the room the counts leave.
void CMaintainSoftwareList::FitTitleColumn()
{
    CListView& list = List();
    int counts = 0;
    for (int c = kLicenceInstallations; c < list.rows().columnCount(); ++c)
        counts += list.columnWidth(c);
    // The viewport may not have followed a resize yet: measure from the list itself.
    const int room = list.width() - 2 * list.frameWidth() - list.verticalScrollBar()->sizeHint().width();
    list.setColumnWidth(kLicenceTitle, std::max(300, room - counts));
}

void CMaintainSoftwareList::resizeEvent(QResizeEvent* event)
{
    CMaintainList::resizeEvent(event);
    EndEdit(); // the cell moves from under the box
    FitTitleColumn();
}

void CMaintainSoftwareList::ShowOverUse(int row)
{
    int licences = 0;
    ReadLicenceCount(List().ItemText(row, kLicenceCount).toStdString(), licences);
    const bool overUsed = TextToInt(List().ItemText(row, kLicenceInstallations).toStdString()) > licences;
    List().rows().updateRow(
        row, [overUsed](ListRow& r) { r.textColour = overUsed ? std::optional<QColor>(kOverUsed) : std::nullopt; });
}

void CMaintainSoftwareList::StartEdit()
{
    CListView& list = List();
    QLineEdit& edit = Edit();
    for (int row : list.SelectedRows()) {
        const QRect cell = list.visualRect(list.model()->index(row, kLicenceCount));
        edit.setGeometry(QRect(list.viewport()->mapTo(this, cell.topLeft()), cell.size()));
        edit.setText(list.ItemText(row, kLicenceCount));
        edit.show();
        edit.raise();
        edit.setFocus();
        edit.selectAll();
        editedRow_ = row;
        editing_ = true;
    }
}

void CMaintainSoftwareList::EndEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    QLineEdit& edit = Edit();
    edit.hide(); // a box left over a cell would stay put while the list scrolls under it
    if (editedRow_ >= List().ItemCount() || edit.text() == List().ItemText(editedRow_, kLicenceCount))
        return;
    const QString typed = edit.text();
    List().rows().updateRow(editedRow_, [&typed](ListRow& r) {
        r.texts[kLicenceCount] = typed;
        r.checked = true;
    });
    ShowOverUse(editedRow_);
}

void CMaintainSoftwareList::MoveTo(int row)
{
    if (row < 0 || row >= List().ItemCount())
        return;
    editedRow_ = row;
    const QModelIndex index = List().model()->index(row, 0);
    List().selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Keys in the list: the right arrow starts an edit, the up and down arrows move, and Enter does
// not press OK (the edit box's Enter ends an edit instead).
bool CMaintainSoftwareList::OnListKey(int key)
{
    switch (key) {
    case Qt::Key_Right:
        StartEdit();
        return true;
    case Qt::Key_Down:
        MoveTo(editedRow_ + 1);
        return true;
    case Qt::Key_Up:
        MoveTo(editedRow_ - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

bool CMaintainSoftwareList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &List() && event->type() == QEvent::KeyPress)
        return OnListKey(static_cast<QKeyEvent*>(event)->key());
    if (watched != &Edit())
        return CMaintainList::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        EndEdit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            Edit().setText(List().ItemText(editedRow_, kLicenceCount));
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            EndEdit();
            List().setFocus();
            return true;
        }
        // As in a spreadsheet: the arrows take the count and go on to the row above or below.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            EndEdit();
            List().setFocus();
            MoveTo(editedRow_ + (key == Qt::Key_Down ? 1 : -1));
            StartEdit();
            return true;
        }
    }
    return CMaintainList::eventFilter(watched, event);
}

int CMaintainSoftwareList::SaveLicences()
{
    EndEdit();
    CADO connection;
    connection.SetConnection(ConnectionText());
    CListView& list = List();
    int saved = 0;
    QStringList notWhole;
    for (int r = 0; r < list.ItemCount(); ++r) {
        if (!list.IsChecked(r))
            continue;
        const QString typed = list.ItemText(r, kLicenceCount);
        switch (SaveLicenceCount(connection, list.ItemData(r), typed.toStdString())) {
        case LicenceSave::Saved:
            ++saved;
            break;
        case LicenceSave::NotAWholeNumber:
            // Stays checked with what was typed, to be put right rather than typed again.
            notWhole << QString("%1: \"%2\"").arg(list.ItemText(r, kLicenceTitle), typed);
            continue;
        case LicenceSave::Failed:
            break;
        }
        list.SetChecked(r, false);
        list.scrollTo(list.model()->index(r, 0));
    }
    if (!notWhole.isEmpty())
        ShowMessage("A number of licences must be a whole number (0, 1, 2 ...). These were not saved:\n\n" +
                        notWhole.join("\n"),
                    {}, MessageButtons::Ok, MessageIcon::Warning);
    return saved;
}

void CMaintainSoftwareList::accept()
{
    if (SaveLicences() > 0 && !AnyRefused())
        CMaintainList::accept();
}

bool CMaintainSoftwareList::AnyRefused() const
{
    for (int r = 0; r < List().ItemCount(); ++r)
        if (List().IsChecked(r))
            return true;
    return false;
}
