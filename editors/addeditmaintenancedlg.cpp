/*
 * Builds the editor for one asset's maintenance visits and moves a MaintenanceRecord between its
 * controls and the statements CEditorDlg runs. FillCertificates reloads the certificate list with
 * this asset's certificates and selects a key, and ClearFields, ShowRow and EnterCertificate each
 * go through it. EnterCertificate opens a certificate editor over this one. When that editor ends
 * with a positive record id, it reloads the list with that certificate chosen.
 */
#include "addeditmaintenancedlg.h"

#include "addeditcertificatedlg.h"
#include "datepicker.h"
#include "lookuploader.h"
#include "modalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// The day count the Returned picker gets for a fresh visit.
constexpr int kNotReturned = 2958465; // 31 December 9999: not back yet

} // namespace

CAddEditMaintenanceDlg::CAddEditMaintenanceDlg(QWidget* parent)
    : CEditorDlg({"Maintenance", "A service or test visit of this asset"}, parent)
{
    FormBuilder& form = Form();
    form.AddCaption("Description", kLabelX, FieldRow(0), kLabelWidth);
    form.AddTextBox(ctl::maintenance::Description, kFieldX, FieldRow(0), kFieldWidth,
                    MaintenanceRecord::kDescriptionSize);
    form.AddCaption("Notes", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(ctl::maintenance::Notes, kFieldX, FieldRow(1), kFieldWidth);
    form.AddCaption("Supplier", kLabelX, FieldRow(2), kLabelWidth);
    form.AddList(ctl::maintenance::Supplier, kFieldX, FieldRow(2), kFieldWidth);
    // The text in the labels' column, the box in the fields': in line with both.
    form.AddCaption("Test Failed", kLabelX, FieldRow(3), kLabelWidth);
    form.AddCheckBox(ctl::maintenance::TestFailed, "", kFieldX, FieldRow(3), 20)->setAccessibleName("Test Failed");
    form.AddCaption("Sent Away", kLabelX, FieldRow(4), kLabelWidth);
    form.AddDatePicker(ctl::maintenance::SentAway, kFieldX, FieldRow(4), 100);
    form.AddCaption("Returned", kFieldX + 106, FieldRow(4), 44);
    form.AddDatePicker(ctl::maintenance::Returned, kFieldX + 152, FieldRow(4), kFieldWidth - 152);
    form.AddCaption("Associated Certificate", kLabelX, FieldRow(5), kLabelWidth);
    // The list ends 80 units short of the field column, so the 76-wide button after it, at kFieldX
    // + kFieldWidth - 76, leaves a 4-unit gap and ends flush with the other fields; FieldRow(5) -
    // 1 lifts the button by one unit.
    form.AddList(ctl::maintenance::Certificate, kFieldX, FieldRow(5), kFieldWidth - 80);
    connect(form.AddButton(ctl::maintenance::EnterCertificate, "Enter Certificate", kFieldX + kFieldWidth - 76,
                           FieldRow(5) - 1, 76),
            &QPushButton::clicked, this, &CAddEditMaintenanceDlg::EnterCertificate);
}

void CAddEditMaintenanceDlg::FillCertificates(int keyToShow)
{
    auto* certificates = ControlAs<QComboBox>(ctl::maintenance::Certificate);
    LookupLoader(ConnectionText()).FillCertificateList(*certificates, AssetId(), keyToShow);
    LookupLoader::ShowKey(*certificates, keyToShow);
}

void CAddEditMaintenanceDlg::ClearFields()
{
    SetTextBox(ctl::maintenance::Description, "");
    SetTextBox(ctl::maintenance::Notes, "");
    ControlAs<QCheckBox>(ctl::maintenance::TestFailed)->setChecked(false);
    // A new visit starts as sent away now and not yet returned, with no supplier and no
    // certificate chosen.
    ControlAs<CDatePicker>(ctl::maintenance::Returned)->SetDayCount(kNotReturned);
    ControlAs<CDatePicker>(ctl::maintenance::SentAway)->setDateTime(QDateTime::currentDateTime());
    auto* suppliers = ControlAs<QComboBox>(ctl::maintenance::Supplier);
    LookupLoader(ConnectionText()).FillSupplierList(*suppliers, 0);
    suppliers->setCurrentIndex(-1);
    FillCertificates(0);
}

void CAddEditMaintenanceDlg::ShowRow(const ResultTable& row)
{
    const MaintenanceRecord m = MaintenanceFromRow(row);
    SetTextBox(ctl::maintenance::Description, QString::fromStdString(m.description));
    SetTextBox(ctl::maintenance::Notes, QString::fromStdString(m.notes));
    // The supplier list is only selected here, not reloaded.
    LookupLoader::ShowKey(*ControlAs<QComboBox>(ctl::maintenance::Supplier), m.supplierKey);
    ControlAs<QCheckBox>(ctl::maintenance::TestFailed)->setChecked(m.testFailed);
    // The certificate list is reloaded for this asset before the visit's certificate is selected
    // in it.
    FillCertificates(m.certificateKey);
    ControlAs<CDatePicker>(ctl::maintenance::SentAway)->SetValue(m.sentAway);
    ControlAs<CDatePicker>(ctl::maintenance::Returned)->SetValue(m.returned);
}

bool CAddEditMaintenanceDlg::ComposeSave(std::string& statement)
{
    MaintenanceRecord m;
    m.description = Field(ctl::maintenance::Description);
    if (!Required(m.description, "Description"))
        return false;
    m.notes = Field(ctl::maintenance::Notes);
    m.supplierKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::maintenance::Supplier));
    m.testFailed = ControlAs<QCheckBox>(ctl::maintenance::TestFailed)->isChecked();
    // A negative key from the certificate list is stored as 0, while the supplier key is stored as
    // ShownKey gives it.
    m.certificateKey = std::max(LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::maintenance::Certificate)), 0);
    m.sentAway = ControlAs<CDatePicker>(ctl::maintenance::SentAway)->Value();
    m.returned = ControlAs<CDatePicker>(ctl::maintenance::Returned)->Value();
    m.assetKey = AssetId();
    statement = NewRecord() ? MaintenanceInsert(m) : MaintenanceUpdate(m, GetRecordId());
    return true;
}

void CAddEditMaintenanceDlg::EnterCertificate()
{
    // A new certificate of this asset, with record id 0, so that a positive id after RunModal can
    // only come from that dialog.
    CAddEditCertificate certificate(this);
    certificate.SetNewRecord(true);
    certificate.SetConnectionText(ConnectionText());
    certificate.SetRecordId(0);
    certificate.SetAssetId(AssetId());
    RunModal(certificate);
    // With a positive id the list is reloaded with that certificate chosen; otherwise it stays as
    // it was.
    if (certificate.GetRecordId() > 0)
        FillCertificates(certificate.GetRecordId());
}
