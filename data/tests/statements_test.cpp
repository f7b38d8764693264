// Statements of the windows that do not build them with functions of their own yet, run as
// written against the known rows (see statementcases.h); each case checks the operation's result
// and, where it changes rows, what the database then holds.

#include "settingsstore.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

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

std::vector<StatementCase> NetworkAndAccounts()
{
    return {
        {"known computer", Op::Query, "Select Asset_ID from Asset where Net_Name = 'gym-pc01'", 1, "", ""},
        {"found computer", Op::ExecuteGetId,
         "Insert Into Asset ( [Description], IP_Address, Net_Name, Asset_Type_ID, Notes, Company_Asset_ID , "
         "Serial_Number, Department_ID, Person_ID, Supplier_ID, Asset_Status_ID) Values (  'PC01 (PDC) Office',  "
         "'10.0.0.5',  'PC01', 1,  'Added by Auto Populate 2005/Dec/08''PC01''', 'TBA', ' ', 1, 1, 1, 3 )",
         1, "SELECT Notes FROM Asset WHERE Net_Name = 'PC01'", "Added by Auto Populate 2005/Dec/08'PC01'"},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, StatementTest, ::testing::ValuesIn(Settings()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(NetworkAndAccounts, StatementTest, ::testing::ValuesIn(NetworkAndAccounts()), StatementCaseName);

} // namespace
