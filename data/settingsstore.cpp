/*
 * Keeps the register's settings as name and value rows in the Settings table, through the Jet
 * statements built by the helpers here. SettingsStore sends them over its connection_, which
 * Connect must set up first; until then reads give "" and writes give 0. Reads unseal stored
 * values with DecryptSetting, and writes seal the values of secret settings with EncryptSetting
 * before storing them.
 */
#include "settingsstore.h"

#include "failure.h"
#include "secretbox.h"
#include "valuetext.h"

#include <strings.h>

std::string SettingQuery(const std::string& name)
{
    // SQLText turns the name into a quoted text, so a name holding quotes stays one value in the
    // statement.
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

bool IsSecretSetting(const std::string& name)
{
    // The two names are matched without regard to case, so "sagepassword" is sealed too.
    return strcasecmp(name.c_str(), "SagePassword") == 0 || strcasecmp(name.c_str(), "LiveAuditPassword") == 0;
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

// Gives "" when not connected, when no row matches, or, after reporting the failure, when the
// stored value cannot be unsealed.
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

int SettingsStore::SetSetting(const std::string& name, const std::string& plainValue)
{
    if (!connected_)
        return 0;
    std::string value = plainValue, error;
    // A value already in sealed form is stored as given and never sealed twice. A sealing failure
    // writes nothing and returns -1.
    if (IsSecretSetting(name) && !IsEncryptedSetting(value) && !EncryptSetting(plainValue, value, error)) {
        ReportFailure("The setting \"" + name + "\" was not written: it cannot be sealed.\n" + error);
        return -1;
    }
    ResultTable rows;
    // A row found means an Update; only a count of zero leads to an Insert.
    if (FindSetting(name, rows) != 0)
        return connection_.ExecuteSQL(SettingUpdateStatement(name, value));
    ResultTable identity;
    return connection_.ExecuteSQLGetID(SettingInsertStatement(name, value), identity);
}
