#pragma once
// A register and a registry root of their own: computers' uninstall exports written by the test,
// read through the registry stand-in as the audit reads them.

#include "tempregister.h"
#include "testfiles.h"
#include "uninstallexports.h"

#include <string>
#include <vector>

// The known rows: assets 10 GYM-PC01 (Mozilla Firefox "Approved" with note "Club licence", and
// Spotify "Audit"), 11 POOL-PC02 (Mozilla Firefox "Unapproved"), 12 Kettle (empty network name)
// and 13 Rower (no network name), all last audited on 1 January 2020.
extern const char* const kAuditFixture;

class AuditFixture {
public:
    AuditFixture();

    // Writes the computer's uninstall export listing `names`, under keys that keep their order.
    void Export(const std::string& computer, const std::vector<std::string>& names);
    void ExportEntries(const std::string& computer, const std::vector<UninstallEntry>& entries);
    // Writes the computer's uninstall.reg as these bytes (a file cut short, say).
    void ExportBytes(const std::string& computer, const std::string& bytes);

    // "Approved/Club licence": the state and note of the asset's installation of the title, "" for none.
    std::string Installation(int assetId, const std::string& title) const;
    // The asset's installed titles, by title.
    std::string Titles(int assetId) const;
    std::string LastAudit(int assetId) const;

    TempRegister reg;
    TestFolder registry;

private:
    EnvironmentScope root_{"TAMBERLY_REGISTRY_ROOT", registry.path()};
};
