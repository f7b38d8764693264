#include "addeditpersonsdlg.h"

#include "datepicker.h"
#include "lookuploader.h"

#include <QComboBox>
#include <QLabel>

namespace {

enum Control {
    kTopLine = 1147,
    kEmployeeNumber = 1033,
    kFirstName = 1115,
    kLastName = 1035,
    kGender = 1037,
    kDateJoined = 1104,
    kDateLeft = 1039,
    kDepartment = 1001,
    kEmail = 1146
};

constexpr int kNoLongerEmployed = 2958465; // 31 December 9999: still here

} // namespace

CAddEditPersonsDlg::CAddEditPersonsDlg(QWidget* parent)
    : CEditorDlg({"Person", "Who holds the club's equipment", false}, parent)
{
    FormBuilder& form = Form();
    QLabel* top = form.AddLabel(kTopLine, "", kLabelX, FieldRow(0), kFieldX + kFieldWidth - kLabelX, 12);
    top->setProperty("role", "position");
    form.AddLabel(0, "Employee Number", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(kEmployeeNumber, kFieldX, FieldRow(1), 100);
    form.AddLabel(0, "Name (First)", kLabelX, FieldRow(2), kLabelWidth);
    form.AddTextBox(kFirstName, kFieldX, FieldRow(2), 100);
    form.AddLabel(0, "(Last)", kFieldX + 106, FieldRow(2), 24);
    form.AddTextBox(kLastName, kFieldX + 132, FieldRow(2), kFieldWidth - 132);
    form.AddLabel(0, "Gender", kLabelX, FieldRow(3), kLabelWidth);
    form.AddEditableCombo(kGender, kFieldX, FieldRow(3), 100, {"Male", "Female"});
    form.AddLabel(0, "Date Joined", kLabelX, FieldRow(4), kLabelWidth);
    form.AddDatePicker(kDateJoined, kFieldX, FieldRow(4), 100);
    form.AddLabel(0, "Date Left", kFieldX + 106, FieldRow(4), 44);
    form.AddDatePicker(kDateLeft, kFieldX + 152, FieldRow(4), kFieldWidth - 152);
    form.AddLabel(0, "Department", kLabelX, FieldRow(5), kLabelWidth);
    form.AddList(kDepartment, kFieldX, FieldRow(5), kFieldWidth);
    form.AddLabel(0, "Email Address", kLabelX, FieldRow(6), kLabelWidth);
    form.AddTextBox(kEmail, kFieldX, FieldRow(6), kFieldWidth);
}

void CAddEditPersonsDlg::ClearFields()
{
    for (int id : {kEmployeeNumber, kFirstName, kLastName, kGender, kEmail})
        SetTextBox(id, "");
    ControlAs<CDatePicker>(kDateJoined)->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    ControlAs<CDatePicker>(kDateLeft)->SetDayCount(kNoLongerEmployed);
    LookupLoader(ConnectionText()).FillDepartmentList(*ControlAs<QComboBox>(kDepartment), 1);
    SetTextBox(kTopLine, NewRecord() ? "Adding New Person" : "");
}

void CAddEditPersonsDlg::ShowRow(const ResultTable& row)
{
    const PersonRecord p = PersonFromRow(row);
    SetTextBox(kEmployeeNumber, QString::fromStdString(p.employeeNumber));
    SetTextBox(kFirstName, QString::fromStdString(p.firstName));
    SetTextBox(kLastName, QString::fromStdString(p.lastName));
    SetTextBox(kGender, QString::fromStdString(p.gender));
    ControlAs<CDatePicker>(kDateJoined)->SetValue(p.dateJoined);
    ControlAs<CDatePicker>(kDateLeft)->SetValue(p.dateLeft);
    LookupLoader::ShowKey(*ControlAs<QComboBox>(kDepartment), p.departmentKey);
    SetTextBox(kEmail, QString::fromStdString(p.email));
    SetTextBox(kTopLine, QString::fromStdString(p.firstName + " " + p.lastName));
}

PersonRecord CAddEditPersonsDlg::Read() const
{
    return {TextOf(kEmployeeNumber).toStdString(),
            TextOf(kFirstName).toStdString(),
            TextOf(kLastName).toStdString(),
            TextOf(kGender).toStdString(),
            ControlAs<CDatePicker>(kDateJoined)->Value(),
            ControlAs<CDatePicker>(kDateLeft)->Value(),
            LookupLoader::ShownKey(*ControlAs<QComboBox>(kDepartment)),
            TextOf(kEmail).toStdString()};
}

bool CAddEditPersonsDlg::ComposeSave(std::string& statement)
{
    statement = NewRecord() ? PersonInsert(Read()) : PersonUpdate(Read(), GetRecordId());
    return true;
}
