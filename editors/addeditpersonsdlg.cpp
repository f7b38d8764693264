/*
 * Lays out the person editor and moves a PersonRecord between its controls and the statements
 * CEditorDlg runs. A top line above the fields reads "Adding New Person" for a new record and
 * shows the person's name once a row is loaded. ClearFields also reloads the department list.
 * ComposeSave refuses only a person with neither a first nor a last name.
 */
#include "addeditpersonsdlg.h"

#include "datepicker.h"
#include "lookuploader.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kNoLongerEmployed = 2958465; // 31 December 9999: still here

} // namespace

CAddEditPersonsDlg::CAddEditPersonsDlg(QWidget* parent)
    : CEditorDlg({"Person", "Who holds the club's equipment", false}, parent)
{
    FormBuilder& form = Form();
    // The top line spans from the label column to the right edge of the field column.
    QLabel* top = form.AddLabel(ctl::person::TopLine, "", kLabelX, FieldRow(0), kFieldX + kFieldWidth - kLabelX, 12);
    top->setProperty("role", "position");
    form.AddCaption("Employee Number", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(ctl::person::EmployeeNumber, kFieldX, FieldRow(1), 100, PersonRecord::kNumberSize);
    form.AddCaption("Name (First)", kLabelX, FieldRow(2), kLabelWidth);
    form.AddTextBox(ctl::person::FirstName, kFieldX, FieldRow(2), 100, PersonRecord::kNameSize);
    form.AddCaption("(Last)", kFieldX + 106, FieldRow(2), 24);
    form.AddTextBox(ctl::person::LastName, kFieldX + 132, FieldRow(2), kFieldWidth - 132, PersonRecord::kNameSize);
    form.AddCaption("Gender", kLabelX, FieldRow(3), kLabelWidth);
    // Editable, so text other than Male or Female can be typed; Read cuts it to kGenderSize
    // characters.
    form.AddEditableCombo(ctl::person::Gender, kFieldX, FieldRow(3), 100, {"Male", "Female"});
    form.AddCaption("Date Joined", kLabelX, FieldRow(4), kLabelWidth);
    form.AddDatePicker(ctl::person::DateJoined, kFieldX, FieldRow(4), 100);
    form.AddCaption("Date Left", kFieldX + 106, FieldRow(4), 44);
    form.AddDatePicker(ctl::person::DateLeft, kFieldX + 152, FieldRow(4), kFieldWidth - 152);
    form.AddCaption("Department", kLabelX, FieldRow(5), kLabelWidth);
    form.AddList(ctl::person::Department, kFieldX, FieldRow(5), kFieldWidth);
    form.AddCaption("Email Address", kLabelX, FieldRow(6), kLabelWidth);
    form.AddTextBox(ctl::person::Email, kFieldX, FieldRow(6), kFieldWidth, PersonRecord::kEmailSize);
}

void CAddEditPersonsDlg::ClearFields()
{
    for (auto id : {ctl::person::EmployeeNumber, ctl::person::FirstName, ctl::person::LastName, ctl::person::Gender,
                    ctl::person::Email})
        SetTextBox(id, "");
    // A new person joined today at midnight, with no time of day, and has not left.
    ControlAs<CDatePicker>(ctl::person::DateJoined)->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    ControlAs<CDatePicker>(ctl::person::DateLeft)->SetDayCount(kNoLongerEmployed);
    // The department list is reloaded on every clear.
    LookupLoader(ConnectionText()).FillDepartmentList(*ControlAs<QComboBox>(ctl::person::Department), 1);
    // An existing record's top line stays blank until ShowRow writes the name.
    SetTextBox(ctl::person::TopLine, NewRecord() ? "Adding New Person" : "");
}

void CAddEditPersonsDlg::ShowRow(const ResultTable& row)
{
    const PersonRecord p = PersonFromRow(row);
    SetTextBox(ctl::person::EmployeeNumber, QString::fromStdString(p.employeeNumber));
    SetTextBox(ctl::person::FirstName, QString::fromStdString(p.firstName));
    SetTextBox(ctl::person::LastName, QString::fromStdString(p.lastName));
    SetTextBox(ctl::person::Gender, QString::fromStdString(p.gender));
    ControlAs<CDatePicker>(ctl::person::DateJoined)->SetValue(p.dateJoined);
    ControlAs<CDatePicker>(ctl::person::DateLeft)->SetValue(p.dateLeft);
    LookupLoader::ShowKey(*ControlAs<QComboBox>(ctl::person::Department), p.departmentKey);
    SetTextBox(ctl::person::Email, QString::fromStdString(p.email));
    // The two halves of the name with a space between them; when one half is empty, the line
    // starts or ends with that space.
    SetTextBox(ctl::person::TopLine, QString::fromStdString(p.firstName + " " + p.lastName));
}

PersonRecord CAddEditPersonsDlg::Read() const
{
    // Positional: the values fill the record's members in declaration order, so this list follows
    // that order.
    return {Field(ctl::person::EmployeeNumber),
            Field(ctl::person::FirstName),
            Field(ctl::person::LastName),
            Field(ctl::person::Gender).substr(0, PersonRecord::kGenderSize),
            ControlAs<CDatePicker>(ctl::person::DateJoined)->Value(),
            ControlAs<CDatePicker>(ctl::person::DateLeft)->Value(),
            LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::person::Department)),
            Field(ctl::person::Email)};
}

bool CAddEditPersonsDlg::ComposeSave(std::string& statement)
{
    const PersonRecord person = Read();
    // Either half of a name will do: some people go by one.
    if (!Required(person.firstName + person.lastName, "Name"))
        return false;
    // NewRecord picks an insert or an update of the row keyed by GetRecordId.
    statement = NewRecord() ? PersonInsert(person) : PersonUpdate(person, GetRecordId());
    return true;
}
