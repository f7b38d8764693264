/*
 * Turns the entries of a server enumeration into display rows. ListDomainServers asks
 * NetServerEnum for level-101 entries of the server type and hands each entry to ServerRow.
 * ServerRow strips the name, builds the description and details texts, and resolves the name to an
 * IPv4 address. Each row that resolves is reported through the optional callbacks in
 * ServerListWatch and kept in order. Diagnostic lines are written for failure, partial data and
 * the row count. The row helpers are public, so another caller can build rows and pass the address
 * that answered as a fallback.
 */
#include "serverlist.h"

#include <cstdio>

namespace {

// Tested in ServerDescription to add " (PDC)" or " (BDC)"; the primary bit wins when both are set.
constexpr uint32_t kPrimaryController = 0x00000008;
constexpr uint32_t kBackupController = 0x00000010;
// A type with every bit set is treated as carrying no description at all.
constexpr uint32_t kAllBits = 0xFFFFFFFF;

struct TypeText {
    uint32_t bit;
    const char* text;
};

// Highest bit first; most texts end in a space and a line break, the first three do not.
constexpr TypeText kTypeTexts[] = {
    {0x80000000, "Primary Domain"},
    {0x40000000, "Servers maintained by the browser"},
    {0x00400000, "Windows 95 or later"},
    {0x00080000, "Server running the domain master Browser \n"},
    {0x00040000, "Server running the master Browser service \n"},
    {0x00020000, "Server running a Browser service as backup \n"},
    {0x00010000, "Server that can run the Browser service \n"},
    {0x00008000, "Windows NT non-DC server \n"},
    {0x00004000, "Microsoft File and Print for Netware \n"},
    {0x00002000, "Server running Windows for Workgroups \n"},
    {0x00001000, "Windows NT (either Workstation or Server) \n"},
    {0x00000800, "Xenix server \n"},
    {0x00000400, "Server running dial-in service \n"},
    {0x00000200, "Server sharing print queue \n"},
    {0x00000100, "Domain Member \n"},
    {0x00000080, "Novell servers \n"},
    {0x00000040, "Apple File Protocol servers \n"},
    {0x00000020, "Server running the Timesource service \n"},
    {0x00000010, "Backup domain controller \n"},
    {0x00000008, "Primary domain controller \n"},
    {0x00000004, "Any server running with Microsoft SQL Server \n"},
    {0x00000002, "All LAN Manager servers \n"},
    {0x00000001, "All LAN Manager workstations \n"},
};

// ORs every bit of the table at compile time. The contiguous bits 0x1 to 0x80000 give 0x000FFFFF,
// and with 0x00400000, 0x40000000 and 0x80000000 added the result is 0xC04FFFFF.
constexpr uint32_t KnownBits()
{
    uint32_t bits = 0;
    for (const TypeText& t : kTypeTexts)
        bits |= t.bit;
    return bits;
}

std::string Decimal(long long value) { return std::to_string(value); }

void ReportListed(long status, uint32_t totalEntries, size_t rows)
{
    // kMoreData means the enumeration returned only part of the list, so the server's total is
    // logged beside it.
    if (status == NetError::kMoreData) {
        WriteNetDiagnostic("\nMore entries available!!!\n");
        WriteNetDiagnostic("Total entries: " + Decimal(totalEntries));
    }
    // Counts the rows kept after lookups, not the entries enumerated.
    WriteNetDiagnostic("\nEntries enumerated: " + Decimal(static_cast<long long>(rows)) + "\n");
}

} // namespace

std::string ServerTypeText(uint32_t type)
{
    // Checked before the table walk, so an all-bits type gets this text alone and never " Error".
    if (type == kAllBits)
        return "No Description Available";
    std::string text;
    // Walks the table top to bottom, so texts come out highest bit first. For example, 0x100B
    // gives the Windows NT, primary domain controller and both LAN Manager texts.
    for (const TypeText& t : kTypeTexts)
        if (type & t.bit)
            text += t.text;
    // Any bit outside 0xC04FFFFF, such as 0x00100000, appends " Error". That bit alone gives just
    // " Error".
    if (type & ~KnownBits())
        text += " Error";
    return text;
}

std::string ServerDescription(const ServerInfo101& entry)
{
    // Uses the name as reported, so a leading "\\" stays here even though the net name drops it.
    std::string description = entry.name;
    // A type of every bit says nothing of the computer (one that refused to describe itself), so
    // it claims no controller.
    const bool known = entry.type != kAllBits;
    if (known && (entry.type & kPrimaryController))
        description += " (PDC)";
    else if (known && (entry.type & kBackupController))
        description += " (BDC)";
    // The space is appended even for an empty comment, which gives texts like "NAME ".
    return description + " " + entry.comment;
}

std::string ServerDetails(const ServerInfo101& entry)
{
    // The type is shown as a signed 32-bit number, so an all-bits type prints -1 and 0x809a03
    // prints 8428035.
    return Decimal(entry.versionMajor) + "." + Decimal(entry.versionMinor) + ":" +
           Decimal(static_cast<int32_t>(entry.type)) + " " + ServerTypeText(entry.type);
}

std::string NetNameOf(const std::string& reportedName)
{
    // Only a prefix of exactly two backslashes is removed. Shorter or unprefixed names come back
    // unchanged.
    return reportedName.compare(0, 2, "\\\\") == 0 ? reportedName.substr(2) : reportedName;
}

std::string IPv4Text(const IPv4Address& address)
{
    // Sixteen bytes hold the longest dotted quad, 15 characters, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return text;
}

bool ServerRow(const ServerInfo101& entry, const ServerListWatch& watch, const IPv4Address* fallback,
               FoundComputer& row)
{
    // The watch's own lookup is preferred, which lets tests supply names and addresses.
    const auto lookUp = watch.lookUp ? watch.lookUp : LookUpHostAddress;
    // The row is filled before the lookup, so the caller's row holds texts even when false is
    // returned.
    row = FoundComputer{NetNameOf(entry.name), ServerDescription(entry), "", ServerDetails(entry)};
    IPv4Address address{};
    if (!lookUp(row.netName, address)) {
        if (!fallback)
            return false;
        address = *fallback;
    }
    row.ipAddress = IPv4Text(address);
    return true;
}

ServerListing ListDomainServers(const std::string& domain, const ServerListWatch& watch)
{
    ServerListing listing;
    std::vector<ServerInfo101> entries;
    uint32_t totalEntries = 0;
    listing.status = NetServerEnum(domain, 101, kMaxPreferredLength, ServerTypeFlag::kServer, entries, totalEntries);
    // Any status other than success or partial data is logged as an error number, for example
    // 6118, and returns with no rows.
    if (listing.status != NetError::kSuccess && listing.status != NetError::kMoreData) {
        WriteNetDiagnostic("A system error has occurred: " + Decimal(listing.status) + "\n");
        return listing;
    }
    const int entryCount = static_cast<int>(entries.size());
    // The stop request is checked before each entry, so an entry already under way is always
    // finished first.
    for (int i = 0; i < entryCount && !(watch.stopRequested && watch.stopRequested()); ++i) {
        if (FoundComputer row; ServerRow(entries[static_cast<size_t>(i)], watch, nullptr, row)) {
            if (watch.row)
                watch.row(row);
            listing.rows.push_back(std::move(row));
        }
        // Progress is reported for every entry, dropped ones included, so the last call gives
        // entryCount of entryCount.
        if (watch.progress)
            watch.progress(i + 1, entryCount);
    }
    ReportListed(listing.status, totalEntries, listing.rows.size());
    return listing;
}
