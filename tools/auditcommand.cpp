/*
 * Runs the register's software audit from the command line and reports it on standard output.
 * AuditCommand checks the arguments and that the register opens. It then either hands one computer
 * to Check, or sets up an AuditWatcher whose computerDone callback prints each computer as it
 * finishes and collects those the register refused. The run's settings decide whether the opening
 * line announces live reading or an export folder, and RunToEnd returns the counts for the
 * summary. A run with any computer not saved exits with 1 and names those computers on standard
 * error.
 */
#include "auditcommand.h"

#include "auditrun.h"
#include "cado.h"
#include "connectiontext.h"
#include "liveaudit.h"
#include "registry.h"
#include "uninstallexports.h"

#include <iostream>
#include <string>

namespace {

// "1 program", "2 programs".
std::string Counted(int count, const std::string& thing)
{
    // Only an "s" is added for the plural: Counted(0, "program") gives "0 programs" and Counted(1,
    // "program") gives "1 program".
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

void PrintComputer(const ComputerAudit& audit)
{
    std::cout << audit.netName << ": ";
    switch (audit.outcome) {
    case AuditOutcome::Audited:
        std::cout << "audited, " << Counted(audit.programs, "program") << "; "
                  << Counted(audit.recorded, "installation") << " recorded, " << audit.removed << " removed, "
                  << Counted(audit.newTitles, "new title");
        break;
    case AuditOutcome::Unreachable:
        // An empty reason gets the wording for a missing export.
        if (audit.reason.empty())
            std::cout << "skipped, its registry cannot be read (no export found for it)";
        else
            std::cout << "skipped, " << audit.reason;
        break;
    case AuditOutcome::NotSaved:
        std::cout << "not audited, the register refused a change; nothing of it was written";
        break;
    }
    std::cout << std::endl;
}

int Check(const std::string& connectionText, const std::string& computer)
{
    const LiveAuditSettings live = ReadLiveAuditSettings(connectionText);
    std::string text;
    const bool read = CheckLiveConnection(live, computer, text);
    std::cout << text << (live.enabled ? "" : " (Live reading is switched off for the audit.)") << std::endl;
    // Exits 0 only when the computer was read; the enabled setting changes only the note printed,
    // not whether the reading is tried.
    return read ? 0 : 1;
}

} // namespace

int AuditCommand(int argc, char** argv)
{
    // --check must be the third argument after the program name, as in "tamberly-db audit
    // VELMOR.adb --check GYM-PC01" with argc 5. Any other count than 3 or this form is a usage
    // error, with status 2.
    const bool check = argc == 5 && std::string(argv[3]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "Usage: tamberly-db audit FILE [--check COMPUTER]\n";
        return 2;
    }
    const std::string file = argv[2];
    CADO connection;
    // Any result other than 1 from SetConnection ends with status 1 before anything is read.
    if (connection.SetConnection(ConnectionTextFor(file)) != 1)
        return 1;
    if (check)
        return Check(ConnectionTextFor(file), argv[4]);
    // The export folder is chosen only for a full run; the --check path has already returned.
    UseRegistryBesideRegister(file);
    AuditWatcher watcher;
    std::string notSaved; // the computers whose changes the register refused
    // The callback runs for each finished computer, and notSaved gathers the refused ones
    // separated by commas, for example "GYM-PC01, GYM-PC02".
    watcher.computerDone = [&notSaved](const ComputerAudit& audit) {
        PrintComputer(audit);
        if (audit.outcome == AuditOutcome::NotSaved)
            notSaved += (notSaved.empty() ? "" : ", ") + audit.netName;
    };
    AuditRun run(connection, watcher);
    const LiveAuditSettings settings = ReadLiveAuditSettings(ConnectionTextFor(file));
    // live is built from run and the settings before Start and stays alive until the function
    // returns, for the whole run.
    const LiveRun live(run, settings);
    if (live.On()) {
        std::cout << "Reading computers live over the network, " << settings.parallel << " at once" << std::endl;
    } else {
        std::cout << "Reading registry exports from " << RegistryRoot() << std::endl;
    }
    // A negative Start result ends with status 1 before RunToEnd is reached.
    if (run.Start() < 0)
        return 1;
    const AuditSummary summary = RunToEnd(run);
    std::cout << "Audited " << summary.audited << " of " << summary.computers << " computers; " << summary.unreachable
              << " skipped (registry not readable), " << summary.notSaved << " not saved.\n";
    // Skipped computers leave the status at 0; only refused ones make it 1.
    if (summary.notSaved == 0)
        return 0;
    std::cerr << "Not saved: the audit of " << notSaved
              << " (the register refused a change; their recorded software is as it was).\n";
    return 1;
}
