#pragma once
// CAddEditSuppliersDlg (editor 129): adds and changes suppliers, who also test and certify.

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the supplier editor, by number.
namespace ctl::supplier {
Q_NAMESPACE
enum Control : int {
    Name = 1107,
    Reference = 1111,
    Address1 = 1116,
    Address2 = 1038,
    Address3 = 1149,
    Address4 = 1040,
    Address5 = 1105,
    PostCode = 1045,
    Contact = 1150,
    Phone = 1043,
    Email = 1047
};
Q_ENUM_NS(Control)
} // namespace ctl::supplier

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
