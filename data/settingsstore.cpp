#include "settingsstore.h"

#include "failure.h"
#include "secretbox.h"
#include "valuetext.h"

std::string SettingQuery(const std::string& name)
{
    return "Select [Value] from [Settings] where [Setting] = " + SQLText(name);
}

std::string SettingUpdateStatement(const std::string& name, const std::string& value)
{
    return "Update [Settings] set [Value] = " + SQLText(value) + " Where [Setting] = " + SQLText(name);
}

std::string SettingInsertStatement(const std::string& name, const std::string& value)
{
    return "Insert Into Settings ([Setting],[Value]) Values ( " + SQLText(name) + "," + SQLText(value) + ")";
}

int SettingsStore::Connect(const std::string& connectionText)
{
    connected_ = connection_.SetConnection(connectionText) == 1;
    return connected_ ? 1 : 0;
}

int SettingsStore::FindSetting(const std::string& name, ResultTable& rows)
{
    ColumnTable columns;
    return connection_.GetADOData(SettingQuery(name), columns, rows);
}

std::string SettingsStore::GetSetting(const std::string& name)
{
    if (!connected_)
        return "";
    ResultTable rows;
    if (FindSetting(name, rows) < 1)
        return "";
    const std::string stored = GetCellText(0, 0, rows);
    std::string plain, error;
    if (!DecryptSetting(stored, plain, error)) {
        ReportFailure("The setting \"" + name + "\" cannot be read on this computer.\n" + error);
        return "";
    }
    return plain;
}

int SettingsStore::SetSetting(const std::string& name, const std::string& value)
{
    if (!connected_)
        return 0;
    ResultTable rows;
    if (FindSetting(name, rows) != 0)
        return connection_.ExecuteSQL(SettingUpdateStatement(name, value));
    ResultTable identity;
    return connection_.ExecuteSQLGetID(SettingInsertStatement(name, value), identity);
}
