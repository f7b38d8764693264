#pragma once
// CAddEditSuppliersDlg (editor 129): adds and changes suppliers, who also test and certify.

#include "editordlg.h"
#include "editorstatements.h"

class CAddEditSuppliersDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditSuppliersDlg(QWidget* parent = nullptr);

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return SupplierLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;
    void OnInitDialog() override;
};
