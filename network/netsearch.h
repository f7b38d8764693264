#pragma once
// Where the network search finds its computers and the domain's users: live, when the register
// says so, or in the domain's browse list (netapi.h) otherwise. Nothing is ever scanned unless a
// range is set.
//
// Settings (rows of the Settings table; a missing or unreadable number takes its default):
//   NetScanRanges        address ranges tried live, such as "192.168.1.0/24, 192.168.2.10-40"
//                        (netscan.h); "" lists the browse list's computers
//   NetScanPort          the port tried on each address (1 to 65535; 445)
//   NetScanParallel      how many addresses are tried at once (1 to 256; 64)
//   NetScanTimeout       milliseconds an address may take to answer its port (10 to 10000; 500)
//   NetDomainController  the computer whose accounts are the domain's users; "" reads them from
//                        the browse list
// Computers are asked with live reading's login (LiveAuditUser, LiveAuditDomain,
// LiveAuditPassword: see liveaudit.h), anonymously when it has no user; its LiveAuditTimeout
// bounds each question.

#include "netscan.h"
#include "serverlist.h"

#include <string>
#include <vector>

extern const char kNetScanRangesSetting[];
extern const char kNetScanPortSetting[];
extern const char kNetScanParallelSetting[];
extern const char kNetScanTimeoutSetting[];
extern const char kNetDomainControllerSetting[];

struct NetSearchSettings {
    std::string ranges;     // "" for the browse list
    std::string controller; // "" for the browse list
    ScanSettings scan;
};

// The settings of the register of `connectionText` (the browse list when it cannot be opened).
NetSearchSettings ReadNetSearchSettings(const std::string& connectionText);

// What a search with these settings reads, in words for the window and the command:
// "Computers found live in 192.168.1.0/24" or "Computers from the browse list of RIVERSIDE".
std::string ComputerSourceText(const NetSearchSettings& settings, const std::string& domain);

// The computers of the ranges (when set) or of the domain's browse list, as ListDomainServers
// gives them; a live row whose name does not resolve takes the address that answered. A range
// that cannot be read, or a live search that cannot run (no rpcclient, a login that cannot be
// handed over), lists nothing: kInvalidParameter, with the reason in `refusal`.
ServerListing ListComputers(const NetSearchSettings& settings, const std::string& domain,
                            const ServerListWatch& watch = {});
// The computers that answer at `addresses`, with servers' rows only.
ServerListing ListScannedServers(const ScanSettings& scan, const std::vector<IPv4Address>& addresses,
                                 const ServerListWatch& watch = {});

// The domain's users: from the controller when set, else from the browse list (ListDomainUsers).
long ListSearchUsers(const NetSearchSettings& settings, const std::string& domain, std::vector<NetDisplayUser>& users);
