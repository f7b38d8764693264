#pragma once
// CTamberlyDlg: the register's main window. It shows one asset of the current set at a time,
// steps through the set, changes and adds assets, finds assets and lists those due for testing.
//
// The asset form's mode is one value (FormMode, formmode.h), changed only by SetMode, which checks
// each change against the transitions below. The buttons shown follow from the mode alone
// (ApplyModeGroups):
//
//   mode           | FormMode    | shown
//   ---------------+-------------+-----------------------------------------------------------------
//   browse         | Browse      | navigation, New, Del, Find, both due lists, the lists
//   changed        | Changed     | Accept, Cancel (the edit group)
//   new            | New         | Accept, Cancel (the edit group)
//   find           | Find        | Accept, Cancel, the search texts, "Cert Ex&p", the lists
//   find, changed  | FindChanged | as find, less "Cert Ex&p" and the lists (edit group too)
//
//   from          | event                       | to            | done by
//   --------------+-----------------------------+---------------+---------------------------------
//   browse        | user edits a field          | changed       | OnFieldChanged
//   browse        | "&New"                      | new           | Navigate(New): ClearForm
//   browse        | "&Find"                     | find          | StartFind
//   find          | user edits a search text    | find, changed | OnFieldChanged
//   find          | "Cert Ex&p"                 | find          | ListDueSoon: the list's first asset
//                 |                             |               | fills the search texts
//   find, changed | the asset is shown again    | find          | ShowAsset: DropChange
//   changed       | Accept, saved               | browse        | SaveAsset(false), ShowAsset
//   new           | Accept, saved               | browse        | SaveAsset(true), LoadSet, ShowAsset
//   find (any)    | Accept                      | browse        | RunFind
//   any           | Cancel, Escape              | browse        | OnCancel: ShowAsset(CurrentAssetID)
//   any           | Accept, refused             | the same      | the reason has been shown
//   changed       | "No" to a change elsewhere  | browse        | SaveAsset: DropChange, ShowAsset
//   changed, new  | Exit, close                 | asks first    | reject: "Save changes to this asset?"
//   changed       | "R&eload", dropping changes | browse        | OnReload: OnCancel
//
// Every query runs on the window's own connection, opened once when the window starts.

#include "assetrecord.h"
#include "background.h"
#include "cado.h"
#include "cdialog.h"
#include "changefeed.h"
#include "controlids.h"
#include "formmode.h"
#include "resulttable.h"

#include <QDateTime>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAuditWindowRun;
class QAction;
class QMenu;
class QSocketNotifier;

class CTamberlyDlg : public CDialog {
    Q_OBJECT
public:
    explicit CTamberlyDlg(QWidget* parent = nullptr);

    // Texts that other windows read.
    const std::string& ConnectionText() const { return connectionText_; }
    const std::string& CurrentQuery() const { return currentQuery_; }
    const std::string& SearchCondition() const { return searchCondition_; }
    const std::string& SearchDescription() const { return searchDescription_; }
    int CurrentAssetID() const { return currentAssetId_; }
    int CurrentPosition() const { return currentPosition_; }
    int RecordCount() const { return static_cast<int>(setKeys_.size()); }
    FormMode Mode() const { return mode_; }
    bool NewMode() const { return mode_ == FormMode::New; }
    bool FindMode() const { return Finding(mode_); }
    bool Modified() const { return mode_ == FormMode::Changed || mode_ == FormMode::FindChanged; }

    // Why "&Del" deletes nothing, and why the group managers' "..." is disabled.
    static constexpr const char* kAssetsAreKept =
        "Assets are never deleted, so that their history stays: to take one out of use, set its Status to "
        "\"Disposed\".";
    static constexpr const char* kNoGroupManagers = "Group managers are not kept in this register yet.";
    static constexpr const char* kSyncWaitsForTheAudit =
        "Sync not started: the audit is running. Stop it or let it end, then synchronise.";
    static constexpr const char* kCarriedOver =
        "Taken over from the asset shown before: change it if this asset's differs.";

    // The clock of the due lists (the current local time unless a test sets another).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // What the title band says under the program's name.
    const QString& TitleBandSubtitle() const { return subtitle_; }

    // The menu that a right click on the window's background opens.
    QMenu* SystemMenu() const { return systemMenu_; }

    // The asset form.
    int LoadSet(const std::string& query);
    void Navigate(FormAction action);
    int ShowAsset(int key);
    void ClearForm();
    int SaveAsset(bool isNew);

    // Opens one of the lists (by its list code) in the list window; returns how it was closed.
    int OpenList(const std::string& listCode);

    // Search and due lists.
    void StartFind();
    void RunFind();
    void ListOverdue(const QDateTime& now);
    void ListDueSoon(const QDateTime& now);

