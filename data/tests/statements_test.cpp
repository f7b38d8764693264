// The settings statements and the identity query, run against the known rows (see
// statementcases.h); each case checks the operation's result and, where it changes rows, what
// the database then holds.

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

INSTANTIATE_STATEMENT_CASES(Settings, Settings());

} // namespace
