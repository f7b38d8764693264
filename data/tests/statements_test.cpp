// Statements of the windows that do not build them with functions of their own yet, run as
// written against the known rows (see statementcases.h); each case checks the operation's result
// and, where it changes rows, what the database then holds.

#include "settingsstore.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

const std::string kDueDate = " DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test)";
const std::string kNow = "#16/Dec/2026 10:00:00#";
const std::string kAssetList =
    "SELECT Asset.Asset_ID, Asset.Company_Asset_ID as [Asset],  Asset.Description as [Description], "
    "Asset.Serial_Number as [Ser Nos],  Asset.Date_Purchased as [Purchased],   Asset.Last_Test as [Last], "
    "Asset.Test_Valid_Period as [Period],  DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) as [Due],  "
    "Asset_Status.Description as [Status], Asset_Type.Description as [Type],  Company.Company_Name as [Company], "
    "Department.Description as [Dept],  Person.First_Name + ' ' + Person.Last_Name as [User], "
    "Supplier.Description as [Supplier] FROM Supplier    INNER JOIN (Person  INNER JOIN ((Company   INNER JOIN "
    "Department ON Company.Company_ID = Department.Company_ID)   INNER JOIN (Asset_Type INNER JOIN (Asset_Status   "
    "INNER JOIN Asset ON Asset_Status.Asset_Status_ID = Asset.Asset_Status_ID) ON Asset_Type.Asset_Type_ID = "
    "Asset.Asset_Type_ID)    ON Department.Department_ID = Asset.Department_ID) ON Person.Person_ID = "
    "Asset.Person_ID) ON Supplier.Supplier_ID = Asset.Supplier_ID";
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

std::vector<StatementCase> Lists()
{
    return {
        {"department list", Op::Query,
         "Select Department_ID as[ID], [Description],[Department_Code] as [Code] from department order by description",
         3, "", ""},
        {"person list", Op::Query,
         "SELECT Person.Person_ID, Person.Employee_Number as [Employee No], Person.First_Name + ' ' + Person.Last_Name "
         "as [Name],  Department.Description as [Department], Person.Gender as [Gender],  Person.Date_Joined as "
         "[Joined], Person.Email_Address as [Email]   FROM Person Inner Join Department on Department.Department_ID = "
         "Person.Department_ID  Order by Person.Last_Name",
         2, "", ""},
        {"status list", Op::Query,
         "SELECT  Asset_Status.Asset_Status_ID, Asset_Status.Description FROM Asset_Status order by Asset_Status_ID;", 5,
         "", ""},
        {"supplier list", Op::Query,
         "SELECT  Supplier.Supplier_ID, Supplier.Description as [Supplier], Supplier.Account_Number as [Account],  "
         "Supplier.Address_1 as [Address 1], Supplier.Address_2 as [Address 2], Supplier.Address_3 as [Address 3], "
         "Supplier.Address_4 as [Address 4], Supplier.Address_5 as [Address 5], Supplier.Post_Code as [Post Code],  "
         "Supplier.Phone_Number_1 as [Phone], Supplier.Phone_Number_2 as [Phone 2], Supplier.Phone_Number_3 as [Phone "
         "3],  Supplier.Email_1 as [Email], Supplier.Email_2 as [Email 2], Supplier.Email_3 as [Email 3], "
         "Supplier.Notes as [Notes],  Supplier.Contact as [Contact] FROM Supplier;",
         2, "", ""},
        {"type list", Op::Query,
         "SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description as [Type],  Asset_Type.Is_Networked as [Networked], "
         "Asset_Type.Is_Computer as [Computer],  Asset_Type.Is_Electrical as [Electrical], Asset_Type.Is_Safety as "
         "[Safety] FROM Asset_Type",
         2, "", ""},
        {"equipment list", Op::Query, kAssetList, 2, "", ""},
        {"equipment list of a search", Op::Query,
         kAssetList + " Where " + kDueDate + " < DateAdd('d',1," + kNow + ")", 1, "", ""},
        {"certificate list", Op::Query,
         "SELECT Certificate.Certificate_ID, Certificate.Description, Certificate.Certificate_Number as [Number], "
         "Certificate.Certificate_Date as [Date], Certificate.Certificate_Validation_Period as [Validation], "
         "Supplier.Description as [Supplier] FROM Certificate INNER JOIN Supplier ON Certificate.Supplier_ID = "
         "Supplier.Supplier_ID Where Asset_ID=10 Order By Certificate_Date",
         1, "", ""},
        {"maintenance list", Op::Query,
         " SELECT Maintenance.Maintenance_ID,  Maintenance.Description as [Description],  "
         "Certificate.Certificate_Number as [Certificate No],  Maintenance.Test_Failed as [Failed],  "
         "Maintenance.Equipment_To_Test as [To],  Supplier.Description as [Supplier] FROM (Maintenance INNER JOIN "
         "Supplier ON Maintenance.Supplier_ID = Supplier.Supplier_ID)  LEFT JOIN Certificate ON "
         "Maintenance.Certificate_ID = Certificate.Certificate_ID WHERE Maintenance.Asset_ID=10 Order By "
         "Maintenance.Equipment_To_Test",
         2, "", ""},
        {"whole table", Op::Query, "Select * from Department", 3, "", ""},
        {"delete row", Op::Execute, "Delete from Department where Department_ID = 3", 1,
         "SELECT count(*) FROM Department", "2"},
    };
}

