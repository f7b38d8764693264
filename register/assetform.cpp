// The asset form of the main window: the current set, stepping through it, showing, clearing
// and saving an asset, and the Accept and Cancel buttons.

#include "tamberlydlg.h"

#include "amounttext.h"
#include "assetsave.h"
#include "datepicker.h"
#include "filling.h"
#include "lookuploader.h"
#include "messagebox.h"
#include "newasset.h"
#include "quietfailures.h"
#include "valuetext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <cassert>
#include <optional>

namespace {

// The five lookup lists; a change of their shown entry marks the form changed like any typed
// field.
const ctl::Control kListIds[] = {ctl::Department, ctl::Employee, ctl::Supplier, ctl::EquipmentType, ctl::Status};

// What a new asset takes over from the asset shown before.
const ctl::Control kCarriedFields[] = {ctl::DatePurchased, ctl::LastDepreciation, ctl::LastTest, ctl::TestValid};

// Hidden while searching, with their labels: only the texts searched for stay.
const ctl::Control kNotSearched[] = {ctl::DepartmentDots,
                                     ctl::EmployeeDots,
                                     ctl::SupplierDots,
                                     ctl::TypeDots,
                                     ctl::StatusDots,
                                     ctl::GroupManagerDots,
                                     ctl::PurchaseValue,
                                     ctl::Notes,
                                     ctl::CurrentValue,
                                     ctl::Department,
                                     ctl::Employee,
                                     ctl::Supplier,
                                     ctl::EquipmentType,
                                     ctl::Status,
                                     ctl::DatePurchased,
                                     ctl::LastDepreciation,
                                     ctl::LastTest,
                                     ctl::TestValid,
                                     ctl::DepartmentLabel,
                                     ctl::EmployeeLabel,
                                     ctl::SupplierLabel,
                                     ctl::EquipmentTypeLabel,
                                     ctl::StatusLabel,
                                     ctl::DatePurchasedLabel,
                                     ctl::PurchaseValueLabel,
                                     ctl::CurrentValueLabel,
                                     ctl::LastDepreciationLabel,
                                     ctl::LastTestLabel,
                                     ctl::TestValidLabel,
                                     ctl::DaysLabel,
                                     ctl::GroupManagersLabel,
                                     ctl::NotesLabel};

// The refusal text for an amount box, naming the field and the reason; the sample amount is
// written in the user's locale, for example 1,234.50 in an English one.
QString AmountMessage(const QString& field, const std::string& reason)
{
    return QString("The %1 %2.\n\nType an amount such as %3 (your currency sign, and brackets for an amount "
                   "below nothing, may go with it) that the register can hold, up to 922,337,203,685,477. Nothing "
                   "was saved; please correct it.")
        .arg(field, QString::fromStdString(reason), QLocale().toString(1234.5, 'f', 2));
}

// An amount read from its box as the user's locale writes it; an empty box is 0.
AmountReading ReadAmountBox(const QString& typed)
{
    // A box of only spaces still counts as 0, so an emptied box saves as 0 rather than being
    // refused.
    if (typed.trimmed().isEmpty())
        return {true, 0, {}};
    return ReadAmount(typed.toStdString(), AmountLocaleOf(QLocale()));
}

// A stored amount as the user's locale writes its decimals, so that saving reads it back.
QString LocalAmountText(QString stored) { return stored.replace('.', QLocale().decimalPoint()); }

} // namespace

void CTamberlyDlg::SetMode(FormMode to)
{
    // Every mode change goes through here, so ModeChangeAllowed sees each pair; the assert is not
    // checked in builds with NDEBUG.
    assert(ModeChangeAllowed(mode_, to));
    mode_ = to;
}

void CTamberlyDlg::DropChange()
{
    // Leaves a changed mode for the unchanged mode it came from; any other mode stays as it is.
    if (mode_ == FormMode::Changed)
        SetMode(FormMode::Browse);
    else if (mode_ == FormMode::FindChanged)
        SetMode(FormMode::Find);
}

