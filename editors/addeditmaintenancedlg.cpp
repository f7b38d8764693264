#include "addeditmaintenancedlg.h"

#include "addeditcertificate.h"
#include "datepicker.h"
#include "lookuploader.h"
#include "modalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

enum Control {
    kDescription = 1083,
    kNotes = 1079,
    kSupplier = 1078,
    kTestFailed = 1080,
    kSentAway = 1087,
    kReturned = 1142,
    kCertificate = 1081,
    kEnterCertificate = 1120
};

constexpr int kNotReturned = 2958465; // 31 December 9999: not back yet

} // namespace

CAddEditMaintenanceDlg::CAddEditMaintenanceDlg(QWidget* parent)
    : CEditorDlg({"Maintenance", "A service or test visit of this asset"}, parent)
{
    FormBuilder& form = Form();
    form.AddLabel(0, "Description", kLabelX, FieldRow(0), kLabelWidth);
    form.AddTextBox(kDescription, kFieldX, FieldRow(0), kFieldWidth);
    form.AddLabel(0, "Notes", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(kNotes, kFieldX, FieldRow(1), kFieldWidth);
    form.AddLabel(0, "Supplier", kLabelX, FieldRow(2), kLabelWidth);
    form.AddList(kSupplier, kFieldX, FieldRow(2), kFieldWidth);
    QCheckBox* failed = form.AddCheckBox(kTestFailed, "Test Failed", kLabelX, FieldRow(3), kFieldX - kLabelX + 10);
    failed->setLayoutDirection(Qt::RightToLeft); // its text on the left, like the labels
    form.AddLabel(0, "Sent Away", kLabelX, FieldRow(4), kLabelWidth);
    form.AddDatePicker(kSentAway, kFieldX, FieldRow(4), 100);
    form.AddLabel(0, "Returned", kFieldX + 106, FieldRow(4), 44);
    form.AddDatePicker(kReturned, kFieldX + 152, FieldRow(4), kFieldWidth - 152);
    form.AddLabel(0, "Associated Certificate", kLabelX, FieldRow(5), kLabelWidth);
    form.AddList(kCertificate, kFieldX, FieldRow(5), kFieldWidth - 80);
    connect(form.AddButton(kEnterCertificate, "Enter Certificate", kFieldX + kFieldWidth - 76, FieldRow(5) - 1, 76),
            &QPushButton::clicked, this, &CAddEditMaintenanceDlg::EnterCertificate);
}

void CAddEditMaintenanceDlg::FillCertificates(int keyToShow)
{
    auto* certificates = ControlAs<QComboBox>(kCertificate);
    LookupLoader(ConnectionText()).FillCertificateList(*certificates, AssetId(), keyToShow);
    LookupLoader::ShowKey(*certificates, keyToShow);
}

void CAddEditMaintenanceDlg::ClearFields()
{
    SetTextBox(kDescription, " ");
    SetTextBox(kNotes, " ");
    ControlAs<QCheckBox>(kTestFailed)->setChecked(false);
    ControlAs<CDatePicker>(kReturned)->SetDayCount(kNotReturned);
    ControlAs<CDatePicker>(kSentAway)->setDateTime(QDateTime::currentDateTime());
    auto* suppliers = ControlAs<QComboBox>(kSupplier);
    LookupLoader(ConnectionText()).FillSupplierList(*suppliers, 0);
    suppliers->setCurrentIndex(-1);
    FillCertificates(0);
}

void CAddEditMaintenanceDlg::ShowRow(const ResultTable& row)
{
    const MaintenanceRecord m = MaintenanceFromRow(row);
    SetTextBox(kDescription, QString::fromStdString(m.description));
    SetTextBox(kNotes, QString::fromStdString(m.notes));
    LookupLoader::ShowKey(*ControlAs<QComboBox>(kSupplier), m.supplierKey);
    ControlAs<QCheckBox>(kTestFailed)->setChecked(m.testFailed);
    FillCertificates(m.certificateKey);
    ControlAs<CDatePicker>(kSentAway)->SetValue(m.sentAway);
    ControlAs<CDatePicker>(kReturned)->SetValue(m.returned);
}

bool CAddEditMaintenanceDlg::ComposeSave(std::string& statement)
{
    MaintenanceRecord m;
    m.description = TextOf(kDescription).toStdString();
    m.notes = TextOf(kNotes).toStdString();
    m.supplierKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(kSupplier));
    m.testFailed = ControlAs<QCheckBox>(kTestFailed)->isChecked();
    m.certificateKey = std::max(LookupLoader::ShownKey(*ControlAs<QComboBox>(kCertificate)), 0);
    m.sentAway = ControlAs<CDatePicker>(kSentAway)->Value();
    m.returned = ControlAs<CDatePicker>(kReturned)->Value();
    m.assetKey = AssetId();
    statement = NewRecord() ? MaintenanceInsert(m) : MaintenanceUpdate(m, GetRecordId());
    return true;
}

void CAddEditMaintenanceDlg::EnterCertificate()
{
    CAddEditCertificate certificate(this);
    certificate.SetNewRecord(true);
    certificate.SetConnectionText(ConnectionText());
    certificate.SetRecordId(0);
    certificate.SetAssetId(AssetId());
    RunModal(certificate);
    if (certificate.GetRecordId() > 0)
        FillCertificates(certificate.GetRecordId());
}
