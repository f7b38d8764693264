#pragma once
// The computers of a network found live: every address of the configured ranges is tried on its
// SMB port, many at once, and each that answers is asked for its server information by Samba's
// client (`rpcclient -c srvinfo ADDRESS`), with the login handed as the live audit hands its own
// to `net` (sambalogin.h) or anonymously when none is set. A domain controller's user accounts
// come from `rpcclient -c querydispinfo`.
//
// Texts from the network (names, comments, accounts) are kept as they came. A computer is only
// ever named to rpcclient by its address, or by a configured name that can be nothing but a
// computer name, so that no answer becomes an option of a program or part of a path.

#include "hostlookup.h"
#include "netapi.h"
#include "pipedprogram.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The most addresses one search tries.
constexpr size_t kMaxScanAddresses = 4096;

// The addresses of `text`: ranges such as "192.168.1.0/24, 192.168.2.10-192.168.2.40, 10.0.0.7",
// separated by commas, in the order given, each address once. False, with the reason in words in
// `error`, for a range that cannot be read or more than kMaxScanAddresses addresses in all.
bool ParseScanRanges(const std::string& text, std::vector<IPv4Address>& addresses, std::string& error);

// The server entry of rpcclient's srvinfo output; false when the output holds none.
bool ParseServerInfo(const std::string& output, ServerInfo101& info);
// The accounts of rpcclient's querydispinfo output, in its order; nextIndex is the index it gave.
std::vector<NetDisplayUser> ParseDisplayUsers(const std::string& output);

// How computers are asked. No user: anonymously.
struct SambaQueryLogin {
    std::string user;
    std::string domain;
    std::string password;
    int port = 445;
    int timeoutSeconds = 5;       // one query of one computer
    std::string rpcclientProgram; // "" finds rpcclient on PATH
};

enum class QueryResult {
    Answered,  // the answer was read
    Refused,   // the computer answered but gave no server information (login or service refused)
    NoProgram, // rpcclient cannot be found or started
    BadLogin,  // the login holds a line break, or the password begins with a blank
    Cancelled,
};

struct ServerQuery {
    QueryResult result = QueryResult::Refused;
    ServerInfo101 info;
    std::string output; // what rpcclient said, for the diagnostic output
};

// Why no computer could be asked with this login (rpcclient missing, a login that cannot be
// handed over), in words; "" when they can.
std::string WhyScanCannotRun(const SambaQueryLogin& login);

// Asks the computer at `target` (an address, or a computer name) for its server information.
ServerQuery QueryServerInfo(const SambaQueryLogin& login, const std::string& target,
                            const Cancellation* cancel = nullptr);

// At most `count` user accounts of the computer `controller` from index `index` (0 for the
// first, then the last account's nextIndex), as NetQueryDisplayInformation gives them: kMoreData
// when more remain, kSuccess when none do, kBadNetPath when the computer cannot be asked,
// kAccessDenied when it refused.
long QueryDisplayUsers(const SambaQueryLogin& login, const std::string& controller, uint32_t index, uint32_t count,
                       std::vector<NetDisplayUser>& users, const Cancellation* cancel = nullptr);

struct ScanSettings {
    SambaQueryLogin login;
    int connectTimeoutMs = 500; // how long an address may take to answer its port
    int parallel = 64;          // addresses tried at once
};

// An address that answered its port: with its server information, or, when it refused the
// query, its reverse-DNS name (its address when it has none) and all type bits.
struct ScannedServer {
    IPv4Address address{};
    ServerInfo101 info;
    bool refused = false;
};

struct ScanWatch {
    std::function<void(const ScannedServer&)> found;                   // in address order, as soon as known
    std::function<void(int done, int total)> progress;                 // after each address
    std::function<bool(const IPv4Address&, std::string&)> reverseName; // default LookUpHostName
};

// Tries every address and returns those that answered, in address order. Returns a moment after
// `cancel` is cancelled, with what was found before. The watch is called on the scan's threads,
// one call at a time.
std::vector<ScannedServer> ScanForServers(const ScanSettings& settings, const std::vector<IPv4Address>& addresses,
                                          const ScanWatch& watch = {}, const Cancellation* cancel = nullptr);
