#include "netapi.h"

#include "browselist.h"
#include "files.h"
#include "locations.h"
#include "regfile.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kServerLevel = 101;
constexpr uint32_t kUserLevel = 1;
constexpr uint32_t kFixedEntryBytes = 24; // the entry's numbers and pointers on 32-bit Windows

std::string& BesideFolder()
{
    static std::string folder = ".";
    return folder;
}

NetDiagnosticOutput& DiagnosticOutput()
{
    static NetDiagnosticOutput output;
    return output;
}

// The entry of `folder` named `name` without regard to case, or "".
std::string EntryNamed(const std::string& folder, const std::string& name)
{
    std::string found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (FoldRegistryName(entry->d_name) == FoldRegistryName(name)) {
                found = folder + "/" + entry->d_name;
                break;
            }
        closedir(dir);
    }
    return found;
}

std::string WithoutLeadingBackslashes(std::string name)
{
    while (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    return name;
}

enum class ListRead { Read, Missing, Unreadable };

// Reads the domain's browse list and writes its diagnostics.
ListRead ReadBrowseList(const std::string& domain, BrowseList& list)
{
    const std::string fileName = BrowseListFileName(domain.empty() ? kDefaultWorkgroup : domain);
    for (const std::string& folder : BrowseListFolders()) {
        const std::string path = EntryNamed(folder, fileName);
        if (path.empty())
            continue;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return ListRead::Unreadable;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        list = ParseBrowseList(bytes, path);
        for (const std::string& line : list.diagnostics)
            WriteNetDiagnostic(line + "\n");
        return ListRead::Read;
    }
    return ListRead::Missing;
}

// The bytes a text takes in UTF-16 with its terminating zero.
uint32_t Utf16Bytes(const std::string& utf8)
{
    uint32_t units = 1;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    return units * 2;
}

} // namespace

long NetServerEnum(const std::string& domain, uint32_t level, uint32_t prefMaxLen, uint32_t serverType,
                   std::vector<ServerInfo101>& entries, uint32_t& totalEntries)
{
    entries.clear();
    totalEntries = 0;
    if (level != kServerLevel)
        return NetError::kInvalidLevel;
    BrowseList list;
    const ListRead read = ReadBrowseList(domain, list);
    if (read != ListRead::Read)
        return read == ListRead::Missing ? NetError::kNoBrowserServers : NetError::kAccessDenied;
    uint64_t bytes = 0;
    for (const BrowseComputer& c : list.computers) {
        if ((c.type & serverType) == 0)
            continue;
        ++totalEntries;
        bytes += kFixedEntryBytes + Utf16Bytes(c.name) + Utf16Bytes(c.comment);
        if (prefMaxLen == kMaxPreferredLength || bytes <= prefMaxLen)
            entries.push_back({c.platformId, c.name, c.versionMajor, c.versionMinor, c.type, c.comment});
    }
    return entries.size() < totalEntries ? NetError::kMoreData : NetError::kSuccess;
}

long NetQueryDisplayInformation(const std::string& serverName, uint32_t level, uint32_t index,
                                uint32_t entriesRequested, uint32_t prefMaxLen, std::vector<NetDisplayUser>& entries)
{
    entries.clear();
    if (level != kUserLevel)
        return NetError::kInvalidLevel;
    BrowseList list;
    const ListRead read = ReadBrowseList(WithoutLeadingBackslashes(serverName), list);
    if (read != ListRead::Read)
        return read == ListRead::Missing ? NetError::kBadNetPath : NetError::kAccessDenied;
    uint64_t bytes = 0;
    uint32_t at = index;
    for (; at < list.users.size() && entries.size() < entriesRequested; ++at) {
        const BrowseUser& u = list.users[at];
        bytes += kFixedEntryBytes + Utf16Bytes(u.name) + Utf16Bytes(u.comment) + Utf16Bytes(u.fullName);
        if (!entries.empty() && prefMaxLen != kMaxPreferredLength && bytes > prefMaxLen)
            break; // at least one account an answer, as Windows gives
        entries.push_back({u.name, u.comment, u.flags, u.fullName, u.userId, at + 1});
    }
    return at < list.users.size() ? NetError::kMoreData : NetError::kSuccess;
}

void SetBrowseListsBeside(const std::string& registerFile) { BesideFolder() = FolderOf(registerFile); }

std::string BrowseListBeside(const std::string& registerFile, const std::string& domain)
{
    return FolderOf(registerFile) + "/" + BrowseListFileName(domain);
}

std::vector<std::string> BrowseListFolders()
{
    const char* root = std::getenv("TAMBERLY_NETWORK_ROOT");
    if (root && *root)
        return {root};
    return {BesideFolder(), LocationSetting("TAMBERLY_NETWORK_ROOT", "tamberly/network")};
}

NetDiagnosticOutput SetNetDiagnosticOutput(NetDiagnosticOutput output)
{
    NetDiagnosticOutput previous = std::move(DiagnosticOutput());
    DiagnosticOutput() = std::move(output);
    return previous;
}

void WriteNetDiagnostic(const std::string& text)
{
    if (DiagnosticOutput())
        DiagnosticOutput()(text);
    else
        std::fputs(text.c_str(), stderr);
}
