#pragma once
// The Windows network of a domain or workgroup: its computers (the stand-in for NetServerEnum)
// and its user accounts (NetQueryDisplayInformation), read from the domain's browse list (see
// browselist.h). Answers come back whole in vectors, so there is no buffer to free.
//
// Where the browse list of DOMAIN is looked for, first match wins, the file name matched
// without regard to case:
//   - TAMBERLY_NETWORK_ROOT/DOMAIN.browse when the variable is set (and nowhere else);
//   - otherwise DOMAIN.browse beside the register (in its folder: see SetBrowseListsBeside; the
//     working folder until it is set, which is where Tamberly opens its register), then
//     $XDG_DATA_HOME/tamberly/network/DOMAIN.browse.
// An empty domain name, like Windows' own, means this computer's workgroup: "WORKGROUP".
// The list is read again on every call, so that an edited file counts at once.
//
// Lines of a browse list that cannot be read go to the network diagnostic output, with the
// file and line number; the rest is used.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace NetError {
constexpr long kSuccess = 0;
constexpr long kAccessDenied = 5;        // the browse list exists but cannot be read
constexpr long kBadNetPath = 53;         // user accounts: no browse list for that name
constexpr long kInvalidLevel = 124;      // an information level other than 101 (computers) or 1 (users)
constexpr long kMoreData = 234;          // the answer holds only the entries that fitted
constexpr long kNoBrowserServers = 6118; // computers: no browse list for that domain
} // namespace NetError

// Server-type flags (the bits of ServerInfo101::type) used as enumeration filters.
namespace ServerTypeFlag {
constexpr uint32_t kWorkstation = 0x00000001;
constexpr uint32_t kServer = 0x00000002;
constexpr uint32_t kAll = 0xFFFFFFFF;
} // namespace ServerTypeFlag

// No limit on the size of an answer: every entry in one.
constexpr uint32_t kMaxPreferredLength = 0xFFFFFFFF;
constexpr const char* kDefaultWorkgroup = "WORKGROUP";

struct ServerInfo101 {
    uint32_t platformId = 0;
    std::string name; // as the browse list has it (UTF-8)
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t type = 0;
    std::string comment;
};

struct NetDisplayUser {
    std::string name;
    std::string comment;
    uint32_t flags = 0;
    std::string fullName;
    uint32_t userId = 0;
    uint32_t nextIndex = 0; // the index to ask for next, to continue after this account
};

// The computers of `domain` whose type has any bit of `serverType`, in browse-list order.
// `level` must be 101. An answer holds as many entries as fit in `prefMaxLen` bytes (each counted
// as Windows lays it out: 24 bytes and its two texts in UTF-16) or all with kMaxPreferredLength.
// `totalEntries` receives how many match in all.
// Returns kSuccess, kMoreData (not all fitted), kNoBrowserServers, kAccessDenied, kInvalidLevel.
long NetServerEnum(const std::string& domain, uint32_t level, uint32_t prefMaxLen, uint32_t serverType,
                   std::vector<ServerInfo101>& entries, uint32_t& totalEntries);

// At most `entriesRequested` user accounts of the domain or computer `serverName` (leading
// backslashes allowed; "" for this computer's workgroup), in browse-list order, starting at
// `index` (0 for the first; then the last account's nextIndex). `level` must be 1.
// Returns kMoreData when accounts remain after these, kSuccess when none do (also for an index
// past the end: no entries), kBadNetPath, kAccessDenied, kInvalidLevel.
long NetQueryDisplayInformation(const std::string& serverName, uint32_t level, uint32_t index,
                                uint32_t entriesRequested, uint32_t prefMaxLen, std::vector<NetDisplayUser>& entries);

// Browse lists beside the register are looked for in the folder of `registerFile`.
void SetBrowseListsBeside(const std::string& registerFile);
// The path of the browse list of `domain` beside the register at `registerFile`.
std::string BrowseListBeside(const std::string& registerFile, const std::string& domain);
// The folders searched for browse lists, in order.
std::vector<std::string> BrowseListFolders();

// The program's diagnostic output for network discovery, which the user does not see: standard
// error unless replaced. Text is written as given (line breaks included).
using NetDiagnosticOutput = std::function<void(const std::string& text)>;
// Installs an output (an empty one restores standard error) and returns the one it replaces.
NetDiagnosticOutput SetNetDiagnosticOutput(NetDiagnosticOutput output);
void WriteNetDiagnostic(const std::string& text);