std::vector<StatementCase> Editors()
{
    return {
        {"person load", Op::Query,
         "SELECT Person.Person_ID, Person.Employee_Number, Person.First_Name, Person.Last_Name, Person.Gender,  "
         "Person.Date_Joined, Person.Date_Left, Department_ID, Email_Address  FROM Person  Where Person_ID =  2",
         1, "", ""},
        {"person insert", Op::ExecuteGetId,
         "Insert Into Person( Employee_Number, First_Name, Last_Name, Gender, Date_Joined, Date_Left, Department_ID, "
         "Email_Address ) Values ( 'E3', 'Don''t', 'Know', 'Other',#16/Dec/2026 00:00:00#,#31/Dec/9999 00:00:00#, -1, "
         "'')",
         1, "SELECT First_Name || '|' || Date_Left || '|' || Email_Address FROM Person WHERE Person_ID = 3",
         "Don't|9999-12-31 00:00:00|"},
        {"person update", Op::Execute,
         "Update Person  Set Employee_Number = 'E2', First_Name = 'Sara', Last_Name = 'O''Brien', Gender = 'Female',"
         "Date_Joined = #01/Jan/2020 00:00:00#,Date_Left = #31/Dec/9999 00:00:00#, Department_ID = 3, Email_Address = "
         "'s@c.e' Where Person_ID =  2",
         1, "SELECT First_Name || Department_ID FROM Person WHERE Person_ID = 2", "Sara3"},
        {"department load", Op::Query,
         "Select Department_ID, Department_Code, [Description] From Department  Where Department_ID = 2", 1, "", ""},
        {"department insert", Op::ExecuteGetId,
         "Insert into [Department] ([Description], Department_Code, Company_ID) Values ('Bar','300',1)", 1,
         "SELECT Description FROM Department WHERE Department_ID = 4", "Bar"},
        {"department update", Op::Execute,
         "Update [Department] Set [Description] = 'Gym ''n'' Swim',Department_Code = 'G2' Where  Department_ID = 2", 1,
         "SELECT Description FROM Department WHERE Department_ID = 2", "Gym 'n' Swim"},
        {"supplier load", Op::Query,
         "SELECT Supplier.Supplier_ID, Supplier.Description,  Supplier.Account_Number,   Supplier.Address_1, "
         "Supplier.Address_2, Supplier.Address_3, Supplier.Address_4, Supplier.Address_5, Supplier.Post_Code,   "
         "Supplier.Contact,  Supplier.Phone_Number_1, Supplier.Phone_Number_2, Supplier.Phone_Number_3,   "
         "Supplier.Email_1, Supplier.Email_2, Supplier.Email_3, Supplier.Notes FROM Supplier  Where Supplier_ID = 2",
         1, "", ""},
        {"supplier insert", Op::ExecuteGetId,
         "Insert into  Supplier ( Description, Account_Number,  Address_1, Address_2, Address_3, Address_4, "
         "Address_5, Post_Code,   Phone_Number_1, Contact, EMail_1 ) Values ('SafeCheck','SAF','1','2','3','4','5',"
         "'LS1','0113','Dev','dev@s.c')",
         1, "SELECT Email_1 FROM Supplier WHERE Supplier_ID = 3", "dev@s.c"},
        {"supplier update", Op::Execute,
         "Update  Supplier Set  Description = 'Fitness', Account_Number = 'FIT001', Address_1 = '', Address_2 = '', "
         "Address_3 = '', Address_4 = '', Address_5 = '', Post_Code = '', Phone_Number_1 = '', Contact = '', "
         "EMail_1 = 'new@x.y' where Supplier_ID = 2",
         1, "SELECT Email_1 || Phone_Number_2 || Email_2 FROM Supplier WHERE Supplier_ID = 2", "new@x.y0114d@e.f"},
        {"type load", Op::Query,
         " SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description,  Asset_Type.Is_Networked, Asset_Type.Is_Computer, "
         "Asset_Type.Is_Electrical,   Asset_Type.Is_Safety,   Asset_Type.Depreciation_ID  FROM Asset_Type  Where "
         "Asset_Type_ID = 2",
         1, "", ""},
        {"type insert", Op::ExecuteGetId,
         " Insert Into  Asset_Type (  Description,  Is_Networked, Is_Computer, Is_Electrical,  Is_Safety) values "
         "('Laptop',1,1,1,0)",
         1, "SELECT Is_Networked || Is_Safety || Depreciation_ID FROM Asset_Type WHERE Asset_Type_ID = 3", "-100"},
        {"type update", Op::Execute,
         " Update Asset_Type Set Description = 'Runner', Is_Networked = 1, Is_Computer = 0, Is_Electrical = 1, "
         "Is_Safety = 1 Where Asset_Type_ID = 2",
         1, "SELECT Is_Networked || Is_Computer FROM Asset_Type WHERE Asset_Type_ID = 2", "-10"},
        {"certificate load", Op::Query,
         "SELECT Certificate.Certificate_ID,   Certificate.Description,   Certificate.Certificate_Number,   "
         "Certificate.Certificate_Date,   Certificate.Certificate_Validation_Period,   Certificate.Supplier_ID,   "
         "Certificate.[Note]  FROM Certificate  WHERE Certificate.Certificate_ID = 1",
         1, "", ""},
        {"certificate insert", Op::ExecuteGetId,
         "Insert into [Certificate] ([Description], Certificate_Number, Certificate_Date, "
         "Certificate_Validation_Period, Supplier_ID, Asset_ID, [Note]) Values (' ',' ',#16/Dec/2026 09:15:00#,365,-1,"
         "10,' ')",
         1, "SELECT Certificate_Date FROM Certificate WHERE Certificate_ID = 2", "2026-12-16 09:15:00"},
        {"certificate update", Op::Execute,
         "Update [Certificate] Set [Description] = 'PAT', Certificate_Number = 'C-9', Certificate_Date = "
         "#02/Dec/2026 00:00:00#, Certificate_Validation_Period = 180, Supplier_ID = 2, Asset_ID = 10, [Note] = "
         "'ok' Where Certificate_ID = 1",
         1, "SELECT Certificate_Number FROM Certificate WHERE Certificate_ID = 1", "C-9"},
        {"maintenance load", Op::Query,
         "SELECT Maintenance.Maintenance_ID,   Maintenance.Asset_ID,   Maintenance.Description,   Maintenance.Notes,  "
         " Maintenance.Supplier_ID,   Maintenance.Test_Failed,  Maintenance.Certificate_ID,  "
         "Maintenance.Equipment_To_Test,  Maintenance.Equipment_Tested  FROM Maintenance  WHERE "
         "Maintenance.Maintenance_ID = 1 And  Maintenance.Asset_ID = 10",
         1, "", ""},
        {"maintenance insert", Op::ExecuteGetId,
         "Insert into [Maintenance] ([Description], Notes, Test_Failed, Equipment_To_Test, Equipment_Tested,  "
         "Asset_ID, Certificate_ID, Supplier_ID) Values (' ',' ',-1, #16/Dec/2026 09:00:00#, #31/Dec/9999 00:00:00#,"
         "10,0,-1)",
         1, "SELECT Test_Failed || Certificate_ID FROM Maintenance WHERE Maintenance_ID = 3", "-10"},
        {"maintenance update", Op::Execute,
         "Update [Maintenance] Set  [Description]='Belt fitted', Notes='', Test_Failed=0, Equipment_To_Test="
         "#05/Dec/2026 00:00:00#, Equipment_Tested=#07/Dec/2026 00:00:00#, Certificate_ID=1, Supplier_ID=2  "
         "Where Maintenance_ID =2 ",
         1, "SELECT Description || Test_Failed FROM Maintenance WHERE Maintenance_ID = 2", "Belt fitted0"},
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
INSTANTIATE_TEST_SUITE_P(Lists, StatementTest, ::testing::ValuesIn(Lists()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(Editors, StatementTest, ::testing::ValuesIn(Editors()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(Audit, StatementTest, ::testing::ValuesIn(Audit()), StatementCaseName);
INSTANTIATE_TEST_SUITE_P(NetworkAndAccounts, StatementTest, ::testing::ValuesIn(NetworkAndAccounts()), StatementCaseName);

} // namespace
