/*
 * Carries out the netfind command. ReadNetFindArguments turns argv into a NetFindRequest.
 * RunNetFind then opens the register, takes the search settings from it (or uses the --scan ranges
 * instead), lists computers while reporting progress on the error stream, and hands them to
 * AddFoundComputers. Finally it prints one tab-separated line per computer and a summary. New
 * records are noted with the local date from Today.
 */
#include "netfindcommand.h"

#include "autopopulate.h"
#include "connectiontext.h"
#include "domainusers.h"
#include "netdomain.h"
#include "netfindstatements.h"
#include "netsearch.h"
#include "sqlscript.h"

#include <ctime>
#include <ostream>

namespace {

CivilDateTime Today()
{
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. localtime_r fills the local
    // struct passed to it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

const char* OutcomeText(AddOutcome outcome, bool dryRun)
{
    // Failed breaks out to the return below, which also answers for any value outside the three
    // named.
    switch (outcome) {
    case AddOutcome::Added:
        return dryRun ? "would be added" : "added";
    case AddOutcome::AlreadyKnown:
        return "already in the register";
    case AddOutcome::Failed:
        break;
    }
    return "failed";
}

// One line at each tenth of the way, so that a long search shows it is going on.
ServerListWatch ProgressTo(std::ostream& err, bool scan)
{
    ServerListWatch watch;
    // A line is written whenever entry*10/entryCount reaches a new tenth, and always at the last
    // entry. With 25 entries that is entries 3, 5, 8, 10, 13, 15, 18, 20, 23 and 25; with fewer
    // than 10 entries, every entry. err is held by reference.
    watch.progress = [&err, scan](int entry, int entryCount) {
        if (entry == entryCount || entry * 10 / entryCount != (entry - 1) * 10 / entryCount)
            err << (scan ? "Tried " : "Looked up ") << entry << " of " << entryCount
                << (scan ? " addresses\n" : " computers\n") << std::flush;
    };
    return watch;
}

void PrintComputers(const std::vector<FoundComputer>& found, const AddReport& report, bool dryRun, std::ostream& out)
{
    out << "Net Name\tIP Address\tDescription\tDetails\tOutcome\n";
    // report.outcomes[i] is read for found[i], so the report must hold one outcome per row, in the
    // same order.
    for (size_t i = 0; i < found.size(); ++i)
        out << TabField(found[i].netName) << '\t' << found[i].ipAddress << '\t' << TabField(found[i].description)
            << '\t' << TabField(found[i].details) << '\t' << OutcomeText(report.outcomes[i], dryRun) << '\n';
}

} // namespace

bool ReadNetFindArguments(int argc, char** argv, NetFindRequest& request)
{
    std::vector<std::string> arguments(argv + 2, argv + argc);
    // --dry-run counts only as the last argument. "FILE DOMAIN --dry-run" leaves [FILE, DOMAIN]
    // and searches the domain. A "--scan" with no ranges, or with empty ranges, matches neither
    // form.
    request.dryRun = !arguments.empty() && arguments.back() == "--dry-run";
    if (request.dryRun)
        arguments.pop_back();
    if (arguments.size() == 2 && arguments[1] != "--scan") {
        request = {arguments[0], arguments[1], "", request.dryRun};
        return true;
    }
    if (arguments.size() == 3 && arguments[1] == "--scan" && !arguments[2].empty()) {
        request = {arguments[0], "", arguments[2], request.dryRun};
        return true;
    }
    return false;
}

int RunNetFind(const NetFindRequest& request, std::ostream& out, std::ostream& err)
{
    const std::string& domain = request.domain;
    const bool dryRun = request.dryRun;
    CADO ado;
    const std::string connectionText = ConnectionTextFor(request.registerFile);
    if (ado.SetConnection(connectionText) != 1)
        return 1;
    SetBrowseListsBeside(request.registerFile);
    NetSearchSettings settings = ReadNetSearchSettings(connectionText);
    if (!request.scanRanges.empty())
        settings.ranges = request.scanRanges;
    err << ComputerSourceText(settings, domain) << "\n";
    // Progress speaks of addresses tried when there are ranges, and of computers looked up
    // otherwise.
    const ServerListing listing = ListComputers(settings, domain, ProgressTo(err, !settings.ranges.empty()));
    if (!listing.refusal.empty()) {
        err << "The address ranges cannot be searched: " << listing.refusal << "\n";
        return 1;
    }
    // kMoreData is accepted like kSuccess, and the rows listed are used.
    if (listing.status != NetError::kSuccess && listing.status != NetError::kMoreData) {
        err << "No computers listed for the domain " << DomainShown(domain) << ": " << SystemErrorText(listing.status);
        return 1;
    }
    const AddReport report =
        AddFoundComputers(ado, listing.rows, NoteDate(Today()), dryRun ? AddMode::DryRun : AddMode::Keep);
    PrintComputers(listing.rows, report, dryRun, out);
    out << listing.rows.size() << (listing.rows.size() == 1 ? " computer found; " : " computers found; ")
        << report.added << (dryRun ? " would be added, " : " added, ") << report.alreadyKnown
        << " already in the register, " << report.failed << " failed\n";
    // Only computers that could not be added set status 1; computers already known do not.
    return report.failed ? 1 : 0;
}
