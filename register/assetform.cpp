// The asset form of the main window: the current set, stepping through it, showing, clearing
// and saving an asset, and the Accept and Cancel buttons.

#include "tamberlydlg.h"

#include "assetsave.h"
#include "datepicker.h"
#include "filling.h"
#include "lookuploader.h"
#include "messagebox.h"
#include "quietfailures.h"
#include "valuetext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cassert>
#include <optional>

namespace {

const ctl::Control kListIds[] = {ctl::Department, ctl::Employee, ctl::Supplier, ctl::EquipmentType, ctl::Status};

// Hidden while searching: only the texts searched for stay.
const ctl::Control kNotSearched[] = {
    ctl::DepartmentDots, ctl::EmployeeDots,  ctl::SupplierDots,     ctl::TypeDots, ctl::StatusDots, ctl::PurchaseValue,
    ctl::Notes,          ctl::CurrentValue,  ctl::Department,       ctl::Employee, ctl::Supplier,   ctl::EquipmentType,
    ctl::StatusLabel,    ctl::DatePurchased, ctl::LastDepreciation, ctl::LastTest};

QString AmountRangeMessage(const QString& field, const QString& typed)
{
    return QString("The %1 \"%2\" is not an amount the register can hold: amounts lie between "
                   "-922,337,203,685,477 and 922,337,203,685,477.\n\nNothing was saved; please correct it.")
        .arg(field, typed);
}

} // namespace

void CTamberlyDlg::SetMode(FormMode to)
{
    assert(ModeChangeAllowed(mode_, to));
    mode_ = to;
}

void CTamberlyDlg::DropChange()
{
    if (mode_ == FormMode::Changed)
        SetMode(FormMode::Browse);
    else if (mode_ == FormMode::FindChanged)
        SetMode(FormMode::Find);
}

void CTamberlyDlg::ApplyModeGroups()
{
    const bool editing = HoldsTyping(mode_);
    const bool browsing = mode_ == FormMode::Browse;
    const bool finding = Finding(mode_);
    for (ctl::Control id : {ctl::Accept, ctl::Cancel})
        Control(id)->setVisible(!browsing);
    for (ctl::Control id :
         {ctl::First, ctl::Previous, ctl::Next, ctl::Last, ctl::New, ctl::Del, ctl::Find, ctl::DueTest})
        Control(id)->setVisible(browsing);
    for (ctl::Control id : {ctl::CertExp, ctl::Maintenance, ctl::Certificates, ctl::AssetList})
        Control(id)->setVisible(!editing);
    for (ctl::Control id : kNotSearched)
        Control(id)->setVisible(!finding);
    Control(ctl::NetNameSearch)->setVisible(finding);
    Control(ctl::NetNameLabel)->setVisible(!finding && hasNetworkName_ && !TextOf(ctl::NetNameLabel).isEmpty());
    Control(ctl::AuditSoftware)->setVisible(hasNetworkName_);
}

