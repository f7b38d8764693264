#pragma once
// What a new asset starts with that the register decides: its status. The setting NewAssetStatus
// names it, by key or by description; without the setting, or when it names no status, it is the
// status with the lowest key ("In Use" in a new register).

#include "cado.h"

#include <string>

constexpr const char* kNewAssetStatusSetting = "NewAssetStatus";

// The statuses the setting's value names, by key or description ("" names none).
std::string NamedStatusQuery(const std::string& settingValue);
// Every status, the lowest key first.
std::string LowestStatusQuery();

// The key of the new asset's status, read on `connection` (the setting through `connectionText`);
// -1 when there is no status at all or the query failed (which has been reported).
int NewAssetStatus(CADO& connection, const std::string& connectionText);
