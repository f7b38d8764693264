#pragma once
// CAddEditAssetTypeDlg (editor 140): adds and changes equipment types and what they are
// (electrical, a computer, networked, safety equipment).

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the equipment type editor, by number.
namespace ctl::assettype {
Q_NAMESPACE
enum Control : int { Description = 1133, Electrical = 1030, Computer = 1136, Networked = 1110, Safety = 1106 };
Q_ENUM_NS(Control)
} // namespace ctl::assettype

class CAddEditAssetTypeDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditAssetTypeDlg(QWidget* parent = nullptr);

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return EquipmentTypeLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;
};
