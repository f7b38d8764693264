#pragma once
// Named texts in the Settings table, read and written on the store's own connection.
// A name without a row reads as "", a row whose Value is Null as "NULL". A value stored
// sealed ("enc:...", see secretbox.h) reads as the value it seals. A secret (the accounts
// password) is always written sealed, so one still kept in clear text is sealed when next written.

#include "cado.h"

#include <string>

// The statements the store runs.
std::string SettingQuery(const std::string& name);
std::string SettingUpdateStatement(const std::string& name, const std::string& value);
std::string SettingInsertStatement(const std::string& name, const std::string& value);

// Whether the setting holds a secret ("SagePassword", "LiveAuditPassword").
bool IsSecretSetting(const std::string& name);

class SettingsStore {
public:
    // Returns 1 when the store's connection is open, 0 otherwise.
    int Connect(const std::string& connectionText);
    // "" when the store is not connected, the name has no row, or a query failed.
    std::string GetSetting(const std::string& name);
    // The result of the statement that wrote the value: 1, or -1 on failure (also when a secret
    // cannot be sealed: nothing is written then); 0 when not connected.
    int SetSetting(const std::string& name, const std::string& value);

    bool IsConnected() const { return connected_; }

private:
    int FindSetting(const std::string& name, ResultTable& rows);

    bool connected_ = false;
    CADO connection_;
};
