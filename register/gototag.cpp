// "Go to tag": a USB barcode or QR scanner types the tag on an asset's label followed by Enter; the
// main window shows that asset at once, or says that no asset has the tag. Ctrl+G puts the cursor
// in the box, its text selected, so that the next scan replaces the last.

#include "tamberlydlg.h"

#include "messagebox.h"
#include "valuetext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <algorithm>

void CTamberlyDlg::ConnectGoToTag()
{
    auto* box = ControlAs<QLineEdit>(ctl::GoToTag);
    // Enter in the box is the box's alone: passed on, it would press the form's default button and
    // save a change the user was making.
    box->installEventFilter(this);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this, [box] {
        box->setFocus(Qt::ShortcutFocusReason);
        box->selectAll();
    });
}

bool CTamberlyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Control(ctl::GoToTag) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GoToTag();
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

int CTamberlyDlg::PositionOf(int assetId) const
{
    const auto found = std::find(setKeys_.begin(), setKeys_.end(), assetId);
    return found == setKeys_.end() ? 0 : static_cast<int>(found - setKeys_.begin()) + 1;
}

int CTamberlyDlg::KeyAt(int position) const
{
    return position >= 1 && position <= RecordCount() ? setKeys_[static_cast<size_t>(position - 1)] : 0;
}

void CTamberlyDlg::GoToTag()
{
    auto* box = ControlAs<QLineEdit>(ctl::GoToTag);
    const QString tag = box->text().trimmed();
    box->selectAll(); // the next scan replaces this one
    if (tag.isEmpty())
        return;
    if (mode_ != FormMode::Browse) {
        ShowMessage("Accept or cancel what the form holds first, then go to the tag.", "Go to Tag", MessageButtons::Ok,
                    MessageIcon::Information);
        return;
    }
    ColumnTable columns;
    ResultTable found;
    if (connection_.GetADOData(AssetByTagQuery(tag.toStdString()), columns, found) < 1) {
        ShowMessage(QString("No asset has the tag \"%1\".").arg(tag), "Go to Tag", MessageButtons::Ok,
                    MessageIcon::Information);
        return;
    }
    const int assetId = TextToInt(GetCellText(0, 0, found));
    // An asset outside the current search is shown among all assets.
    if (PositionOf(assetId) == 0 && LoadSet(kAllAssetsQuery)) {
        currentQuery_ = kAllAssetsQuery;
        searchCondition_.clear();
        searchDescription_.clear();
    }
    const int position = PositionOf(assetId);
    if (position == 0)
        return; // gone between the two reads; the set shown is all assets
    currentPosition_ = position;
    ShowPosition();
}
