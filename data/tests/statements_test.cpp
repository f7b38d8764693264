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
        {"import find asset", Op::Query, "Select Asset_ID from [Asset] where Company_Asset_ID = 'T-10'", 1, "", ""},
        {"import department", Op::Query, "Select Department_ID from [Department] where Department_Code = 'G1'", 1, "", ""},
        {"import person", Op::Query, "Select Person_ID from [Person] where Employee_Number = 'E002'", 1, "", ""},
        {"import supplier", Op::Query, "Select Supplier_ID from [Supplier] where Account_Number = 'FIT001'", 1, "", ""},
        {"import type", Op::Query, "Select Asset_Type_ID from [Asset_Type] where [Description] = ''", 0, "", ""},
        {"import update", Op::Execute,
         "Update Asset Set Department_ID = 2, Person_ID = 2, Description = 'Treadmill', Serial_Number = 'SN1', "
         "Date_Purchased = #31/Dec/9999 00:00:00#, Purchase_Value = 1234.5, Current_Value = 900., Last_Devalue = "
         "#07 March 2004#, Supplier_ID = 2 Where Asset_ID = 10",
         1, "SELECT Last_Devalue FROM Asset WHERE Asset_ID = 10", "2004-03-07 00:00:00"},
        {"import insert", Op::ExecuteGetId,
         "Insert into Asset (Company_Asset_ID, Department_ID, Person_ID, Description, Serial_Number, Date_Purchased, "
         "Purchase_Value, Current_Value, Last_Devalue, Supplier_ID, Notes, Asset_Type_ID) Values ('NEW-1', 0, 0, "
         "'Bike', '', #31/Dec/9999 00:00:00#, 250., 200., #31/Dec/9999 00:00:00#, 0, '', 0)",
         1, "SELECT Company_Asset_ID FROM Asset WHERE Asset_ID = 13", "NEW-1"},
        {"export", Op::Query,
         "SELECT Asset.Asset_ID,  Asset.Company_Asset_ID,  [Department].[Description], Person.Employee_Number,  "
         "Supplier.Account_Number,  Asset_Type.[Description],  Asset.[Description],  Asset.Serial_Number,  "
         "Asset.Date_Purchased,  Asset.Purchase_Value,  Asset.Current_Value,  Asset.Last_Devalue,  Asset.[Notes],  "
         "Asset.Net_Name,  Asset.[Domain],  Asset.Last_Audit  FROM (((Asset INNER JOIN Asset_Type ON "
         "Asset.Asset_Type_ID = Asset_Type.Asset_Type_ID) INNER JOIN [Department] ON Asset.Department_ID = "
         "[Department].Department_ID) INNER JOIN [Person] ON Asset.Person_ID = [Person].Person_ID) INNER JOIN Supplier "
         "ON Asset.[Supplier_ID] = [Supplier].Supplier_ID",
         2, "", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, StatementTest, ::testing::ValuesIn(Settings()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(NetworkAndAccounts, StatementTest, ::testing::ValuesIn(NetworkAndAccounts()), StatementCaseName);

} // namespace
