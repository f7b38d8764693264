#pragma once
// Listing the computers of a Windows domain or workgroup that run the server service, each with
// its network name, a description, its IPv4 address and details of its version and type. Keeps
// no state between calls and touches no database.

#include "hostlookup.h"
#include "netapi.h"
#include "pipedprogram.h"

#include <functional>
#include <string>
#include <vector>

// One computer row, all texts.
struct FoundComputer {
    std::string netName;     // the reported name without two leading backslashes
    std::string description; // the reported name, " (PDC)" or " (BDC)", " " and the comment
    std::string ipAddress;   // "%d.%d.%d.%d"
    std::string details;     // major "." minor ":" signed type " " ServerTypeText(type)
};

struct ServerListing {
    std::vector<FoundComputer> rows;  // in enumeration order
    long status = NetError::kSuccess; // 0, 234 (more data) or the enumeration's error number
    std::string refusal;              // why nothing was listed, in words, when that is known
};

// What the caller follows while the walk goes on; each member may be left empty. They are called
// on the thread that runs ListDomainServers.
struct ServerListWatch {
    std::function<void(const FoundComputer& row)> row;            // each row as it is emitted
    std::function<void(int entry, int entryCount)> progress;      // after each entry, counting from 1
    std::function<bool()> stopRequested;                          // true ends the walk after an entry
    std::function<bool(const std::string&, IPv4Address&)> lookUp; // default LookUpHostAddress
    // Live searches: the reverse lookup of a computer that refused (default LookUpHostName), and
    // the cancellation that ends the search at once.
    std::function<bool(const IPv4Address&, std::string&)> reverseName;
    const Cancellation* cancel = nullptr;
};

// The computers of `domain` ("" for this computer's workgroup). A computer whose name does not
// resolve gets no row. Diagnostic lines go to the network diagnostic output: the error number of
// a failed enumeration (no rows then), more entries available, and the number of rows.
ServerListing ListDomainServers(const std::string& domain, const ServerListWatch& watch = {});

// The readable texts of the server-type flags set in `type`, in table order, " Error" after them
// when a bit outside the table is set; "No Description Available" for all bits set; "" for 0.
std::string ServerTypeText(uint32_t type);

// The row of one enumerated entry, or false when its name does not resolve (and `fallback`,
// the address it answered at when known, is null).
bool ServerRow(const ServerInfo101& entry, const ServerListWatch& watch, const IPv4Address* fallback,
               FoundComputer& row);

// The row texts of one enumerated entry.
std::string ServerDescription(const ServerInfo101& entry);
std::string ServerDetails(const ServerInfo101& entry);
std::string NetNameOf(const std::string& reportedName);
std::string IPv4Text(const IPv4Address& address);
