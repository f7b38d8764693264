#pragma once
// CEditorDlg: what the six editors share. An editor adds a record, or changes one, of a reference
// table: its opener configures it, shows it modally and gets OK when a save succeeded. The window
// is caption-less and shaped by its background picture, dragged by its background, with Accept
// (Enter), Cancel (Escape) and a close button. It opens with the keyboard in its first field; Tab
// goes through the fields top to bottom, then Accept and Cancel.
//
// An editor is its controls and its statements: it builds its controls in its constructor and
// overrides the four steps below; loading and saving are done here.
//
//   LoadRecord(key):  ClearFields; for a change, run LoadQuery(key) and ShowRow the row found.
//   SaveRecord:       ComposeSave (false: refused, nothing runs); run the statement on a new
//                     connection; saved: OK (a new record's key kept); refused, or a change to a
//                     record that is gone: the editor stays with the typing.

#include "cdialog.h"
#include "formbuilder.h"
#include "resulttable.h"

#include <QString>
#include <memory>
#include <string>

// The controls every editor has, by number.
namespace ctl::editor {
Q_NAMESPACE
enum Control : int { Accept = 1135, Cancel = 2, CloseBox = 1054, MinimizeBox = 1053 };
Q_ENUM_NS(Control)
} // namespace ctl::editor

class QComboBox;

class CEditorDlg : public CDialog {
    Q_OBJECT
public:
    void SetNewRecord(bool on) { newRecord_ = on; }
    void SetConnectionText(const std::string& text) { connectionText_ = text; }
    void SetAssetId(int assetKey) { assetKey_ = assetKey; }
    void SetRecordId(int key) { recordKey_ = key; }
    // After a saved new record, its key.
    int GetRecordId() const { return recordKey_; }

    void LoadRecord(int key);
    void SaveRecord();

protected:
    struct Frame {
        QString title;
        QString subtitle;
        bool minimiseButton = true; // the hidden one; one editor has none
        int width = 365;            // dialog units
        int height = 218;
    };
    CEditorDlg(const Frame& frame, QWidget* parent);

    bool NewRecord() const { return newRecord_; }
    const std::string& ConnectionText() const { return connectionText_; }
    int AssetId() const { return assetKey_; }

    // The editor's controls, in dialog units; the fields start below the title band.
    FormBuilder& Form() { return *form_; }
    static int FieldRow(int n, int step = 16) { return 34 + n * step; }
    static constexpr int kLabelX = 16, kLabelWidth = 98, kFieldX = 118, kFieldWidth = 228;

    virtual void ClearFields() = 0;
    virtual std::string LoadQuery(int key) const = 0;
    virtual void ShowRow(const ResultTable& row) = 0;
    // The insert or update to run; false when the typing cannot be saved (say why first).
    virtual bool ComposeSave(std::string& statement) = 0;

    // A box's text as it is stored: blanks at either end dropped.
    std::string Field(ControlId id) const;
    // True when `text` is not empty; otherwise says that `field` must be filled in.
    static bool Required(const std::string& text, const QString& field);

    void OnInitDialog() override;

private:
    void BuildFrame(const Frame& frame);
    void ArrangeFocus();
    void SayRecordIsGone();

    std::unique_ptr<FormBuilder> form_;
    bool newRecord_ = false;
    std::string connectionText_;
    int assetKey_ = 0;
    int recordKey_ = 0;
};
