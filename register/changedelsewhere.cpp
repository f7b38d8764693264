// Word from the server that another user saved or removed the shown asset: the window says so and
// offers to show it as stored, never touching what is being typed. A save over it still asks
// first (SaveAsset), so the word only comes earlier; without a feed nothing else changes.

#include "changefeed.h"
#include "messagebox.h"
#include "tamberlydlg.h"

#include <QPushButton>
#include <QSocketNotifier>

// Opens the feed once the register is open, and again after its connection was lost: at the next
// asset shown, so that a server that is away costs one attempt a step, not a loop.
void CTamberlyDlg::ListenForChanges()
{
    if (changeFeed_ || !RegisterOpen())
        return;
    changeFeed_ = connection_.OpenChangeFeed();
    if (!changeFeed_)
        return;
    feedNotifier_ = new QSocketNotifier(changeFeed_->Socket(), QSocketNotifier::Read, this);
    connect(feedNotifier_, &QSocketNotifier::activated, this, &CTamberlyDlg::TakeChanges);
}

void CTamberlyDlg::TakeChanges()
{
    std::vector<RowChange> changes;
    const bool open = changeFeed_->Take(changes);
    // This window's own saves come back too; they carry its connection's session.
    const int own = connection_.ServerSession();
    for (const RowChange& change : changes) {
        if (change.table == "Asset" && change.key == currentAssetId_ && change.session != own) {
            changedElsewhere_ = true;
            ApplyModeGroups();
        }
    }
    if (!open)
        StopListening();
}

void CTamberlyDlg::StopListening()
{
    // Called from the notifier's own signal: it goes once that returns.
    feedNotifier_->setEnabled(false);
    feedNotifier_->deleteLater();
    feedNotifier_ = nullptr;
    changeFeed_.reset();
}

void CTamberlyDlg::OnReload()
{
    if (Modified() &&
        ShowMessage("Someone else saved this asset after you began changing it.\n\n"
                    "Drop your changes and show the asset as it is stored now?",
                    {}, MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No) != QMessageBox::Yes)
        return;
    OnCancel(); // the stored asset, or, when it was removed, the one now at its place
}
