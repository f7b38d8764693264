/*
 * Picks the domain for user queries from the register's settings, and names it for display.
 */
#include "netdomain.h"

#include "netapi.h"
#include "settingsstore.h"

std::string UserQueryDomain(const std::string& connectionText)
{
    SettingsStore store;
    std::string domain;
    if (store.Connect(connectionText) == 1)
        domain = store.GetSetting(kNetDomainSetting);
    // A store that cannot be opened leaves `domain` empty, so that case also falls back to
    // kDemoDomain.
    return domain.empty() ? kDemoDomain : domain;
}

std::string DomainShown(const std::string& domain) { return domain.empty() ? kDefaultWorkgroup : domain; }