// Reads mode_, hasNetworkName_ and changedElsewhere_ only when called, which is why the mode
// changes in this file are followed by a call to it.
void CTamberlyDlg::ApplyModeGroups()
{
    const bool editing = HoldsTyping(mode_);
    const bool browsing = mode_ == FormMode::Browse;
    const bool finding = Finding(mode_);
    // Accept and Cancel show in every mode but Browse; the step, new, delete, find and due buttons
    // show only in Browse.
    for (ctl::Control id : {ctl::Accept, ctl::Cancel})
        Control(id)->setVisible(!browsing);
    // Accept is drawn as the default: Enter in a field saves, or runs the search, as it says.
    ControlAs<QPushButton>(ctl::Accept)->setDefault(!browsing);
    for (ctl::Control id :
         {ctl::First, ctl::Previous, ctl::Next, ctl::Last, ctl::New, ctl::Del, ctl::Find, ctl::DueTest})
        Control(id)->setVisible(browsing);
    for (ctl::Control id : {ctl::CertExp, ctl::Maintenance, ctl::Certificates, ctl::AssetList})
        Control(id)->setVisible(!editing);
    for (ctl::Control id : kNotSearched)
        Control(id)->setVisible(!finding);
    Control(ctl::NetNameSearch)->setVisible(finding);
    // The network name shows only outside a search, for an asset that has one.
    Control(ctl::NetNameLabel)->setVisible(!finding && hasNetworkName_ && !TextOf(ctl::NetNameLabel).isEmpty());
    Control(ctl::AuditSoftware)->setVisible(hasNetworkName_);
    // Reload is offered only when someone else changed the shown asset and no new asset or search
    // is being typed.
    Control(ctl::Reload)->setVisible(changedElsewhere_ && (browsing || mode_ == FormMode::Changed));
}

