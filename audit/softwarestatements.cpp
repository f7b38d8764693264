/*
 * Builds the SQL text of each audit statement from keys and names; nothing here runs a query.
 * Integers go in through IntToText and texts through SQLText, so each statement is a single string
 * the caller hands to its connection. The update's filter comes from AssetAndTitle, and the state
 * query reaches titles through the shared join kInstalledTitles.
 */
#include "softwarestatements.h"

#include "valuetext.h"

const char kAuditState[] = "Audit";
const char kAuditNote[] = "Group Audit";

namespace {

// The join from an installation to its title, so that a query can filter installations by the
// title's Description.
const char kInstalledTitles[] = " FROM Installed_Software_XRef INNER JOIN Master_Software ON "
                                "Installed_Software_XRef.Master_Software_ID = Master_Software.Master_Software_ID";

// Both keys must match: the filter picks the asset's rows for one title, every such row if there
// are several.
std::string AssetAndTitle(int assetId, int titleId)
{
    return " Where Asset_ID = " + IntToText(assetId) + " And Master_Software_ID = " + IntToText(titleId);
}

} // namespace

// Under SQL comparison a NULL Net_Name does not satisfy <> '' either, so assets with an empty or a
// missing name both drop out.
std::string ComputersToAuditQuery() { return "Select Asset_ID, Net_Name From Asset where Net_Name <> '' "; }

std::string RecordedTitleIdsQuery(int assetId)
{
    return "Select Master_Software_ID From Installed_Software_XRef Where Asset_ID = " + IntToText(assetId);
}

std::string TitleDescriptionQuery(int titleId)
{
    return "Select Description From Master_Software Where Master_Software_ID = " + IntToText(titleId);
}

std::string InstallationDeleteStatement(int assetId, int titleId)
{
    return "Delete from Installed_Software_XRef where Asset_ID = " + IntToText(assetId) +
           " And Master_Software_ID = " + IntToText(titleId);
}

std::string TitleByNameQuery(const std::string& name)
{
    return std::string(" SELECT Master_Software.Master_Software_ID ") + " FROM Master_Software " +
           " Where Master_Software.Description  = " + SQLText(name);
}

std::string AllTitlesQuery()
{
    return "Select Master_Software_ID, Description From Master_Software Order By Master_Software_ID";
}

std::string TitleInsertStatement(const std::string& name)
{
    return "Insert into Master_Software ([Description]) Values (" + SQLText(name) + ")";
}

std::string InstallationCountQuery(int assetId, int titleId)
{
    return std::string("Select Count(*) from Installed_Software_XRef  ") + " where Asset_ID = " + IntToText(assetId) +
           " and Master_Software_ID = " + IntToText(titleId);
}

std::string InstallationInsertStatement(int assetId, int titleId, const std::string& state, const std::string& note)
{
    return " Insert Into Installed_Software_XRef (Asset_ID, Master_Software_ID, [Approved], [Description]) Values (" +
           IntToText(assetId) + "," + IntToText(titleId) + "," + SQLText(state) + "," + SQLText(note) + ")";
}

std::string InstallationsInsertStatement(int assetId, const std::vector<int>& titleIds, const std::string& state,
                                         const std::string& note)
{
    std::string keys;
    // For titleIds {3, 7} keys becomes "3,7": the comma goes before every key but the first.
    for (const int titleId : titleIds)
        keys += (keys.empty() ? "" : ",") + IntToText(titleId);
    // The rows come from a Select over Master_Software, so a key with no title there inserts
    // nothing, and each title found gives one installation, all with the same state and note.
    return " Insert Into Installed_Software_XRef (Asset_ID, Master_Software_ID, [Approved], [Description]) Select " +
           IntToText(assetId) + ", Master_Software_ID, " + SQLText(state) + ", " + SQLText(note) +
           " From Master_Software Where Master_Software_ID In (" + keys + ")";
}

std::string InstallationUpdateStatement(int assetId, int titleId, const std::string& state, const std::string& note)
{
    return "Update Installed_Software_XRef Set [Approved] = " + SQLText(state) + ", [Description] = " + SQLText(note) +
           AssetAndTitle(assetId, titleId);
}

std::string AuditStampStatement(int assetId, double dayCount)
{
    // The date text from SQLDate goes between # delimiters.
    return "Update Asset Set Last_Audit = #" + SQLDate(dayCount) + "#" + " Where Asset_ID = " + IntToText(assetId);
}

std::string InstallationStateQuery(const std::string& name, int assetId)
{
    // The state is selected before the note; ReviewRowFor reads them as cells 0 and 1.
    return std::string("SELECT Installed_Software_XRef.Approved, Installed_Software_XRef.Description") +
           kInstalledTitles + " WHERE Master_Software.Description = " + SQLText(name) +
           " AND Installed_Software_XRef.Asset_ID = " + IntToText(assetId);
}

std::string SoftwareLicenceListQuery()
{
    // Each title's counts come from correlated subqueries: one counts all its installations, the
    // other those whose state is 'Unapproved' or 'Audit', so a title with no installations shows 0
    // in both.
    return std::string(" SELECT Master_Software.Master_Software_ID,  ") +
           " Master_Software.Description as [Installation],   " + " (SELECT Count(*) from  Installed_Software_XRef  " +
           " where  Installed_Software_XRef.Master_Software_ID = Master_Software.Master_Software_ID) as "
           "[Installations] , " +
           " (SELECT Count(*) from  Installed_Software_XRef  " +
           " WHERE  Installed_Software_XRef.Master_Software_ID = Master_Software.Master_Software_ID " +
           " AND  (Installed_Software_XRef.Approved = 'Unapproved' " +
           " OR  Installed_Software_XRef.Approved = 'Audit')) as [Unapproved] , " +
           " Master_Software.Number_Licences as [Licences] " + " FROM Master_Software  " +
           " Order By Master_Software.Description  ";
}

std::string LicenceCountStatement(int titleId, int licences)
{
    return "Update Master_Software Set Number_Licences = " + IntToText(licences) +
           " Where Master_Software_ID = " + IntToText(titleId);
}
