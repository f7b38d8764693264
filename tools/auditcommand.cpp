#include "auditcommand.h"

#include "auditrun.h"
#include "cado.h"
#include "connectiontext.h"
#include "registry.h"
#include "uninstallexports.h"

#include <iostream>
#include <string>

namespace {

void PrintComputer(const ComputerAudit& audit)
{
    std::cout << audit.netName << ": ";
    switch (audit.outcome) {
    case AuditOutcome::Audited:
        std::cout << "audited, " << audit.programs << " programs; " << audit.recorded << " installations recorded, "
                  << audit.removed << " removed, " << audit.newTitles << " new titles";
        break;
    case AuditOutcome::Unreachable:
        std::cout << "skipped, its registry cannot be read (no export found for it)";
        break;
    case AuditOutcome::NotSaved:
        std::cout << "not audited, the register refused a change; nothing of it was written";
        break;
    }
    std::cout << std::endl;
}

} // namespace

int AuditCommand(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: tamberly-db audit FILE\n";
        return 2;
    }
    const std::string file = argv[2];
    CADO connection;
    if (connection.SetConnection(ConnectionTextFor(file)) != 1)
        return 1;
    UseRegistryBesideRegister(file);
    std::cout << "Reading registry exports from " << RegistryRoot() << std::endl;
    AuditWatcher watcher;
    watcher.computerDone = PrintComputer;
    const AuditSummary summary = AuditAll(connection, watcher);
    if (summary.computers < 0)
        return 1;
    std::cout << "Audited " << summary.audited << " of " << summary.computers << " computers; " << summary.unreachable
              << " skipped (registry not readable), " << summary.notSaved << " not saved.\n";
    return 0;
}
