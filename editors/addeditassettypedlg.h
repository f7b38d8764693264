#pragma once
// CAddEditAssetTypeDlg (editor 140): adds and changes equipment types and what they are
// (electrical, a computer, networked, safety equipment).

#include "editordlg.h"
#include "editorstatements.h"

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
