#pragma once
// The statements of the software audit: the audit run, the software review and the licence list
// build every statement they run with these functions, and the tests call the same functions.
// Texts are written with SQLText, so any display name (apostrophes, "#", "[", "--") is a value.

#include <string>
#include <vector>

// The approval state and note that the audit run gives an installation it finds.
extern const char kAuditState[];
extern const char kAuditNote[];

// Every asset with a network name: Asset_ID, Net_Name.
std::string ComputersToAuditQuery();
// The keys of the titles recorded as installed on the asset (Master_Software_ID): read from the
// installations alone, as an audit compares every computer's and knows the titles' names.
std::string RecordedTitleIdsQuery(int assetId);
// The description of the title `titleId` (no row when there is no such title).
std::string TitleDescriptionQuery(int titleId);
// Removes the asset's installation of the title.
std::string InstallationDeleteStatement(int assetId, int titleId);
// The key of the title whose description equals `name` (compared without regard to case).
std::string TitleByNameQuery(const std::string& name);
// Every title with its key (Master_Software_ID, Description), the oldest first.
std::string AllTitlesQuery();
// Adds a title to the master software list (read its key back on the same connection).
std::string TitleInsertStatement(const std::string& name);
// How many installations of the title the asset has.
std::string InstallationCountQuery(int assetId, int titleId);
// Records an installation of the title on the asset with its approval state and note.
std::string InstallationInsertStatement(int assetId, int titleId, const std::string& state, const std::string& note);
// The same for several titles at once (none of them installed on the asset yet): one statement
// however many titles a computer has, so that an audit prepares one statement per computer.
std::string InstallationsInsertStatement(int assetId, const std::vector<int>& titleIds, const std::string& state,
                                         const std::string& note);
// Sets the approval state and note of the asset's installation of the title.
std::string InstallationUpdateStatement(int assetId, int titleId, const std::string& state, const std::string& note);
// Stamps the asset as audited at `dayCount` (a day count, as the register keeps date-times).
std::string AuditStampStatement(int assetId, double dayCount);
// The approval state and note of the asset's installation of the title named `name`.
std::string InstallationStateQuery(const std::string& name, int assetId);

// The licence list: key, Installation, Installations, Unapproved ("Unapproved" or "Audit"),
// Licences; by title.
std::string SoftwareLicenceListQuery();
// Sets the number of licences held for the title.
std::string LicenceCountStatement(int titleId, int licences);
