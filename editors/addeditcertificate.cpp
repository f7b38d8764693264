/*
 * Builds the editor for one asset's test certificates and moves a CertificateRecord between its
 * six controls and the statements CEditorDlg runs. ClearFields prepares a blank certificate dated
 * now and reloads the supplier list. ShowRow puts a loaded row on screen. ComposeSave checks the
 * validation period before it reads every control back into a record.
 */
#include "addeditcertificate.h"

#include "datepicker.h"
#include "lookuploader.h"
#include "messagebox.h"

#include <QComboBox>

namespace {

// Control ids shared by the layout and by every read or write of a field; captions use id 0.
enum Control { kDescription = 1093, kNumber = 1069, kSupplier = 1011, kDate = 1071, kPeriod = 1072, kNotes = 1023 };

} // namespace

CAddEditCertificate::CAddEditCertificate(QWidget* parent)
    : CEditorDlg({"Certificate", "A test certificate of this asset", true, 363, 216}, parent)
{
    FormBuilder& form = Form();
    form.AddLabel(0, "Certificate Description", kLabelX, FieldRow(0), kLabelWidth);
    form.AddTextBox(kDescription, kFieldX, FieldRow(0), kFieldWidth);
    form.AddLabel(0, "Certificate Number", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(kNumber, kFieldX, FieldRow(1), 100);
    form.AddLabel(0, "Supplier / Tester", kLabelX, FieldRow(2), kLabelWidth);
    form.AddList(kSupplier, kFieldX, FieldRow(2), kFieldWidth);
    form.AddLabel(0, "Date Certificate Awarded", kLabelX, FieldRow(3), kLabelWidth);
    form.AddDatePicker(kDate, kFieldX, FieldRow(3), 100);
    form.AddLabel(0, "Certificate Validation Period", kLabelX, FieldRow(4), kLabelWidth);
    form.AddTextBox(kPeriod, kFieldX, FieldRow(4), 50);
    form.AddLabel(0, "days", kFieldX + 54, FieldRow(4), 30);
    form.AddLabel(0, "Notes", kLabelX, FieldRow(5), kLabelWidth);
    form.AddTextBox(kNotes, kFieldX, FieldRow(5), kFieldWidth);
}

void CAddEditCertificate::ClearFields()
{
    for (int id : {kDescription, kNumber, kPeriod, kNotes})
        SetTextBox(id, " ");
    ControlAs<CDatePicker>(kDate)->setDateTime(QDateTime::currentDateTime());
    auto* suppliers = ControlAs<QComboBox>(kSupplier);
    // The list is reloaded on every clear, and setting index -1 afterwards leaves no supplier
    // chosen.
    LookupLoader(ConnectionText()).FillSupplierList(*suppliers, 0);
    suppliers->setCurrentIndex(-1);
}

void CAddEditCertificate::ShowRow(const ResultTable& row)
{
    const CertificateRecord c = CertificateFromRow(row);
    SetTextBox(kDescription, QString::fromStdString(c.description));
    SetTextBox(kNumber, QString::fromStdString(c.number));
    ControlAs<CDatePicker>(kDate)->SetValue(c.date);
    SetTextBox(kPeriod, QString::number(c.validationPeriod));
    LookupLoader::ShowKey(*ControlAs<QComboBox>(kSupplier), c.supplierKey);
    SetTextBox(kNotes, QString::fromStdString(c.notes));
}

bool CAddEditCertificate::ComposeSave(std::string& statement)
{
    // The period is checked before anything else is read; text it cannot read shows kPeriodMessage
    // and returns false with statement left unassigned.
    const std::optional<int> period = ValidationPeriodFromText(TextOf(kPeriod).toStdString());
    if (!period) {
        ShowMessage(kPeriodMessage, {}, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    CertificateRecord c;
    c.description = TextOf(kDescription).toStdString();
    c.number = TextOf(kNumber).toStdString();
    c.date = ControlAs<CDatePicker>(kDate)->Value();
    c.validationPeriod = *period;
    c.supplierKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(kSupplier));
    // The certificate belongs to the asset this editor was given, not to one chosen on the form.
    c.assetKey = AssetId();
    c.notes = TextOf(kNotes).toStdString();
    // NewRecord picks an insert or an update of the row keyed by GetRecordId.
    statement = NewRecord() ? CertificateInsert(c) : CertificateUpdate(c, GetRecordId());
    return true;
}
