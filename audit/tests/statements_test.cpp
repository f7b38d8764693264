// The software audit's statements, built by the functions the audit run, the review and the
// licence list call, run against the known rows (see statementcases.h); texts carry apostrophes.

#include "softwarestatements.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

// Each case names the statement, how it is run, the value it expects, and optionally a check query
// with its expected text.
std::vector<StatementCase> AuditCases()
{
    return {
        {"computers to audit leave out empty network names", Op::Query, ComputersToAuditQuery(), 1, "", ""},
        {"recorded titles", Op::Query, RecordedTitleIdsQuery(10), 2, "", ""},
        {"title description", Op::Query, TitleDescriptionQuery(2), 1, "", ""},
        {"stale installation", Op::Execute, InstallationDeleteStatement(10, 2), 1,
         "SELECT count(*) FROM Installed_Software_XRef WHERE Asset_ID = 10", "1"},
        {"title by name without regard to case", Op::Query, TitleByNameQuery("mozilla firefox"), 1, "", ""},
        {"every title", Op::Query, AllTitlesQuery(), 2, "", ""},
        {"new title", Op::ExecuteGetId, TitleInsertStatement("Bob's Editor"), 1,
         "SELECT Description FROM Master_Software WHERE Master_Software_ID = 3", "Bob's Editor"},
        {"installation count", Op::Query, InstallationCountQuery(10, 1), 1, "", ""},
        {"new installation", Op::ExecuteGetId, InstallationInsertStatement(11, 2, kAuditState, kAuditNote), 1,
         "SELECT Approved || '/' || Description FROM Installed_Software_XRef WHERE Asset_ID = 11 AND "
         "Master_Software_ID = 2",
         "Audit/Group Audit"},
        {"new installations at once", Op::Execute, InstallationsInsertStatement(12, {2, 1}, kAuditState, kAuditNote), 1,
         "SELECT group_concat(Master_Software_ID || Approved || Description) FROM Installed_Software_XRef WHERE "
         "Asset_ID = 12",
         "1AuditGroup Audit,2AuditGroup Audit"},
        {"audit stamp", Op::Execute, AuditStampStatement(10, StatementFixtureNow()), 1,
         "SELECT Last_Audit FROM Asset WHERE Asset_ID = 10", "2026-12-16 10:00:00"},
    };
}

// The notes contain apostrophes, so each one must reach the database as a single quote character.
std::vector<StatementCase> ReviewCases()
{
    return {
        {"review lookup", Op::Query, InstallationStateQuery("Mozilla Firefox", 10), 1, "", ""},
        {"review update", Op::Execute, InstallationUpdateStatement(10, 1, "Free Ware", "don't pay"), 1,
         "SELECT Approved || '/' || Description FROM Installed_Software_XRef WHERE Asset_ID = 10 AND "
         "Master_Software_ID = 1",
         "Free Ware/don't pay"},
        {"review insert", Op::ExecuteGetId, InstallationInsertStatement(11, 2, "Internal", "O'Neil's PC"), 1,
         "SELECT Description FROM Installed_Software_XRef WHERE Asset_ID = 11 AND Master_Software_ID = 2",
         "O'Neil's PC"},
    };
}

std::vector<StatementCase> LicenceCases()
{
    return {
        {"licence list", Op::Query, SoftwareLicenceListQuery(), 2, "", ""},
        {"licence count", Op::ExecuteGetId, LicenceCountStatement(2, 12), 1,
         "SELECT Number_Licences FROM Master_Software WHERE Master_Software_ID = 2", "12"},
    };
}

// Each call adds one suite, named by its first argument, from one list of cases.
INSTANTIATE_STATEMENT_CASES(Audit, AuditCases());
INSTANTIATE_STATEMENT_CASES(Review, ReviewCases());
INSTANTIATE_STATEMENT_CASES(Licences, LicenceCases());

} // namespace
