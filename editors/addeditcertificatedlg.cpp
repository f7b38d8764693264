/*
 * Builds the editor for one asset's test certificates, with controls named by ctl::certificate and
 * text lengths taken from CertificateRecord's sizes. ClearFields prepares an empty certificate
 * dated now. ShowRow puts a loaded row on screen. ComposeSave checks the description and then the
 * validation period before it reads the remaining controls into a record and an insert or update
 * statement.
 */
#include "addeditcertificatedlg.h"

#include "datepicker.h"
#include "lookuploader.h"
#include "messagebox.h"

#include <QComboBox>

CAddEditCertificate::CAddEditCertificate(QWidget* parent)
    : CEditorDlg({"Certificate", "A test certificate of this asset", true, 363, 216}, parent)
{
    FormBuilder& form = Form();
    form.AddCaption("Certificate Description", kLabelX, FieldRow(0), kLabelWidth);
    form.AddTextBox(ctl::certificate::Description, kFieldX, FieldRow(0), kFieldWidth,
                    CertificateRecord::kDescriptionSize);
    form.AddCaption("Certificate Number", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(ctl::certificate::Number, kFieldX, FieldRow(1), 100, CertificateRecord::kNumberSize);
    form.AddCaption("Supplier / Tester", kLabelX, FieldRow(2), kLabelWidth);
    form.AddList(ctl::certificate::Supplier, kFieldX, FieldRow(2), kFieldWidth);
    form.AddCaption("Date Certificate Awarded", kLabelX, FieldRow(3), kLabelWidth);
    form.AddDatePicker(ctl::certificate::Date, kFieldX, FieldRow(3), 100);
    form.AddCaption("Certificate Validation Period", kLabelX, FieldRow(4), kLabelWidth);
    form.AddTextBox(ctl::certificate::Period, kFieldX, FieldRow(4), 50);
    // The days caption sits 4 units to the right of the 50-wide period box, which ends at kFieldX
    // + 50.
    form.AddCaption("days", kFieldX + 54, FieldRow(4), 30);
    form.AddCaption("Notes", kLabelX, FieldRow(5), kLabelWidth);
    form.AddTextBox(ctl::certificate::Notes, kFieldX, FieldRow(5), kFieldWidth);
}

void CAddEditCertificate::ClearFields()
{
    for (auto id :
         {ctl::certificate::Description, ctl::certificate::Number, ctl::certificate::Period, ctl::certificate::Notes})
        SetTextBox(id, "");
    ControlAs<CDatePicker>(ctl::certificate::Date)->setDateTime(QDateTime::currentDateTime());
    auto* suppliers = ControlAs<QComboBox>(ctl::certificate::Supplier);
    // The supplier list is reloaded on every clear, and index -1 then leaves no supplier chosen.
    LookupLoader(ConnectionText()).FillSupplierList(*suppliers, 0);
    suppliers->setCurrentIndex(-1);
}

void CAddEditCertificate::ShowRow(const ResultTable& row)
{
    const CertificateRecord c = CertificateFromRow(row);
    SetTextBox(ctl::certificate::Description, QString::fromStdString(c.description));
    SetTextBox(ctl::certificate::Number, QString::fromStdString(c.number));
    ControlAs<CDatePicker>(ctl::certificate::Date)->SetValue(c.date);
    SetTextBox(ctl::certificate::Period, QString::number(c.validationPeriod));
    LookupLoader::ShowKey(*ControlAs<QComboBox>(ctl::certificate::Supplier), c.supplierKey);
    SetTextBox(ctl::certificate::Notes, QString::fromStdString(c.notes));
}

bool CAddEditCertificate::ComposeSave(std::string& statement)
{
    CertificateRecord c;
    c.description = Field(ctl::certificate::Description);
    // The description is checked first, so a missing description is reported before a bad period;
    // either refusal returns false without assigning statement.
    if (!Required(c.description, "Certificate Description"))
        return false;
    const std::optional<int> period = ValidationPeriodFromText(TextOf(ctl::certificate::Period).toStdString());
    if (!period) {
        ShowMessage(kPeriodMessage, {}, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    c.number = Field(ctl::certificate::Number);
    c.date = ControlAs<CDatePicker>(ctl::certificate::Date)->Value();
    c.validationPeriod = *period;
    c.supplierKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::certificate::Supplier));
    // The certificate belongs to the asset given to the editor, not to one picked on the form.
    c.assetKey = AssetId();
    c.notes = Field(ctl::certificate::Notes);
    // NewRecord picks an insert or an update of the row keyed by GetRecordId.
    statement = NewRecord() ? CertificateInsert(c) : CertificateUpdate(c, GetRecordId());
    return true;
}
