/*
 * Lays out the department editor with a name box and a code box and converts between them and a
 * DepartmentRecord; only the name is required before a statement is composed.
 */
#include "addeditdepartmentsdlg.h"

#include <QComboBox>
#include <QLabel>

CAddEditDepartmentsDlg::CAddEditDepartmentsDlg(QWidget* parent)
    : CEditorDlg({"Department", "Where the club's equipment belongs"}, parent)
{
    FormBuilder& form = Form();
    form.AddCaption("Department Name", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(ctl::department::Name, kFieldX, FieldRow(1), kFieldWidth, DepartmentRecord::kNameSize);
    form.AddCaption("Department Code", kLabelX, FieldRow(2), kLabelWidth);
    form.AddTextBox(ctl::department::Code, kFieldX, FieldRow(2), 100, DepartmentRecord::kCodeSize);
    // This label and this list are created hidden; nothing in this file shows, fills or reads
    // them.
    form.AddLabel(ctl::department::UnusedCodeLabel, "Department Code", kLabelX, FieldRow(3), kLabelWidth)->hide();
    form.AddList(ctl::department::UnusedCodeList, kFieldX, FieldRow(3), 100)->hide();
}

void CAddEditDepartmentsDlg::ClearFields()
{
    SetTextBox(ctl::department::Name, "");
    SetTextBox(ctl::department::Code, "");
}

void CAddEditDepartmentsDlg::ShowRow(const ResultTable& row)
{
    const DepartmentRecord d = DepartmentFromRow(row);
    SetTextBox(ctl::department::Name, QString::fromStdString(d.name));
    SetTextBox(ctl::department::Code, QString::fromStdString(d.code));
}

bool CAddEditDepartmentsDlg::ComposeSave(std::string& statement)
{
    // Positional: name and code fill the record's first two members in declaration order.
    const DepartmentRecord d{Field(ctl::department::Name), Field(ctl::department::Code)};
    if (!Required(d.name, "Department Name"))
        return false;
    // NewRecord picks an insert or an update keyed by GetRecordId.
    statement = NewRecord() ? DepartmentInsert(d) : DepartmentUpdate(d, GetRecordId());
    return true;
}
