// Finding assets, and the lists of assets overdue or due soon for their safety test. Each
// replaces the current set with a selection and keeps its condition and a readable description
// for the equipment list.

#include "tamberlydlg.h"

#include "datepicker.h"
#include "filling.h"
#include "valuetext.h"

#include <QLineEdit>

namespace {

// The text as it stands between the apostrophes of a like pattern.
std::string Doubled(const QString& text)
{
    std::string out;
    for (char c : text.toStdString()) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string Like(const char* column, const QString& typed)
{
    return std::string(column) + " like '%" + Doubled(typed) + "%'";
}

const char kDueDate[] = " DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test)";

std::string SelectionQuery(const std::string& condition)
{
    return "Select [Asset].* from [Asset] where " + condition + " Order By [Description]";
}

} // namespace

void CTamberlyDlg::SetFindGroup(bool on)
{
    Control(22)->setVisible(on);
    Control(24)->setVisible(on);
    Control(1065)->setVisible(on);
    for (int id : {23, 27, 28, 29, 20, 21, 1017, 1118, 1012, 1013, 1014, 1022, 1123, 1007, 1008, 1020, 1001, 1005,
                   1011, 1021, 1098, 1016, 1114, 1121})
        Control(id)->setVisible(!on);
    // The network name shows when the shown asset has one.
    Control(1044)->setVisible(!on && hasNetworkName_);
}

void CTamberlyDlg::StartFind()
{
    findMode_ = true;
    SetFindGroup(true);
    const Filling filling(filling_);
    for (int id : {1002, 1003, 1004, 1065})
        SetTextBox(id, QString());
    SetTextBox(1020, "0");
}

void CTamberlyDlg::RunFind()
{
    const QString tag = TextOf(1003), description = TextOf(1002), serial = TextOf(1004), netName = TextOf(1065);
    // The tag's test is always there, so empty boxes select every asset that has a tag.
    searchCondition_ = Like("Asset.Company_Asset_ID", tag);
    if (!description.isEmpty())
        searchCondition_ += " And " + Like("Asset.Description", description);
    if (!serial.isEmpty())
        searchCondition_ += " And " + Like("Asset.Serial_Number", serial);
    if (!netName.isEmpty())
        searchCondition_ += " And " + Like("Asset.Net_Name", netName);
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = std::string("General Search matching ") + " ... " + tag.toStdString() + ", " +
                         description.toStdString() + ", " + netName.toStdString();
    LoadSelection(false);
}

void CTamberlyDlg::ListOverdue(const QDateTime& now)
{
    const std::string today = SQLDate(DayCountFromDateTime(now));
    searchCondition_ = kDueDate + std::string(" < DateAdd('d',1,#") + today + "#)";
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = "Items currently needing checking (Out of Date)";
    LoadSelection(true);
}

void CTamberlyDlg::ListDueSoon(const QDateTime& now)
{
    const std::string today = SQLDate(DayCountFromDateTime(now));
    searchCondition_ = kDueDate + std::string(" between DateAdd('d',60,#") + today + "#)" + " and DateAdd('d',1,#" +
                       today + "#)";
    currentQuery_ = SelectionQuery(searchCondition_);
    searchDescription_ = "Items due to be checked";
    LoadSelection(true);
}

// Loads the new set and shows its first asset; when it has no rows the previous set and asset
// stay. A search leaves find mode; the due lists leave the modes as they are.
void CTamberlyDlg::LoadSelection(bool keepFindMode)
{
    const int loaded = LoadSet(currentQuery_);
    if (!keepFindMode) {
        findMode_ = false;
        SetFindGroup(false);
    }
    if (loaded)
        Navigate(1);
    else
        ShowAsset(currentAssetId_);
}
