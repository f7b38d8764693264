#include "addeditdepartmentsdlg.h"

#include <QComboBox>
#include <QLabel>

namespace {

enum Control { kName = 1133, kCode = 1024, kUnusedCodeList = 1095, kUnusedCodeLabel = 1122 };

} // namespace

CAddEditDepartmentsDlg::CAddEditDepartmentsDlg(QWidget* parent)
    : CEditorDlg({"Department", "Where the club's equipment belongs"}, parent)
{
    FormBuilder& form = Form();
    form.AddLabel(0, "Department Name", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(kName, kFieldX, FieldRow(1), kFieldWidth);
    form.AddLabel(0, "Department Code", kLabelX, FieldRow(2), kLabelWidth);
    form.AddTextBox(kCode, kFieldX, FieldRow(2), 100);
    form.AddLabel(kUnusedCodeLabel, "Department Code", kLabelX, FieldRow(3), kLabelWidth)->hide();
    form.AddList(kUnusedCodeList, kFieldX, FieldRow(3), 100)->hide();
}

void CAddEditDepartmentsDlg::ClearFields()
{
    SetTextBox(kName, "");
    SetTextBox(kCode, "");
}

void CAddEditDepartmentsDlg::ShowRow(const ResultTable& row)
{
    const DepartmentRecord d = DepartmentFromRow(row);
    SetTextBox(kName, QString::fromStdString(d.name));
    SetTextBox(kCode, QString::fromStdString(d.code));
}

bool CAddEditDepartmentsDlg::ComposeSave(std::string& statement)
{
    const DepartmentRecord d{TextOf(kName).toStdString(), TextOf(kCode).toStdString()};
    statement = NewRecord() ? DepartmentInsert(d) : DepartmentUpdate(d, GetRecordId());
    return true;
}
