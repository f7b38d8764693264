/*
 * Reads the network search's settings and routes each request. A computer search goes to the
 * browse list or to a live address scan, and a user query goes to the browse list or to the named
 * controller. ReadNetSearchSettings opens the store once and bounds each number. ListComputers
 * checks the login and the ranges before ListScannedServers scans. The scan path keeps servers
 * only, collecting their rows through the scan's found callback.
 */
#include "netsearch.h"

#include "domainusers.h"
#include "liveaudit.h"
#include "netdomain.h"
#include "settingsstore.h"
#include "valuetext.h"
#include "wholenumber.h"

// The settings' names as rows of the Settings table, shared through the header's extern
// declarations.
const char kNetScanRangesSetting[] = "NetScanRanges";
const char kNetScanPortSetting[] = "NetScanPort";
const char kNetScanParallelSetting[] = "NetScanParallel";
const char kNetScanTimeoutSetting[] = "NetScanTimeout";
const char kNetDomainControllerSetting[] = "NetDomainController";

namespace {

constexpr long kInvalidParameter = 87;

} // namespace

NetSearchSettings ReadNetSearchSettings(const std::string& connectionText)
{
    NetSearchSettings settings;
    SettingsStore store;
    if (store.Connect(connectionText) != 1)
        return settings;
    settings.ranges = std::string(TrimmedOfBlanks(store.GetSetting(kNetScanRangesSetting)));
    settings.controller = std::string(TrimmedOfBlanks(store.GetSetting(kNetDomainControllerSetting)));
    // Reads a whole number between `lowest` and `highest` through ReadWholeNumber, taking
    // `fallback` when it gives no value.
    const auto number = [&store](const char* name, int lowest, int highest, int fallback) {
        return ReadWholeNumber(store.GetSetting(name), lowest, highest).value_or(fallback);
    };
    settings.scan.parallel = number(kNetScanParallelSetting, 1, 256, 64);
    settings.scan.connectTimeoutMs = number(kNetScanTimeoutSetting, 10, 10000, 500);
    // The login of live reading, from the same connection.
    const LiveAuditSettings live = ReadLiveAuditSettings(store);
    settings.scan.login.user = live.login.user;
    settings.scan.login.domain = live.login.domain;
    settings.scan.login.password = live.login.password;
    settings.scan.login.timeoutSeconds = live.login.timeoutSeconds;
    // The port is the one login field taken from the search's own setting rather than from live
    // reading's.
    settings.scan.login.port = number(kNetScanPortSetting, 1, 65535, 445);
    return settings;
}

std::string ComputerSourceText(const NetSearchSettings& settings, const std::string& domain)
{
    // Ranges take precedence: once any range is set, the domain is not named.
    if (!settings.ranges.empty())
        return "Computers found live in " + settings.ranges;
    return "Computers from the browse list of " + DomainShown(domain);
}

ServerListing ListScannedServers(const ScanSettings& scan, const std::vector<IPv4Address>& addresses,
                                 const ServerListWatch& watch)
{
    ServerListing listing;
    // The progress and reverse-name callbacks pass straight through; only found rows are filtered
    // here.
    ScanWatch scanWatch;
    scanWatch.progress = watch.progress;
    scanWatch.reverseName = watch.reverseName;
    // The same filter as the browse list's enumeration: servers only.
    scanWatch.found = [&listing, &watch](const ScannedServer& server) {
        FoundComputer row;
        // ServerRow can also reject a server, and a rejected entry reaches neither watch.row nor
        // the listing.
        if (!(server.info.type & ServerTypeFlag::kServer) || !ServerRow(server.info, watch, &server.address, row))
            return;
        // watch.row is optional, and it sees each row before the row is stored.
        if (watch.row)
            watch.row(row);
        listing.rows.push_back(std::move(row));
    };
    // The found callback fills `listing` by reference, so the scan must finish before the count
    // below is written and `listing` is returned.
    ScanForServers(scan, addresses, scanWatch, watch.cancel);
    WriteNetDiagnostic("\nEntries enumerated: " + std::to_string(listing.rows.size()) + "\n");
    return listing;
}

ServerListing ListComputers(const NetSearchSettings& settings, const std::string& domain, const ServerListWatch& watch)
{
    if (settings.ranges.empty())
        return ListDomainServers(domain, watch);
    std::vector<IPv4Address> addresses;
    ServerListing refused;
    // The login is checked before the ranges, so an unusable login is reported even when the
    // ranges are valid. ParseScanRanges writes its own reason into the same string.
    refused.refusal = WhyScanCannotRun(settings.scan.login);
    if (!refused.refusal.empty() || !ParseScanRanges(settings.ranges, addresses, refused.refusal)) {
        // Both refusals share one status, and `refusal` tells them apart.
        refused.status = kInvalidParameter;
        WriteNetDiagnostic("The address ranges cannot be searched: " + refused.refusal + "\n");
        return refused;
    }
    return ListScannedServers(settings.scan, addresses, watch);
}

long ListSearchUsers(const NetSearchSettings& settings, const std::string& domain, std::vector<NetDisplayUser>& users)
{
    if (settings.controller.empty())
        return ListDomainUsers(domain, users);
    // The controller path reuses the same batching, but asks the named computer using the scan's
    // login.
    return ReadUsersInBatches(
        [&settings](uint32_t index, uint32_t count, std::vector<NetDisplayUser>& batch) {
            return QueryDisplayUsers(settings.scan.login, settings.controller, index, count, batch);
        },
        users);
}
