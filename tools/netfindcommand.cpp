#include "netfindcommand.h"

#include "autopopulate.h"
#include "connectiontext.h"
#include "domainusers.h"
#include "netdomain.h"
#include "netfindstatements.h"
#include "sqlscript.h"

#include <ctime>
#include <ostream>

namespace {

CivilDateTime Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

const char* OutcomeText(AddOutcome outcome, bool dryRun)
{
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
ServerListWatch ProgressTo(std::ostream& err)
{
    ServerListWatch watch;
    watch.progress = [&err](int entry, int entryCount) {
        if (entry == entryCount || entry * 10 / entryCount != (entry - 1) * 10 / entryCount)
            err << "Looked up " << entry << " of " << entryCount << " computers\n" << std::flush;
    };
    return watch;
}

void PrintComputers(const std::vector<FoundComputer>& found, const AddReport& report, bool dryRun, std::ostream& out)
{
    out << "Net Name\tIP Address\tDescription\tDetails\tOutcome\n";
    for (size_t i = 0; i < found.size(); ++i)
        out << TabField(found[i].netName) << '\t' << found[i].ipAddress << '\t' << TabField(found[i].description)
            << '\t' << TabField(found[i].details) << '\t' << OutcomeText(report.outcomes[i], dryRun) << '\n';
}

} // namespace

int RunNetFind(const std::string& registerFile, const std::string& domain, bool dryRun, std::ostream& out,
               std::ostream& err)
{
    CADO ado;
    if (ado.SetConnection(ConnectionTextFor(registerFile)) != 1)
        return 1;
    SetBrowseListsBeside(registerFile);
    const ServerListing listing = ListDomainServers(domain, ProgressTo(err));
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
    return report.failed ? 1 : 0;
}
