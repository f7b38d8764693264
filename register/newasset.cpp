/*
 * Finds the status a new asset starts with. The setting's value is tried first, matched by
 * description or by key; then the lowest status key is taken. Both queries order by key, so the
 * first row read is the lowest key that matches.
 */
#include "newasset.h"

#include "settingsstore.h"
#include "valuetext.h"
#include "wholenumber.h"

#include <climits>

std::string NamedStatusQuery(const std::string& settingValue)
{
    std::string query = "Select Asset_Status_ID from Asset_Status where Description = " + SQLText(settingValue);
    // A value that reads as a whole number also matches that key, so "3" finds a status described
    // "3" or keyed 3, the lower key first.
    if (const std::optional<int> key = ReadWholeNumber(settingValue, INT_MIN, INT_MAX))
        query += " Or Asset_Status_ID = " + IntToText(*key);
    return query + " Order By Asset_Status_ID";
}

std::string LowestStatusQuery() { return "Select Asset_Status_ID from Asset_Status Order By Asset_Status_ID"; }

int NewAssetStatus(CADO& connection, const std::string& connectionText)
{
    SettingsStore settings;
    settings.Connect(connectionText);
    const std::string named = settings.GetSetting(kNewAssetStatusSetting);
    ColumnTable columns;
    ResultTable rows;
    // An empty value or the text "NULL" skips the named query, as does a query that returns no
    // row.
    if (!named.empty() && named != "NULL" && connection.GetADOData(NamedStatusQuery(named), columns, rows) > 0)
        return TextToInt(GetCellText(0, 0, rows));
    if (connection.GetADOData(LowestStatusQuery(), columns, rows) > 0)
        return TextToInt(GetCellText(0, 0, rows));
    return -1;
}