void CTamberlyDlg::ConnectFieldChanges()
{
    // Qt adds a further connection on each call, so a second call would run each slot twice.
    for (ctl::Control id :
         {ctl::Description, ctl::AssetTag, ctl::SerialNumber, ctl::PurchaseValue, ctl::CurrentValue, ctl::TestValid})
        connect(ControlAs<QLineEdit>(id), &QLineEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    connect(ControlAs<QPlainTextEdit>(ctl::Notes), &QPlainTextEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (ctl::Control id : kListIds)
        connect(ControlAs<QComboBox>(id), &QComboBox::currentIndexChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (ctl::Control id : {ctl::DatePurchased, ctl::LastDepreciation, ctl::LastTest})
        connect(ControlAs<CDatePicker>(id), &QDateTimeEdit::dateTimeChanged, this, &CTamberlyDlg::OnFieldChanged);
    // A carried-over value the user touches is theirs.
    for (ctl::Control id : kCarriedFields) {
        // Filling the form also fires these signals, so only a change made outside a fill clears
        // the carried-over mark.
        const auto touched = [this, id] {
            if (!filling_)
                MarkCarriedOver(id, false);
        };
        // The three dates are pickers and Test Valid is a line edit, whose textEdited fires only
        // on typing, not on setText, so the clamp in OnTestValidChanged does not clear its mark.
        if (auto* picker = ControlAs<CDatePicker>(id))
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, touched);
        else
            connect(ControlAs<QLineEdit>(id), &QLineEdit::textEdited, this, touched);
    }
    connect(ControlAs<QLineEdit>(ctl::TestValid), &QLineEdit::textChanged, this, &CTamberlyDlg::OnTestValidChanged);
}

void CTamberlyDlg::OnFieldChanged()
{
    // Fills by code, and the New mode, which already holds typing, are not a change; a first edit
    // in Browse gives Changed and one in Find gives FindChanged.
    if (filling_ || mode_ == FormMode::New)
        return;
    SetMode(Finding(mode_) ? FormMode::FindChanged : FormMode::Changed);
    ApplyModeGroups();
}

void CTamberlyDlg::OnTestValidChanged()
{
    auto* box = ControlAs<QLineEdit>(ctl::TestValid);
    // Above the limit is cut to it, for example 40000 becomes 32000; setText fires textChanged
    // again, which then finds 32000 and stops.
    if (TextToInt(box->text().toStdString()) > kLongestTestPeriod)
        box->setText(QString::number(kLongestTestPeriod));
}

int CTamberlyDlg::LoadSet(const std::string& query)
{
    // With the register closed, failures are kept quiet for this call and the empty-set message is
    // skipped.
    std::optional<QuietFailures> quiet;
    if (!RegisterOpen())
        quiet.emplace();
    // Only the keys are kept: they go straight from the statement into the set.
    std::vector<int> keys;
    const int count = connection_.ReadKeys(query, keys);
    // Both a failed read (negative) and an empty one leave setKeys_ as it was and return 0, so
    // callers keep the previous set.
    if (count < 1) {
        if (!quiet)
            ShowMessage("No Records were returned");
        return 0;
    }
    setKeys_ = std::move(keys);
    return 1;
}

void CTamberlyDlg::Navigate(FormAction action)
{
    // Positions count from 1; Previous stops at 1 and Next at RecordCount, so Next at 3 of 3 shows
    // asset 3 again. Only these four cases reach ShowPosition; the rest return.
    switch (action) {
    case FormAction::First:
        currentPosition_ = 1;
        break;
    case FormAction::Previous:
        if (currentPosition_ > 1)
            --currentPosition_;
        break;
    case FormAction::Next:
        if (currentPosition_ < RecordCount())
            ++currentPosition_;
        break;
    case FormAction::Last:
        currentPosition_ = RecordCount();
        break;
    case FormAction::New:
        StartNewAsset();
        return;
    case FormAction::Del: // deletes nothing: assets leave the register by other means
        SetTextBox(ctl::PositionText, kAssetsAreKept);
        return;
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

// The texts and choices start empty and the status is the register's choice for new assets; the
// dates and test period stay as the asset shown before had them, marked so, as a new asset is
// often one more of the same.
void CTamberlyDlg::StartNewAsset()
{
    // ClearForm refills the lists before the status is chosen; the Filling guard keeps this choice
    // from marking the form changed.
    ClearForm();
    if (RegisterOpen()) {
        const Filling filling(filling_);
        LookupLoader::SelectByKey(*ControlAs<QComboBox>(ctl::Status), NewAssetStatus(connection_, connectionText_));
    }
    // currentAssetId_ stays the asset at the counter rather than a new key, which InsertAsset
    // gives only on saving.
    currentAssetId_ = KeyAt(currentPosition_);
    // The asset being added is no computer yet: nothing may audit or review the one shown before
    // (Cancel shows it again).
    ShowNetworkName("NULL");
    SetMode(FormMode::New);
    // ClearForm leaves the dates and Test Valid as they were, so each carried value shows marked
    // until the user touches it.
    MarkCarriedOver(true);
    ApplyModeGroups();
}

void CTamberlyDlg::MarkCarriedOver(bool on)
{
    for (ctl::Control field : kCarriedFields)
        MarkCarriedOver(field, on);
}

void CTamberlyDlg::MarkCarriedOver(ctl::Control field, bool on)
{
    QWidget* control = Control(field);
    if (control->property("carried").toBool() == on)
        return;
    control->setProperty("carried", on);
    control->setToolTip(on ? kCarriedOver : "");
    // Unpolish and polish make the style apply again, so style rules keyed on the carried property
    // follow the change.
    control->style()->unpolish(control);
    control->style()->polish(control);
}

void CTamberlyDlg::ShowPosition()
{
    // Full at the last asset of the set, empty for an empty set.
    auto* bar = ControlAs<QProgressBar>(ctl::PositionBar);
    // The range is at least 0 to 1, because 0 to 0 would make Qt draw a busy bar; an empty set
    // then gives value 0 of 1, an empty bar, and 3 of 7 fills three sevenths.
    bar->setRange(0, std::max(RecordCount(), 1));
    bar->setValue(std::clamp(currentPosition_, 0, RecordCount()));
    SetTextBox(ctl::PositionText, QString("Current Record is %1 of %2").arg(currentPosition_).arg(RecordCount()));
    currentAssetId_ = KeyAt(currentPosition_);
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
    // No row, or a failed read, returns 0 and leaves the form, mode and loadedAsset_ as they were;
    // OnCancel then falls back to ShowStoredAsset.
    if (connection_.GetADOData(AssetQuery(key), columns, row) < 1)
        return 0;

    // Every set below fires change signals; the guard keeps them from marking the form changed or
    // clearing carried marks.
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
    SetTextBox(ctl::PurchaseValue, LocalAmountText(text(kAssetPurchaseValue)));
    SetTextBox(ctl::Notes, text(kAssetNotes));
    SetTextBox(ctl::CurrentValue, LocalAmountText(text(kAssetCurrentValue)));
    SetTextBox(ctl::TestValid, text(kAssetTestValid));
    const std::pair<ctl::Control, int> lists[] = {{ctl::Department, kAssetDepartment},
                                                  {ctl::Employee, kAssetPerson},
                                                  {ctl::Supplier, kAssetSupplier},
                                                  {ctl::EquipmentType, kAssetType},
                                                  {ctl::Status, kAssetStatus}};
    for (const auto& [listId, column] : lists)
        LookupLoader::ShowKey(*ControlAs<QComboBox>(listId), TextToInt(GetCellText(0, column, row)));
    ShowNetworkName(GetCellText(0, kAssetNetName, row));
    // The row read here is what SaveAssetChange compares the stored asset with, so it is kept as
    // read, before any typing.
    loadedAsset_ = std::move(row);
    // A fresh read clears the changed-elsewhere flag, which hides Reload.
    changedElsewhere_ = false;
    ListenForChanges();

    MarkCarriedOver(false);
    // Showing the stored asset drops a pending change: Changed returns to Browse and FindChanged
    // to Find.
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
    // The amount boxes start at 0 rather than empty; ReadAmountBox reads both as 0.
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
    // The amounts are checked in this order and the first refused one stops the read, so with a
    // refused purchase value the current value is not checked.
    const std::pair<ctl::Control, const char*> amounts[] = {{ctl::PurchaseValue, "Purchase Value"},
                                                            {ctl::CurrentValue, "Current Depreciated Value"}};
    for (const auto& [id, field] : amounts) {
        const AmountReading amount = ReadAmountBox(TextOf(id));
        if (!amount.read) {
            ShowMessage(AmountMessage(field, amount.reason), {}, MessageButtons::Ok, MessageIcon::Warning);
            return false;
        }
        (id == ctl::PurchaseValue ? asset.purchaseValue : asset.currentValue) = amount.amount();
    }
    const QString period = TextOf(ctl::TestValid).trimmed();
    bool whole = true;
    // An empty box is 0; otherwise toInt must read the whole trimmed text, so "12.5" or "7 days"
    // clears whole and is refused, as is "-3" by the range check.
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
    // A new asset's key is taken into currentAssetId_ so AcceptNewAsset can find it in the
    // reloaded set.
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
        // Yes writes again with overwrite set; the result may still be Missing or Failed. Cancel
        // falls through with ChangedElsewhere, which returns 0 with the form still changed.
        if (answer == QMessageBox::Yes) {
            saved = SaveAssetChange(connection_, asset, currentAssetId_, loadedAsset_, true);
        } else if (answer == QMessageBox::No) {
            // No drops the pending change and rereads the asset as now stored.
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
    // Due counts are shown again, as the new asset's test dates may change them.
    ShowDueCounts();
    SetMode(FormMode::Browse);
    // The set is read again so that it holds the new key when its query selects it; a failed read
    // keeps the old set.
    LoadSet(currentQuery_);
    // The counter follows the new asset into the reloaded set; a selection it does not belong
    // to says so.
    if (const int position = PositionOf(currentAssetId_)) {
        currentPosition_ = position;
        ShowPosition();
        return true;
    }
    // PositionOf gave 0: the new asset is shown outside the set, with the counter left where it
    // was.
    SetTextBox(ctl::PositionText, QString("New asset, not in this selection of %1").arg(RecordCount()));
    ShowAsset(currentAssetId_);
    return true;
}

bool CTamberlyDlg::AcceptChangedAsset()
{
    if (!SaveAsset(false))
        return false;
    ShowDueCounts();
    SetMode(FormMode::Browse);
    // Reading the asset back refreshes loadedAsset_, so the next save compares against what was
    // just written rather than seeing its own change as someone else's.
    ShowAsset(currentAssetId_);
    return true;
}

void CTamberlyDlg::OnAccept()
{
    // Find and FindChanged both run the search; in Browse nothing is saved. A save that returns 0,
    // other than by the No choice in a conflict, leaves the mode as it was, so Accept stays shown.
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
    // If the current asset is gone, ShowStoredAsset shows what is now at its place.
    SetMode(FormMode::Browse);
    if (!ShowAsset(currentAssetId_))
        ShowStoredAsset();
    ApplyModeGroups();
}

// The shown asset is gone from the register: the set is read again and the asset now at the same
// place is shown, so that browse mode never shows what is not stored.
void CTamberlyDlg::ShowStoredAsset()
{
    if (LoadSet(currentQuery_)) {
        // LoadSet returned 1, so the set holds at least one key and the clamp's bounds are in
        // order; position 5 in a set shrunk to 4 becomes 4.
        currentPosition_ = std::clamp(currentPosition_, 1, RecordCount());
        ShowPosition();
        return;
    }
    // No set could be read: the form, keys and counter are emptied, and ShowPosition shows 0 of 0.
    ClearForm();
    setKeys_.clear();
    currentPosition_ = currentAssetId_ = 0;
    ShowPosition();
}

void CTamberlyDlg::reject()
{
    // Only a new or changed asset asks; typing in a search is dropped without asking.
    if (mode_ == FormMode::New || mode_ == FormMode::Changed) {
        const auto answer =
            ShowMessage("Save changes to this asset?", {}, MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            OnAccept();
            // OnAccept leaves the mode unchanged when the save returns 0; after the No choice in a
            // conflict the mode is Browse, so the dialog closes with the change dropped.
            if (mode_ != FormMode::Browse)
                return; // not saved: the reason has been shown and the typing stays
        }
    }
    EndBackgroundWork();
    CDialog::reject();
}
