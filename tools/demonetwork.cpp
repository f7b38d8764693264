/*
 * Builds the demo domain's browse list text, with computers first and user accounts second, each
 * section under a tab-separated header line. It writes that text beside the register only when no
 * list of that name is there yet, so the file a first demo wrote survives later runs.
 */
#include "demonetwork.h"

#include "browselist.h"
#include "files.h"
#include "netapi.h"
#include "netdomain.h"
#include "windowsinfo.h"

#include <unistd.h>

namespace {

// Platform 500 is Windows NT; version 5.1 is Windows XP, 5.2 Windows Server 2003.
std::vector<BrowseComputer> DemoComputers()
{
    // The reception and bar entries are always present; this machine's own name is slotted between
    // them.
    std::vector<BrowseComputer> computers = {
        {"\\\\localhost", 500, 5, 1, 0x00011003, "Reception desk PC"},
        {"BAR-TILL.invalid", 500, 5, 1, 0x00001003, "Bar till, switched off at night"},
    };
    // An empty name leaves the list at two computers.
    const std::string own = GetComputerName();
    if (!own.empty())
        computers.insert(computers.begin() + 1, {own, 500, 5, 2, 0x0001102B, "Club server: the treasurer's files"});
    return computers;
}

const BrowseUser kDemoUsers[] = {
    {"Administrator", "", 0x10201, 500, "Built-in account for administering the domain"},
    {"Guest", "", 0x10223, 501, "Built-in account for guest access to the domain"},
    {"jmorgan", "Jenny Morgan", 0x201, 1103, "Club secretary"},
    {"dpatel", "Dev Patel", 0x201, 1104, "Treasurer"},
    {"reception", "Reception Desk", 0x201, 1105, "Shared by the front-desk volunteers"},
    {"soneil",
     "S\xC3\xA9"
     "amus O'Neil",
     0x201, 1106, "Head coach, rowing"},
    {"bar", "Bar and Catering", 0x201, 1107, "Till and stock sheets"},
};

std::string DemoBrowseList()
{
    // Lines starting with # describe the fields; each entry becomes one line through
    // BrowseListLine.
    std::string text = std::string("# The browse list of the demo club's domain ") + kDemoDomain +
                       ": its computers and user accounts, one a line, fields separated by tabs.\n"
                       "# computer\tNAME\tPLATFORM\tMAJOR\tMINOR\tTYPE\tCOMMENT\n";
    for (const BrowseComputer& computer : DemoComputers())
        text += BrowseListLine(computer) + "\n";
    text += "# user\tNAME\tFULL NAME\tFLAGS\tUSER ID\tCOMMENT\n";
    for (const BrowseUser& user : kDemoUsers)
        text += BrowseListLine(user) + "\n";
    return text;
}

} // namespace

bool WriteDemoBrowseList(const std::string& registerFile, std::string& path, std::string& error)
{
    // `path` is set before the check, so callers can report it whether it was written now or found
    // there.
    path = BrowseListBeside(registerFile, kDemoDomain);
    if (access(path.c_str(), F_OK) == 0)
        return true;
    // Whole or not at all: a browse list found here is kept by the next demo.
    if (!WriteFileReplacing(path, DemoBrowseList(), 0644, &error)) {
        error = "Cannot write the demo browse list: " + error + ".";
        return false;
    }
    return true;
}
