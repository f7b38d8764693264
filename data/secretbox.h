#pragma once
// Settings that must not be readable in the database (the accounts password) are stored as
// "enc:" followed by the base64 of a random nonce and the sealed value. The key is 32 random
// bytes in the user's configuration folder (TAMBERLY_KEY_FILE, else
// $XDG_CONFIG_HOME/tamberly/settings.key), readable by the user only, made on first use. A key
// file that others may read or write is refused, with a message that says how to mend it.

#include <string>

bool IsEncryptedSetting(const std::string& stored);
std::string SettingsKeyPath();

// Both return false with a reason that never holds the value itself.
bool EncryptSetting(const std::string& plain, std::string& stored, std::string& error);
bool DecryptSetting(const std::string& stored, std::string& plain, std::string& error);
