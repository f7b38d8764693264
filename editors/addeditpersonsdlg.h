#pragma once
// CAddEditPersonsDlg (editor 130): adds and changes the people to whom assets are issued.

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the person editor, by number.
namespace ctl::person {
Q_NAMESPACE
enum Control : int {
    TopLine = 1147,
    EmployeeNumber = 1033,
    FirstName = 1115,
    LastName = 1035,
    Gender = 1037,
    DateJoined = 1104,
    DateLeft = 1039,
    Department = 1001,
    Email = 1146
};
Q_ENUM_NS(Control)
} // namespace ctl::person

class CAddEditPersonsDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditPersonsDlg(QWidget* parent = nullptr);

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return PersonLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;

private:
    PersonRecord Read() const;
};
