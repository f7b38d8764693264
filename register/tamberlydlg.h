#pragma once
// CTamberlyDlg: the register's main window. It shows one asset of the current set at a time,
// steps through the set, changes and adds assets, finds assets and lists those due for testing.
//
// The asset form's modes (flags NewMode, Modified, FindMode; all clear in browse mode):
//
//   from     | event                  | to       | done by
//   ---------+------------------------+----------+------------------------------------------
//   browse   | user edits a field     | changed  | OnFieldChanged (edit group on)
//   browse   | "&New"                 | new      | Navigate(5): ClearForm, edit group on
//   browse   | "&Find"                | find     | StartFind: find group on
//   changed  | Accept, saved          | browse   | SaveAsset(false), ShowAsset
//   new      | Accept, saved          | browse   | SaveAsset(true), LoadSet, ShowAsset
//   find     | Accept                 | browse   | RunFind
//   any      | Cancel                 | browse   | OnCancel: ShowAsset(CurrentAssetID)
//   any      | Accept, refused        | the same | the database's message has been shown
//
// Every query runs on the window's own connection, opened once when the window starts.

#include "cado.h"
#include "cdialog.h"
#include "resulttable.h"

#include <QDateTime>
#include <functional>
#include <string>

class CDatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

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
    int RecordCount() const { return recordCount_; }
    bool NewMode() const { return newMode_; }
    bool FindMode() const { return findMode_; }
    bool Modified() const { return modified_; }

    // The clock of the due lists (the current local time unless a test sets another).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // The menu that a right click on the window's background opens.
    QMenu* SystemMenu() const { return systemMenu_; }

    // The asset form.
    int LoadSet(const std::string& query);
    void Navigate(int action);
    int ShowAsset(int key);
    void ClearForm();
    int SaveAsset(bool isNew);

    // Search and due lists.
    void StartFind();
    void RunFind();
    void ListOverdue(const QDateTime& now);
    void ListDueSoon(const QDateTime& now);

protected:
    void OnInitDialog() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Building the window (tamberlydlglayout.cpp).
    void BuildControls();
    void BuildSystemMenu();
    QLabel* AddLabel(int id, const QString& text, int x, int y, int w, int h = 10);
    QPushButton* AddButton(int id, const QString& text, int x, int y, int w, int h = 14);
    QLineEdit* AddTextBox(int id, int x, int y, int w, int maxLength = 32767);
    QComboBox* AddList(int id, int x, int y, int w);
    CDatePicker* AddDatePicker(int id, int x, int y, int w);
    void ConnectButtons();
    void ConnectFieldChanges();

    // Modes and groups (assetform.cpp).
    void SetEditGroup(bool on);
    void SetFindGroup(bool on);
    void OnFieldChanged();
    void OnAccept();
    void OnCancel();
    void ShowPosition();
    void ShowNetworkName(const std::string& name);
    void SetTextBox(int id, const QString& text);
    QString TextOf(int id) const;
    std::string DateLiteral(int pickerId) const;
    int KeyOf(int listId) const;
    void SelectKey(int listId, int key);
    std::string InsertStatement() const;
    std::string UpdateStatement() const;

    // Search (assetsearch.cpp).
    void LoadSelection(bool keepFindMode);

    // Commands of the window (tamberlydlg.cpp).
    void OnAbout();
    void OnHelp();
    void OnTestValidChanged();

    std::string connectionText_;
    CADO connection_;
    std::string currentQuery_;
    std::string searchCondition_;
    std::string searchDescription_;
    ResultTable recordIndex_;
    int recordCount_ = 0;
    int currentPosition_ = 0;
    int currentAssetId_ = 0;
    bool newMode_ = false;
    bool findMode_ = false;
    bool modified_ = false;
    bool filling_ = false;       // fields are being filled by the program, not the user
    bool hasNetworkName_ = false;
    std::function<QDateTime()> clock_;
    QMenu* systemMenu_ = nullptr;
};