    // Exchanges the assets with the accounts system (the hidden "S&ync Sage", in the system menu),
    // off the window's thread; returns at once.
    void SyncAccounts();
    bool SyncRunning() const { return sync_.Running(); }

    // Shows the asset with the tag typed (or scanned) into "Go to tag", or says that none has it.
    void GoToTag();

public slots:
    // Exit, the close button and closing the window: asks first when typing would be lost.
    void reject() override;

protected:
    void OnInitDialog() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The background menu's commands, in their order there (the table in tamberlydlg.cpp).
    enum class MenuCommand {
        AuditAll,
        StopAudit,
        SoftwareList,
        PrintAudit,
        TestConnection,
        SyncSage,
        NetFindAll,
        About,
        Count
    };
    QAction* MenuAction(MenuCommand command) const { return menuActions_[static_cast<size_t>(command)]; }

    // Building the window (tamberlydlglayout.cpp).
    void BuildControls();
    void BuildSystemMenu();
    void PaintBackground(const QString& subtitle);
    void ConnectButtons();
    void ConnectFieldChanges();
    void ConnectListButtons();   // listbuttons.cpp
    void ConnectAuditCommands(); // tamberlydlgaudit.cpp

    // Start-up (tamberlydlg.cpp).
    void OpenRegister();
    bool AgreeToOpenRegister();
    bool RegisterOpen() const { return connection_.State() == 1; }
    bool RegisterReadOnly() const;

    // Modes and the form (assetform.cpp).
    void SetMode(FormMode to); // asserts that the table above has the change
    void DropChange();         // changed: browse; find, changed: find
    void ApplyModeGroups();
    void OnFieldChanged();
    void OnAccept();
    bool AcceptNewAsset();
    bool AcceptChangedAsset();
    void OnCancel();
    void ShowStoredAsset();
    // Word of other users' saves, on a register on a server (changedelsewhere.cpp).
    void ListenForChanges();
    void TakeChanges();
    void StopListening();
    void OnReload();
    void StartNewAsset();
    // Marks the fields a new asset takes over from the asset shown before, until the user changes
    // them; `on` false clears every mark.
    void MarkCarriedOver(bool on);
    void MarkCarriedOver(ctl::Control field, bool on);
    void ShowPosition();
    void ShowNetworkName(const std::string& name);
    bool ReadForm(AssetRecord& asset) const;

    // Search (assetsearch.cpp).
    void LoadSelection(const std::string& condition, const std::string& description, bool keepFindMode);

    // "Go to tag" (gototag.cpp).
    void ConnectGoToTag();
    int PositionOf(int assetId) const; // in the loaded set, from 1; 0 when not in it
    int KeyAt(int position) const;     // the key at a position from 1; 0 outside the set

    // The title band's counts of the due lists (duecounts.cpp).
    void ConnectDueCounts();
    void ShowDueCounts();
    void FitDueCounts();

    // The software audit (tamberlydlgaudit.cpp).
    void OpenSoftwareReview();
    void OpenSoftwareList();
    void PrintAuditReport();
    void TestLiveConnection();
    // Stops the audit run and cancels a connection test and a sync: their `net` calls end at once,
    // the sync changes nothing.
    void EndBackgroundWork();
    // While the sync runs, nothing that writes to the register can be started (tamberlydlg.cpp).
    void HoldChangesDuringSync(bool hold);

    // Commands of the window (tamberlydlg.cpp).
    void OnAbout();
    void OnNetFindAll();
    void OnHelp();
    void OnTestValidChanged();

    std::string connectionText_;
    CADO connection_;
    std::string currentQuery_;
    std::string searchCondition_;
    std::string searchDescription_;
    std::vector<int> setKeys_; // the keys of the assets in the set, in the order shown
    ResultTable loadedAsset_;  // the shown asset's row as it was read, to see others' changes
    int currentPosition_ = 0;
    int currentAssetId_ = 0;
    FormMode mode_ = FormMode::Browse;
    bool filling_ = false; // fields are being filled by the program, not the user
    bool hasNetworkName_ = false;
    bool changedElsewhere_ = false; // another user saved the shown asset since it was read
    std::unique_ptr<ChangeFeed> changeFeed_;
    QSocketNotifier* feedNotifier_ = nullptr;
    std::function<QDateTime()> clock_;
    QMenu* systemMenu_ = nullptr;
    QString subtitle_;
    std::array<QAction*, static_cast<size_t>(MenuCommand::Count)> menuActions_{};
    CAuditWindowRun* auditRun_ = nullptr;
    BackgroundTask connectionTest_;
    BackgroundTask sync_;
    std::vector<QWidget*> heldBySync_; // the controls the sync disabled, enabled again at its end
};
