// The network search over any browse list, as `tamberly-db netfind` runs it with --dry-run and
// then without: the list is read by ListDomainServers (host names answered by a stand-in, so that no
// name reaches a resolver: names ending ".invalid" do not resolve, the rest give a loopback
// address), and its computers are added to a real register, first as a dry run, then for real.
// Invariants: the dry run changes nothing; the real run does what the dry run said for every
// computer; the assets it adds carry exactly the net names of the computers it says it added,
// byte for byte. The added assets are deleted after each input.

#include "autopopulate.h"
#include "cado.h"
#include "files.h"
#include "fuzzsupport.h"
#include "netapi.h"
#include "valuetext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr char kDomain[] = "FUZZ";
// An asset the register has before every search, so that "already in the register" is reached.
constexpr char kKnownComputer[] = "KNOWN-PC";

bool LookUpStandIn(const std::string& name, IPv4Address& address)
{
    if (name.empty() || (name.size() >= 8 && name.compare(name.size() - 8, 8, ".invalid") == 0))
        return false;
    const size_t hash = std::hash<std::string>{}(name);
    address = {127, static_cast<uint8_t>(hash), static_cast<uint8_t>(hash >> 8), static_cast<uint8_t>(hash >> 16)};
    return true;
}

// The run's register with the known computer, its browse lists looked for beside it.
CADO& Register()
{
    static CADO& ado = []() -> CADO& {
        CADO& opened = RunConnection();
        const AddReport known = AddFoundComputers(opened, {{kKnownComputer, "", "127.0.0.2", ""}}, "2026/Jan/01");
        if (known.added != 1)
            Finding("cannot add the known computer", LastFailure());
        SetBrowseListsBeside(RunRegister());
        return opened;
    }();
    return ado;
}

// The net names of the assets after `lastKey`, in key order, and the last key.
std::vector<std::string> NetNamesAfter(CADO& ado, int lastKey, int& newLastKey)
{
    ColumnTable columns;
    ResultTable rows;
    const int count = ado.GetADOData("Select Asset_ID, Net_Name from Asset where Asset_ID > " + IntToText(lastKey) +
                                         " order by Asset_ID",
                                     columns, rows);
    if (count < 0)
        Finding("cannot read the assets", LastFailure());
    std::vector<std::string> names;
    newLastKey = lastKey;
    for (int r = 0; r < count; ++r) {
        names.push_back(GetCellText(r, 1, rows));
        newLastKey = TextToInt(GetCellText(r, 0, rows));
    }
    return names;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " [" + Shown(name) + "]";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CADO& ado = Register();
    std::string error;
    if (!WriteFileReplacing(BrowseListBeside(RunRegister(), kDomain),
                            std::string(reinterpret_cast<const char*>(data), size), 0644, &error))
        Finding("cannot write the browse list", error);
    ServerListWatch watch;
    watch.lookUp = LookUpStandIn;
    const ServerListing listing = ListDomainServers(kDomain, watch);
    if (listing.rows.empty())
        return 0;

    int lastKey = 0, unused = 0;
    NetNamesAfter(ado, 0, lastKey);
    const AddReport dry = AddFoundComputers(ado, listing.rows, "2026/Jan/01", AddMode::DryRun);
    if (!NetNamesAfter(ado, lastKey, unused).empty() || unused != lastKey)
        Finding("the dry run added assets");
    const AddReport kept = AddFoundComputers(ado, listing.rows, "2026/Jan/01", AddMode::Keep);
    if (kept.outcomes != dry.outcomes)
        Finding("the search did otherwise than its dry run said");

    std::vector<std::string> saidAdded;
    for (size_t i = 0; i < listing.rows.size(); ++i)
        if (kept.outcomes[i] == AddOutcome::Added)
            saidAdded.push_back(listing.rows[i].netName);
    int newLastKey = 0;
    const std::vector<std::string> added = NetNamesAfter(ado, lastKey, newLastKey);
    if (added != saidAdded)
        Finding("the assets added are not the computers said added",
                "said" + Listed(saidAdded) + "\nadded" + Listed(added));
    if (ado.ExecuteSQL("Delete from Asset where Asset_ID > " + IntToText(lastKey)) != 1)
        Finding("cannot delete the added assets", LastFailure());
    return 0;
}
