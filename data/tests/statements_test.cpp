// Statements of the windows that do not build them with functions of their own yet, run as
// written against the known rows (see statementcases.h); each case checks the operation's result
// and, where it changes rows, what the database then holds.

#include "settingsstore.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

const std::string kXrefJoin = " FROM Installed_Software_XRef INNER JOIN Master_Software ON "
                              "Installed_Software_XRef.Master_Software_ID = Master_Software.Master_Software_ID";

std::vector<StatementCase> Settings()
{
    return {
        {"setting read", Op::Query, SettingQuery("SageLogin"), 1, "", ""},
        {"setting update", Op::Execute, SettingUpdateStatement("SageLogin", "O'Hara"), 1,
         "SELECT Value FROM Settings WHERE Setting = 'SageLogin'", "O'Hara"},
        {"setting insert", Op::ExecuteGetId, SettingInsertStatement("Colour", "Blue"), 1,
         "SELECT count(*) FROM Settings WHERE Value = 'Blue'", "1"},
        {"identity", Op::Query, "Select @@Identity", 1, "", ""},
    };
}

std::vector<StatementCase> Audit()
{
    return {
        {"computers to audit", Op::Query, "Select Asset_ID, Net_Name From Asset where Net_Name <> '' ", 1, "", ""},
        {"recorded titles", Op::Query,
         "SELECT Master_Software.Master_Software_ID, Master_Software.Description, Installed_Software_XRef.Asset_ID" +
             kXrefJoin + " WHERE (((Installed_Software_XRef.Asset_ID)= 10))",
         2, "", ""},
        {"stale installation", Op::Execute, "Delete from Installed_Software_XRef where Asset_ID = 10 And Master_Software_ID = 2",
         1, "SELECT count(*) FROM Installed_Software_XRef WHERE Asset_ID = 10", "1"},
        {"title by name", Op::Query,
         " SELECT Master_Software.Master_Software_ID  FROM Master_Software  Where Master_Software.Description  = "
         "'mozilla firefox'",
         1, "", ""},
        {"new title", Op::ExecuteGetId, "Insert into Master_Software ([Description]) Values ('Bob''s Editor')", 1,
         "SELECT Description FROM Master_Software WHERE Master_Software_ID = 3", "Bob's Editor"},
        {"installation count", Op::Query,
         "Select Count(*) from Installed_Software_XRef   where Asset_ID = 10 and Master_Software_ID = 1", 1, "", ""},
        {"new installation", Op::ExecuteGetId,
         " Insert Into Installed_Software_XRef (Asset_ID, Master_Software_ID, [Approved], [Description]) Values "
         "(11,2,'Audit','Group Audit')",
         1, "SELECT count(*) FROM Installed_Software_XRef WHERE Asset_ID = 11", "2"},
        {"audit stamp", Op::Execute, "Update Asset Set Last_Audit = #16/Dec/2026 10:00:00# Where Asset_ID = 10", 1,
         "SELECT Last_Audit FROM Asset WHERE Asset_ID = 10", "2026-12-16 10:00:00"},
        {"review lookup", Op::Query,
         "SELECT Installed_Software_XRef.Approved, Installed_Software_XRef.Description" + kXrefJoin +
             " WHERE Master_Software.Description = 'Mozilla Firefox' AND Installed_Software_XRef.Asset_ID = 10",
         1, "", ""},
        {"review update", Op::Execute,
         "Update Installed_Software_XRef Set [Approved] = 'Free Ware', [Description] = 'don''t pay' Where Asset_ID = "
         "10 And Master_Software_ID = 1",
         1, "SELECT Approved FROM Installed_Software_XRef WHERE Asset_ID = 10 AND Master_Software_ID = 1", "Free Ware"},
        {"licence list", Op::Query,
         " SELECT Master_Software.Master_Software_ID,   Master_Software.Description as [Installation],    (SELECT "
         "Count(*) from  Installed_Software_XRef   where  Installed_Software_XRef.Master_Software_ID = "
         "Master_Software.Master_Software_ID) as [Installations] ,  (SELECT Count(*) from  Installed_Software_XRef   "
         "WHERE  Installed_Software_XRef.Master_Software_ID = Master_Software.Master_Software_ID  AND  "
         "(Installed_Software_XRef.Approved = 'Unapproved'  OR  Installed_Software_XRef.Approved = 'Audit')) as "
         "[Unapproved] ,  Master_Software.Number_Licences as [Licences]  FROM Master_Software   Order By "
         "Master_Software.Description  ",
         2, "", ""},
        {"licence count", Op::ExecuteGetId, "Update Master_Software Set Number_Licences = 12 Where Master_Software_ID = 2",
         1, "SELECT Number_Licences FROM Master_Software WHERE Master_Software_ID = 2", "12"},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, StatementTest, ::testing::ValuesIn(Settings()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(Audit, StatementTest, ::testing::ValuesIn(Audit()), StatementCaseName);

} // namespace