void CTamberlyDlg::ConnectFieldChanges()
{
    for (ctl::Control id :
         {ctl::Description, ctl::AssetTag, ctl::SerialNumber, ctl::PurchaseValue, ctl::CurrentValue, ctl::TestValid})
        connect(ControlAs<QLineEdit>(id), &QLineEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    connect(ControlAs<QPlainTextEdit>(ctl::Notes), &QPlainTextEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (ctl::Control id : kListIds)
        connect(ControlAs<QComboBox>(id), &QComboBox::currentIndexChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (ctl::Control id : {ctl::DatePurchased, ctl::LastDepreciation, ctl::LastTest})
        connect(ControlAs<CDatePicker>(id), &QDateTimeEdit::dateTimeChanged, this, &CTamberlyDlg::OnFieldChanged);
    connect(ControlAs<QLineEdit>(ctl::TestValid), &QLineEdit::textChanged, this, &CTamberlyDlg::OnTestValidChanged);
}

void CTamberlyDlg::OnFieldChanged()
{
    if (filling_ || mode_ == FormMode::New)
        return;
    SetMode(Finding(mode_) ? FormMode::FindChanged : FormMode::Changed);
    ApplyModeGroups();
}

void CTamberlyDlg::OnTestValidChanged()
{
    auto* box = ControlAs<QLineEdit>(ctl::TestValid);
    if (TextToInt(box->text().toStdString()) > kLongestTestPeriod)
        box->setText(QString::number(kLongestTestPeriod));
}

int CTamberlyDlg::LoadSet(const std::string& query)
{
    std::optional<QuietFailures> quiet;
    if (!RegisterOpen())
        quiet.emplace();
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(query, columns, rows);
    if (count < 1) {
        if (!quiet)
            ShowMessage("No Records were returned");
        return 0;
    }
    recordCount_ = count;
    recordIndex_ = CreateResultArray(2, recordCount_);
    for (int i = 0; i < count; ++i) {
        recordIndex_.at(0, i) = CellValue::Text(IntToText(i));
        recordIndex_.at(1, i) = CellValue::Text(GetCellText(i, 0, rows));
    }
    return 1;
}

void CTamberlyDlg::Navigate(FormAction action)
{
    switch (action) {
    case FormAction::First:
        currentPosition_ = 1;
        break;
    case FormAction::Previous:
        if (currentPosition_ > 1)
            --currentPosition_;
        break;
    case FormAction::Next:
        if (currentPosition_ < recordCount_)
            ++currentPosition_;
        break;
    case FormAction::Last:
        currentPosition_ = recordCount_;
        break;
    case FormAction::New:
        ClearForm();
        currentAssetId_ = TextToInt(GetCellText(currentPosition_ - 1, 1, recordIndex_));
        SetMode(FormMode::New);
        ApplyModeGroups();
        return;
    case FormAction::Del: // deletes nothing: assets leave the register by other means
        break;
    case FormAction::Find:
        StartFind();
        return;
    case FormAction::ShowAgain:
        ShowAsset(currentAssetId_);
        return;
    case FormAction::Overdue:
        ListOverdue(clock_());
        return;
    case FormAction::DueSoon:
        ListDueSoon(clock_());
        return;
    }
    ShowPosition();
}

void CTamberlyDlg::ShowPosition()
{
    // Full at the last asset of the set, empty for an empty set.
    auto* bar = ControlAs<QProgressBar>(ctl::PositionBar);
    bar->setRange(0, std::max(recordCount_, 1));
    bar->setValue(std::clamp(currentPosition_, 0, recordCount_));
    SetTextBox(ctl::PositionText, QString("Current Record is %1 of %2").arg(currentPosition_).arg(recordCount_));
    currentAssetId_ = TextToInt(GetCellText(currentPosition_ - 1, 1, recordIndex_));
    ShowAsset(currentAssetId_);
}

void CTamberlyDlg::ShowNetworkName(const std::string& name)
{
    hasNetworkName_ = name != "NULL";
    SetTextBox(ctl::NetNameLabel, hasNetworkName_ ? QString::fromStdString(name) : QString());
}

int CTamberlyDlg::ShowAsset(int key)
{
    std::optional<QuietFailures> quiet;
    if (!RegisterOpen())
        quiet.emplace();
    ColumnTable columns;
    ResultTable row;
    if (connection_.GetADOData(AssetQuery(key), columns, row) < 1)
        return 0;

    const Filling filling(filling_);
    // A Null column shows as an empty box, so that saving the asset keeps it empty.
    auto text = [&](int column) {
        return row.at(column, 0).isNull() ? QString() : QString::fromStdString(GetCellText(0, column, row));
    };
    SetTextBox(ctl::Description, text(kAssetDescription));
    SetTextBox(ctl::AssetTag, text(kAssetTag));
    SetTextBox(ctl::SerialNumber, text(kAssetSerial));
    ControlAs<CDatePicker>(ctl::DatePurchased)->SetValue(GetCellValue(0, kAssetPurchased, row));
    ControlAs<CDatePicker>(ctl::LastDepreciation)->SetValue(GetCellValue(0, kAssetLastDevalue, row));
    ControlAs<CDatePicker>(ctl::LastTest)->SetValue(GetCellValue(0, kAssetLastTest, row));
    SetTextBox(ctl::PurchaseValue, text(kAssetPurchaseValue));
    SetTextBox(ctl::Notes, text(kAssetNotes));
    SetTextBox(ctl::CurrentValue, text(kAssetCurrentValue));
    SetTextBox(ctl::TestValid, text(kAssetTestValid));
    const std::pair<ctl::Control, int> lists[] = {{ctl::Department, kAssetDepartment},
                                                  {ctl::Employee, kAssetPerson},
                                                  {ctl::Supplier, kAssetSupplier},
                                                  {ctl::EquipmentType, kAssetType},
                                                  {ctl::Status, kAssetStatus}};
    for (const auto& [listId, column] : lists)
        LookupLoader::ShowKey(*ControlAs<QComboBox>(listId), TextToInt(GetCellText(0, column, row)));
    ShowNetworkName(GetCellText(0, kAssetNetName, row));
    loadedAsset_ = std::move(row);

    DropChange();
    ApplyModeGroups();
    return 1;
}

void CTamberlyDlg::ClearForm()
{
    std::optional<QuietFailures> quiet;
    if (!RegisterOpen())
        quiet.emplace();
    const Filling filling(filling_);
    for (ctl::Control id : {ctl::Description, ctl::AssetTag, ctl::SerialNumber, ctl::Notes})
        SetTextBox(id, QString());
    SetTextBox(ctl::PurchaseValue, "0");
    SetTextBox(ctl::CurrentValue, "0");
    LookupLoader loader(connectionText_);
    loader.FillDepartmentList(*ControlAs<QComboBox>(ctl::Department), 0);
    loader.FillPersonList(*ControlAs<QComboBox>(ctl::Employee), 0);
    loader.FillSupplierList(*ControlAs<QComboBox>(ctl::Supplier), 0);
    loader.FillTypeList(*ControlAs<QComboBox>(ctl::EquipmentType), 0);
    loader.FillStatusList(*ControlAs<QComboBox>(ctl::Status), 0);
}

// Reads the form into `asset`. An amount the register cannot hold, or a test period that is not
// a whole number of days from 0 to 32000, is refused with a message naming the field (false);
// the typing stays.
bool CTamberlyDlg::ReadForm(AssetRecord& asset) const
{
    asset.tag = TextOf(ctl::AssetTag).toStdString();
    asset.description = TextOf(ctl::Description).toStdString();
    asset.serial = TextOf(ctl::SerialNumber).toStdString();
    asset.notes = TextOf(ctl::Notes).toStdString();
    asset.departmentKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::Department));
    asset.personKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::Employee));
    asset.supplierKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::Supplier));
    asset.typeKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::EquipmentType));
    asset.statusKey = LookupLoader::ShownKey(*ControlAs<QComboBox>(ctl::Status));
    asset.purchased = ControlAs<CDatePicker>(ctl::DatePurchased)->Value();
    asset.lastDevalue = ControlAs<CDatePicker>(ctl::LastDepreciation)->Value();
    asset.lastTest = ControlAs<CDatePicker>(ctl::LastTest)->Value();
    const std::pair<ctl::Control, const char*> amounts[] = {{ctl::PurchaseValue, "Purchase Value"},
                                                            {ctl::CurrentValue, "Current Depreciated Value"}};
    for (const auto& [id, field] : amounts) {
        const double amount = TextToNumber(TextOf(id).toStdString());
        if (!IsStorableAmount(amount)) {
            ShowMessage(AmountRangeMessage(field, TextOf(id)), {}, MessageButtons::Ok, MessageIcon::Warning);
            return false;
        }
        (id == ctl::PurchaseValue ? asset.purchaseValue : asset.currentValue) = amount;
    }
    const QString period = TextOf(ctl::TestValid).trimmed();
    bool whole = true;
    asset.testValid = period.isEmpty() ? 0 : period.toInt(&whole);
    if (!whole || asset.testValid < 0 || asset.testValid > kLongestTestPeriod) {
        ShowMessage(QString("Test Valid must be a whole number of days from 0 to %1, not \"%2\".\n\nNothing was saved; "
                            "please correct it.")
                        .arg(kLongestTestPeriod)
                        .arg(TextOf(ctl::TestValid)),
                    {}, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return true;
}

int CTamberlyDlg::SaveAsset(bool isNew)
{
    AssetRecord asset;
    if (!ReadForm(asset))
        return 0;
    if (isNew) {
        const int key = InsertAsset(connection_, asset);
        if (key < 0)
            return 0;
        currentAssetId_ = key;
        return 1;
    }
    SaveResult saved = SaveAssetChange(connection_, asset, currentAssetId_, loadedAsset_, false);
    if (saved == SaveResult::ChangedElsewhere) {
        const auto answer = ShowMessage("This asset was changed by someone else since you opened it.\n\n"
                                        "Yes: save your version over theirs.\n"
                                        "No: drop your changes and show the asset as it is stored now.\n"
                                        "Cancel: go back to your changes.",
                                        {}, MessageButtons::YesNoCancel, MessageIcon::Warning);
        if (answer == QMessageBox::Yes) {
            saved = SaveAssetChange(connection_, asset, currentAssetId_, loadedAsset_, true);
        } else if (answer == QMessageBox::No) {
            DropChange();
            ShowAsset(currentAssetId_);
            return 0;
        }
    }
    if (saved == SaveResult::Missing)
        ShowMessage("This asset is no longer in the register: another program may have removed it.\n\n"
                    "Nothing was saved; what you typed is still on the form.",
                    {}, MessageButtons::Ok, MessageIcon::Warning);
    return saved == SaveResult::Saved ? 1 : 0;
}

bool CTamberlyDlg::AcceptNewAsset()
{
    if (!SaveAsset(true))
        return false;
    ShowDueCounts();
    SetMode(FormMode::Browse);
    LoadSet(currentQuery_);
    // The counter follows the new asset into the reloaded set; a selection it does not belong
    // to says so.
    for (int i = 0; i < recordIndex_.rowCount() && i < recordCount_; ++i) {
        if (TextToInt(GetCellText(i, 1, recordIndex_)) == currentAssetId_) {
            currentPosition_ = i + 1;
            ShowPosition();
            return true;
        }
    }
    SetTextBox(ctl::PositionText, QString("New asset, not in this selection of %1").arg(recordCount_));
    ShowAsset(currentAssetId_);
    return true;
}

bool CTamberlyDlg::AcceptChangedAsset()
{
    if (!SaveAsset(false))
        return false;
    ShowDueCounts();
    SetMode(FormMode::Browse);
    ShowAsset(currentAssetId_);
    return true;
}

void CTamberlyDlg::OnAccept()
{
    if (mode_ == FormMode::New)
        AcceptNewAsset();
    else if (Finding(mode_))
        RunFind();
    else if (mode_ == FormMode::Changed)
        AcceptChangedAsset();
    ApplyModeGroups();
}

void CTamberlyDlg::OnCancel()
{
    SetMode(FormMode::Browse);
    ShowAsset(currentAssetId_);
    ApplyModeGroups();
}

void CTamberlyDlg::reject()
{
    if (mode_ == FormMode::New || mode_ == FormMode::Changed) {
        const auto answer =
            ShowMessage("Save changes to this asset?", {}, MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            OnAccept();
            if (mode_ != FormMode::Browse)
                return; // not saved: the reason has been shown and the typing stays
        }
    }
    CDialog::reject();
}
