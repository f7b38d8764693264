/*
 * Lays out the supplier editor as eleven text boxes, five of them address lines, and moves a
 * SupplierRecord between them and the statements CEditorDlg runs. Two id tables drive the loops:
 * kAddress maps address line n to address[n] for layout and saving, and kAll lists every box that
 * ClearFields blanks. The dialog is centred on the primary screen when it starts.
 */
#include "addeditsuppliersdlg.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Order matters: entry n is the box for address[n] and sits on form row 2 + n.
const ctl::supplier::Control kAddress[] = {ctl::supplier::Address1, ctl::supplier::Address2, ctl::supplier::Address3,
                                           ctl::supplier::Address4, ctl::supplier::Address5};
// Every text box of the form; a box left out of this list keeps its text when the form is cleared.
const ctl::supplier::Control kAll[] = {ctl::supplier::Name,     ctl::supplier::Reference, ctl::supplier::Address1,
                                       ctl::supplier::Address2, ctl::supplier::Address3,  ctl::supplier::Address4,
                                       ctl::supplier::Address5, ctl::supplier::PostCode,  ctl::supplier::Contact,
                                       ctl::supplier::Phone,    ctl::supplier::Email};

// The row step passed to FieldRow for all eleven rows of this form.
constexpr int kStep = 14;

} // namespace

CAddEditSuppliersDlg::CAddEditSuppliersDlg(QWidget* parent)
    : CEditorDlg({"Supplier", "Who sells, services and tests the equipment"}, parent)
{
    FormBuilder& form = Form();
    form.AddCaption("Supplier Name", kLabelX, FieldRow(0, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::Name, kFieldX, FieldRow(0, kStep), kFieldWidth, SupplierRecord::kNameSize);
    form.AddCaption("Supplier Reference", kLabelX, FieldRow(1, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::Reference, kFieldX, FieldRow(1, kStep), 100, SupplierRecord::kReferenceSize);
    form.AddCaption("Supplier Address", kLabelX, FieldRow(2, kStep), kLabelWidth);
    // The five address lines take rows 2 to 6, the first beside the caption, so the post code
    // follows on row 7.
    for (int line = 0; line < 5; ++line)
        form.AddTextBox(kAddress[line], kFieldX, FieldRow(2 + line, kStep), kFieldWidth, SupplierRecord::kAddressSize);
    form.AddCaption("Post Code", kLabelX, FieldRow(7, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::PostCode, kFieldX, FieldRow(7, kStep), 100, SupplierRecord::kPostCodeSize);
    form.AddCaption("Contact Name", kLabelX, FieldRow(8, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::Contact, kFieldX, FieldRow(8, kStep), kFieldWidth, SupplierRecord::kContactSize);
    form.AddCaption("Contact Phone", kLabelX, FieldRow(9, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::Phone, kFieldX, FieldRow(9, kStep), 100, SupplierRecord::kPhoneSize);
    form.AddCaption("Contact Email", kLabelX, FieldRow(10, kStep), kLabelWidth);
    form.AddTextBox(ctl::supplier::Email, kFieldX, FieldRow(10, kStep), kFieldWidth, SupplierRecord::kEmailSize);
}

void CAddEditSuppliersDlg::OnInitDialog()
{
    // The base setup runs first and the dialog is moved afterwards; with no primary screen it
    // stays where it was.
    CEditorDlg::OnInitDialog();
    // move sets the top-left corner, and rect() is local with its top-left at 0, 0, so subtracting
    // its centre lines the two centres up: a 400 by 300 dialog on an area centred at (960, 520)
    // goes to (760, 370).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CAddEditSuppliersDlg::ClearFields()
{
    for (auto id : kAll)
        SetTextBox(id, "");
}

void CAddEditSuppliersDlg::ShowRow(const ResultTable& row)
{
    const SupplierRecord s = SupplierFromRow(row);
    // Pointers into s, which outlives the loop below.
    const std::pair<ctl::supplier::Control, const std::string*> fields[] = {
        {ctl::supplier::Name, &s.name},           {ctl::supplier::Reference, &s.reference},
        {ctl::supplier::Address1, &s.address[0]}, {ctl::supplier::Address2, &s.address[1]},
        {ctl::supplier::Address3, &s.address[2]}, {ctl::supplier::Address4, &s.address[3]},
        {ctl::supplier::Address5, &s.address[4]}, {ctl::supplier::PostCode, &s.postCode},
        {ctl::supplier::Contact, &s.contact},     {ctl::supplier::Phone, &s.phone},
        {ctl::supplier::Email, &s.email}};
    for (const auto& [id, text] : fields)
        SetTextBox(id, QString::fromStdString(*text));
}

bool CAddEditSuppliersDlg::ComposeSave(std::string& statement)
{
    SupplierRecord s;
    s.name = Field(ctl::supplier::Name);
    s.reference = Field(ctl::supplier::Reference);
    for (int line = 0; line < 5; ++line)
        s.address[line] = Field(kAddress[line]);
    s.postCode = Field(ctl::supplier::PostCode);
    s.contact = Field(ctl::supplier::Contact);
    s.phone = Field(ctl::supplier::Phone);
    s.email = Field(ctl::supplier::Email);
    // The name is checked after every field is read; a refusal returns false with statement left
    // unassigned.
    if (!Required(s.name, "Supplier Name"))
        return false;
    // NewRecord picks an insert or an update of the row keyed by GetRecordId.
    statement = NewRecord() ? SupplierInsert(s) : SupplierUpdate(s, GetRecordId());
    return true;
}
