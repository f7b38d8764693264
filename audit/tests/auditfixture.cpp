/*
 * Test fixture around a seeded register and a folder of per-computer uninstall exports. The
 * constructor loads four assets (two without a network name, one '' and one NULL), two titles and
 * three installations. The Export functions write a computer's uninstall list, and Installation,
 * Titles and LastAudit each read a result back as a single value.
 */
#include "auditfixture.h"

#include <cstdio>
#include <gtest/gtest.h>

const char* const kAuditFixture = R"sql(
INSERT INTO Asset (Asset_ID, Description, Net_Name, Last_Audit) VALUES
    (10, 'Gym computer', 'GYM-PC01', '2020-01-01 00:00:00'), (11, 'Pool computer', 'POOL-PC02', '2020-01-01 00:00:00'),
    (12, 'Kettle', '', '2020-01-01 00:00:00'), (13, 'Rower', NULL, '2020-01-01 00:00:00');
INSERT INTO Master_Software VALUES (1, 'Mozilla Firefox', 5), (2, 'Spotify', 0);
INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) VALUES
    (10, 1, 'Approved', 'Club licence'), (10, 2, 'Audit', 'Group Audit'), (11, 1, 'Unapproved', '');
)sql";

AuditFixture::AuditFixture() { reg.exec(kAuditFixture); }

void AuditFixture::Export(const std::string& computer, const std::vector<std::string>& names)
{
    std::vector<UninstallEntry> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        char key[32];
        // Subkeys are named by position with three digits: the thirteenth name, index 12, goes
        // under "App012".
        std::snprintf(key, sizeof key, "App%03zu", i);
        entries.push_back({key, names[i]});
    }
    ExportEntries(computer, entries);
}

void AuditFixture::ExportEntries(const std::string& computer, const std::vector<UninstallEntry>& entries)
{
    std::string error;
    // On failure ASSERT_TRUE returns from this function only; the test is marked failed and
    // carries on in the caller.
    ASSERT_TRUE(WriteUninstallExport(registry.path(), computer, entries, error)) << error;
}

void AuditFixture::ExportBytes(const std::string& computer, const std::string& bytes)
{
    // The bytes are written as given, so a test can supply a malformed or incomplete export.
    MakeTestFolder(registry / computer);
    WriteTestFile(registry / computer + "/uninstall.reg", bytes);
}

std::string AuditFixture::Installation(int assetId, const std::string& title) const
{
    std::string quoted;
    for (char c : title)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    // COLLATE BINARY makes the title match exactly, case included. The result joins state and
    // note, as "Approved/Club licence" for asset 10 and Mozilla Firefox.
    return reg.scalar("SELECT x.Approved || '/' || x.Description FROM Installed_Software_XRef x JOIN Master_Software m "
                      "ON m.Master_Software_ID = x.Master_Software_ID WHERE x.Asset_ID = " +
                      std::to_string(assetId) + " AND m.Description = '" + quoted + "' COLLATE BINARY");
}

std::string AuditFixture::Titles(int assetId) const
{
    // The inner query sorts the titles; for asset 10 this gives "Mozilla Firefox|Spotify".
    return reg.scalar("SELECT group_concat(Description, '|') FROM (SELECT m.Description FROM Installed_Software_XRef x "
                      "JOIN Master_Software m ON m.Master_Software_ID = x.Master_Software_ID WHERE x.Asset_ID = " +
                      std::to_string(assetId) + " ORDER BY m.Description COLLATE BINARY)");
}

std::string AuditFixture::LastAudit(int assetId) const
{
    return reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = " + std::to_string(assetId));
}
