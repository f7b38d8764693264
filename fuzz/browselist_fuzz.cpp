// libFuzzer target: the network browse-list reader on any bytes. Besides the sanitizers' findings
// it checks what the writer promises: every entry read, written back as a line, reads back as the
// same entry, without a diagnostic.

#include "browselist.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool SameComputer(const BrowseComputer& a, const BrowseComputer& b)
{
    return a.name == b.name && a.platformId == b.platformId && a.versionMajor == b.versionMajor &&
           a.versionMinor == b.versionMinor && a.type == b.type;
}

bool SameUser(const BrowseUser& a, const BrowseUser& b)
{
    return a.name == b.name && a.fullName == b.fullName && a.flags == b.flags && a.userId == b.userId;
}

// A carriage return inside a name cannot stand on a line of its own; such names are not compared.
bool OnOneLine(const std::string& text) { return text.find('\r') == std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BrowseList list = ParseBrowseList(std::string(reinterpret_cast<const char*>(data), size), "fuzz.browse");
    for (const BrowseComputer& computer : list.computers) {
        if (!OnOneLine(computer.name))
            continue;
        const BrowseList again = ParseBrowseList(BrowseListLine(computer), "again");
        if (again.computers.size() != 1 || !again.diagnostics.empty() || !SameComputer(again.computers[0], computer))
            __builtin_trap();
    }
    for (const BrowseUser& user : list.users) {
        if (!OnOneLine(user.name) || !OnOneLine(user.fullName))
            continue;
        const BrowseList again = ParseBrowseList(BrowseListLine(user), "again");
        if (again.users.size() != 1 || !again.diagnostics.empty() || !SameUser(again.users[0], user))
            __builtin_trap();
    }
    return 0;
}
