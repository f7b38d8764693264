/*
 * Reads the register's version, then fails, reports nothing to do, or opens it through CADO so
 * that opening upgrades it, with notices echoed to out.
 */
#include "upgradecommand.h"

#include "cado.h"
#include "connectiontext.h"
#include "failure.h"
#include "registerversion.h"

#include <ostream>

int UpgradeCommand(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::string error;
    const int version = ReadRegisterVersion(file, error);
    // A negative version means the read failed and error holds why.
    if (version < 0) {
        err << error << '\n';
        return 1;
    }
    if (version > kRegisterVersion) {
        err << NewerRegisterText(file, version) << '\n';
        return 1;
    }
    if (version == kRegisterVersion) {
        out << "The register " << file << " is of version " << version
            << ", the newest this program knows; nothing to upgrade.\n";
        return 0;
    }
    // Opening the register upgrades it; what it did is its notice.
    const NoticeSink previous = SetNoticeSink([&out](const std::string& notice) { out << notice << '\n'; });
    CADO connection;
    const int opened = connection.SetConnection(ConnectionTextFor(file));
    // Restored before returning, so no later notice goes through the lambda holding out.
    SetNoticeSink(previous);
    // Only a result of 1 counts as success.
    return opened == 1 ? 0 : 1;
}
