#pragma once
// CMaintainList: the list window (dialog 133). It shows the rows of one query and lets the user
// add a row or change the selected one through its editor (also by a double click or Enter on the
// row), delete the selected row, refresh, export and print the list. It knows no table of its own: its opener
// configures it.
//
//   CMaintainList list(parent);
//   list.Configure(config, connectionText);   // or the setters one by one
//   RunModal(list);                           // OK or Cancel, as the user closed it
//
// Each reload and delete opens its own connection; the window holds none between actions.

#include "cdialog.h"
#include "listqueries.h"

#include <string>

// The list window's controls, by number.
namespace ctl::list {
Q_NAMESPACE
enum Control : int {
    List = 1126,
    Ok = 1,
    Cancel = 2,
    New = 1041,
    Print = 1089,
    PrintLabels = 1092, // the equipment list only: a label for each asset listed
    CellEdit = 1064     // hidden; the software list edits its licence counts in it
};
Q_ENUM_NS(Control)
} // namespace ctl::list

class CListView;
class QMenu;

class CMaintainList : public CDialog {
    Q_OBJECT
public:
    // The commands of the right-click menu, by number; Export is the one beyond the original.
    enum Command { kAddItem = 135, kEditItem = 136, kDeleteItem = 137, kRefresh = 138, kExport = 139 };

    explicit CMaintainList(QWidget* parent = nullptr);

    void SetConnectionText(const std::string& text) { connectionText_ = text; }
    void SetQuery(const std::string& text) { query_ = text; }
    void SetTableName(const std::string& text) { tableName_ = text; }
    void SetListCode(const std::string& text) { listCode_ = text; }
    void SetEditor(EditorNumber editor) { editor_ = editor; }
    void SetAssetId(int assetKey) { assetKey_ = assetKey; }
    void SetCheckBoxes(bool on) { checkBoxes_ = on; }
    void SetListTitle(const std::string& text) { listTitle_ = text; }
    void SetPageHeading(const std::string& text) { pageHeading_ = text; }
    void SetFooterLeft(const std::string& text) { footerLeft_ = text; }
    void SetFooterMiddle(const std::string& text) { footerMiddle_ = text; }
    // The caption; ListTitle when there is none.
    void SetCaption(const std::string& text) { caption_ = text; }
    // Every setter at once, from one of the main window's lists.
    void Configure(const ListConfig& config, const std::string& connectionText);

    const std::string& Query() const { return query_; }
    const std::string& ConnectionText() const { return connectionText_; }
    CListView& List() const;
    // The key of the lowest selected row in list order; 0 when no row is selected.
    int SelectedKey() const;

    // Runs the query again and refills the list; a window built on this one adds to it.
    virtual void ReloadList();
    void OpenEditor(EditorNumber editor, bool newRecord);
    void DeleteSelected();
    void ExportToCsv();
    void PrintList();
    // Labels with QR codes for the assets listed, in the order shown.
    void PrintLabels();
    std::vector<int32_t> ShownKeys() const;

protected:
    // For a window whose rows are edited in place: a double click, Enter or a heading's click
    // then does nothing of its own, and the rows stay in the order the query gives them.
    void KeepRowsAsListed();

    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void LayOut();
    void OnListMenu(const QPoint& pos);
    void RunCommand(int command);
    void EditSelected();
    void ExplainMissingEditor();
    int SelectedRow() const;

    std::string connectionText_;
    std::string query_;
    std::string tableName_;
    std::string listCode_;
    EditorNumber editor_ = EditorNumber::None;
    int assetKey_ = 0;
    bool checkBoxes_ = false;
    std::string listTitle_;
    std::string pageHeading_;
    std::string footerLeft_;
    std::string footerMiddle_;
    std::string caption_;
    bool rowsOpenEditor_ = true;
    QMenu* menu_ = nullptr;
};
