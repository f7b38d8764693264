#pragma once
// CAddEditDepartmentsDlg (editor 131): adds and changes departments; new ones belong to company 1.

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the department editor, by number.
namespace ctl::department {
Q_NAMESPACE
enum Control : int { Name = 1133, Code = 1024, UnusedCodeList = 1095, UnusedCodeLabel = 1122 };
Q_ENUM_NS(Control)
} // namespace ctl::department

class CAddEditDepartmentsDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditDepartmentsDlg(QWidget* parent = nullptr);

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return DepartmentLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;
};
