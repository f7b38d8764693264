// Finding assets, and the lists of assets overdue or due soon for their safety test. Each
// replaces the current set with a selection and keeps its condition and a readable description
// for the equipment list.

#include "tamberlydlg.h"

#include "datepicker.h"
#include "filling.h"
#include "selections.h"

void CTamberlyDlg::StartFind()
{
    SetMode(FormMode::Find);
    const Filling filling(filling_);
    for (ctl::Control id : {ctl::Description, ctl::AssetTag, ctl::SerialNumber, ctl::NetNameSearch})
        SetTextBox(id, QString());
    SetTextBox(ctl::CurrentValue, "0");
    ApplyModeGroups();
}

void CTamberlyDlg::RunFind()
{
    const SearchTexts texts{TextOf(ctl::AssetTag).toStdString(), TextOf(ctl::Description).toStdString(),
                            TextOf(ctl::SerialNumber).toStdString(), TextOf(ctl::NetNameSearch).toStdString()};
    searchCondition_ = ::SearchCondition(texts);
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = ::SearchDescription(texts);
    LoadSelection(false);
}

void CTamberlyDlg::ListOverdue(const QDateTime& now)
{
    searchCondition_ = OverdueCondition(DayCountFromDateTime(now));
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = kOverdueDescription;
    LoadSelection(true);
}

void CTamberlyDlg::ListDueSoon(const QDateTime& now)
{
    searchCondition_ = DueSoonCondition(DayCountFromDateTime(now));
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = kDueSoonDescription;
    LoadSelection(true);
}

// Loads the new set and shows its first asset; when it has no rows the previous set and asset
// stay. A search leaves find mode; the due lists leave the modes as they are, so that in find
// mode the shown asset's texts become the next search's.
void CTamberlyDlg::LoadSelection(bool keepFindMode)
{
    const int loaded = LoadSet(currentQuery_);
    if (!keepFindMode)
        SetMode(FormMode::Browse);
    if (loaded)
        Navigate(FormAction::First);
    else
        ShowAsset(currentAssetId_);
    ApplyModeGroups();
}
