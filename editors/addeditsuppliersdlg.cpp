#include "addeditsuppliersdlg.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

enum Control {
    kName = 1107,
    kReference = 1111,
    kAddress1 = 1116,
    kAddress2 = 1038,
    kAddress3 = 1149,
    kAddress4 = 1040,
    kAddress5 = 1105,
    kPostCode = 1045,
    kContact = 1150,
    kPhone = 1043,
    kEmail = 1047
};

const int kAddress[] = {kAddress1, kAddress2, kAddress3, kAddress4, kAddress5};
const int kAll[] = {kName,     kReference, kAddress1, kAddress2, kAddress3, kAddress4,
                    kAddress5, kPostCode,  kContact,  kPhone,    kEmail};

constexpr int kStep = 14;

} // namespace

CAddEditSuppliersDlg::CAddEditSuppliersDlg(QWidget* parent)
    : CEditorDlg({"Supplier", "Who sells, services and tests the equipment"}, parent)
{
    FormBuilder& form = Form();
    form.AddLabel(0, "Supplier Name", kLabelX, FieldRow(0, kStep), kLabelWidth);
    form.AddTextBox(kName, kFieldX, FieldRow(0, kStep), kFieldWidth);
    form.AddLabel(0, "Supplier Reference", kLabelX, FieldRow(1, kStep), kLabelWidth);
    form.AddTextBox(kReference, kFieldX, FieldRow(1, kStep), 100);
    form.AddLabel(0, "Supplier Address", kLabelX, FieldRow(2, kStep), kLabelWidth);
    for (int line = 0; line < 5; ++line)
        form.AddTextBox(kAddress[line], kFieldX, FieldRow(2 + line, kStep), kFieldWidth);
    form.AddLabel(0, "Post Code", kLabelX, FieldRow(7, kStep), kLabelWidth);
    form.AddTextBox(kPostCode, kFieldX, FieldRow(7, kStep), 100);
    form.AddLabel(0, "Contact Name", kLabelX, FieldRow(8, kStep), kLabelWidth);
    form.AddTextBox(kContact, kFieldX, FieldRow(8, kStep), kFieldWidth);
    form.AddLabel(0, "Contact Phone", kLabelX, FieldRow(9, kStep), kLabelWidth);
    form.AddTextBox(kPhone, kFieldX, FieldRow(9, kStep), 100);
    form.AddLabel(0, "Contact Email", kLabelX, FieldRow(10, kStep), kLabelWidth);
    form.AddTextBox(kEmail, kFieldX, FieldRow(10, kStep), kFieldWidth);
}

void CAddEditSuppliersDlg::OnInitDialog()
{
    CEditorDlg::OnInitDialog();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CAddEditSuppliersDlg::ClearFields()
{
    for (int id : kAll)
        SetTextBox(id, "");
}

void CAddEditSuppliersDlg::ShowRow(const ResultTable& row)
{
    const SupplierRecord s = SupplierFromRow(row);
    const std::pair<int, const std::string*> fields[] = {
        {kName, &s.name},           {kReference, &s.reference}, {kAddress1, &s.address[0]}, {kAddress2, &s.address[1]},
        {kAddress3, &s.address[2]}, {kAddress4, &s.address[3]}, {kAddress5, &s.address[4]}, {kPostCode, &s.postCode},
        {kContact, &s.contact},     {kPhone, &s.phone},         {kEmail, &s.email}};
    for (const auto& [id, text] : fields)
        SetTextBox(id, QString::fromStdString(*text));
}

bool CAddEditSuppliersDlg::ComposeSave(std::string& statement)
{
    SupplierRecord s;
    s.name = TextOf(kName).toStdString();
    s.reference = TextOf(kReference).toStdString();
    for (int line = 0; line < 5; ++line)
        s.address[line] = TextOf(kAddress[line]).toStdString();
    s.postCode = TextOf(kPostCode).toStdString();
    s.contact = TextOf(kContact).toStdString();
    s.phone = TextOf(kPhone).toStdString();
    s.email = TextOf(kEmail).toStdString();
    statement = NewRecord() ? SupplierInsert(s) : SupplierUpdate(s, GetRecordId());
    return true;
}
