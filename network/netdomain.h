#pragma once
// The domain whose user accounts the register reads after adding found computers: the setting
// "NetDomain" of the Settings table, the demo club's domain while it is not set.

#include <string>

constexpr const char* kNetDomainSetting = "NetDomain";
constexpr const char* kDemoDomain = "RIVERSIDE";

// The setting's value, or kDemoDomain when the register has none (no row, or an empty value) or
// cannot be read.
std::string UserQueryDomain(const std::string& connectionText);

// The domain's name for the user: "" names this computer's workgroup, WORKGROUP.
std::string DomainShown(const std::string& domain);
