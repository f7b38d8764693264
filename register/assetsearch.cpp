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
    LoadSelection(::SearchCondition(texts), ::SearchDescription(texts), false);
}

void CTamberlyDlg::ListOverdue(const QDateTime& now)
{
    LoadSelection(OverdueCondition(DayCountFromDateTime(now)), kOverdueDescription, true);
}

void CTamberlyDlg::ListDueSoon(const QDateTime& now)
{
    LoadSelection(DueSoonCondition(DayCountFromDateTime(now)), kDueSoonDescription, true);
}

// Loads the new set and shows its first asset; when it has no rows the previous set, its condition
// (which the equipment list shows) and the asset stay. A search leaves find mode; the due lists
// leave the modes as they are, so that in find mode the shown asset's texts become the next
// search's.
void CTamberlyDlg::LoadSelection(const std::string& condition, const std::string& description, bool keepFindMode)
{
    const std::string query = SelectionQuery(condition);
    const int loaded = LoadSet(query);
    if (loaded) {
        searchCondition_ = condition;
        currentQuery_ = query;
        searchDescription_ = description;
    }
    if (!keepFindMode)
        SetMode(FormMode::Browse);
    if (loaded)
        Navigate(FormAction::First);
    else
        ShowAsset(currentAssetId_);
    ApplyModeGroups();
}
