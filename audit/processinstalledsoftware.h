#pragma once
// CProcessInstalledSoftware: the software review of one computer (dialog 143). It lists every
// program installed on the computer now, read live through its registry (off the window's thread
// when live reading is on, the window usable meanwhile), each with the approval
// state and note recorded for the asset; programs not recorded yet open checked and highlighted.
// The operator sets states from the list's right-click menu and types notes for the highlighted
// rows; OK saves the checked rows and closes, Cancel writes nothing.
//
//   CProcessInstalledSoftware review(parent);
//   review.SetAssetId(assetKey);
//   review.SetConnectionText(connectionText);
//   review.SetComputerName(netName);
//   RunModal(review);
//
// Every lookup and the saving run on connections of its own.

#include "background.h"
#include "cdialog.h"

#include <QColor>
#include <memory>
#include <string>

// The review's controls, by number.
namespace ctl::review {
Q_NAMESPACE
enum Control : int { List = 1145, Progress = 1045, Note = 1129, ComputerText = 1146, Ok = 1, Cancel = 2 };
Q_ENUM_NS(Control)
} // namespace ctl::review

class CListView;
class QMenu;
class RemoteRegistrySource;

class CProcessInstalledSoftware : public CDialog {
    Q_OBJECT
public:
    // The commands of the list's menu (menu 151), by number.
    enum Command {
        kUnapproved = 153,
        kApproved = 154,
        kFreeWare = 155,
        kShareWare = 156,
        kInternal = 157,
        kSelectAll = 1066,
        kDeselectAll = 1096,
        kSelectHighlighted = 1099,
        kDeselectHighlighted = 1068
    };

    explicit CProcessInstalledSoftware(QWidget* parent = nullptr);

    void SetAssetId(int assetKey) { assetKey_ = assetKey; }
    void SetConnectionText(const std::string& text) { connectionText_ = text; }
    void SetComputerName(const std::string& name) { computerName_ = name; }

    CListView& List() const;
    // The text colour a row is given for its recorded state when the list fills ("" and states
    // the table does not know: the window's ink).
    static QColor StateColour(const std::string& state, bool isNew);

    void RunCommand(int command);
    // Saves the checked rows, unchecking each row saved. Returns false when there are rows but no
    // asset to save them for (nothing is written), or when a row could not be saved (it stays
    // checked; the connection has shown why).
    bool SaveChecked();

public slots:
    // OK: saves the checked rows, then closes.
    void accept() override;
    // Cancel: ends a live read under way at once, then closes.
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void BuildMenu();
    void ReadComputer();
    void FillList(const std::shared_ptr<RemoteRegistrySource>& live);
    QString HeadingText(bool read, int programs, int notRecorded) const;
    void FitWidthToColumns();
    void OnListMenu();
    void OnNoteChanged(const QString& text);
    void SetHighlightedState(const QString& state);
    void ChangeHighlighted(int column, const QString& text, const QColor& textColour);
    void CheckRows(bool checked, bool highlightedOnly);

    int assetKey_ = 0;
    std::string connectionText_;
    std::string computerName_;
    QMenu* menu_ = nullptr;
    BackgroundTask reading_;
};
