// The lists' and the editors' statements, built by the functions the windows call, run against
// the known rows (see statementcases.h) with an apostrophe in the texts.

#include "deletequestion.h"
#include "editorstatements.h"
#include "listqueries.h"
#include "selections.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

const CellValue kToday = CellValue::DateTime(46372); // 16 Dec 2026
// 9.25 / 24 is 9 hours 15 minutes as a fraction of a day. The certificate insert check reads it
// back as 09:15:00.
const CellValue kTodayAtQuarterPast9 = CellValue::DateTime(46372 + 9.25 / 24);
const CellValue kNoDay = CellValue::DateTime(2958465); // 31 Dec 9999

// Each list case runs one statement. A query is checked by its number of rows, and an Execute by
// its affected rows followed by a check query and its expected text. Deleting department 3 affects
// 1 row and leaves a count of "2".
std::vector<StatementCase> ListCases()
{
    return {
        {"department list", Op::Query, DepartmentListQuery(), 3, "", ""},
        {"person list keeps a person without a department", Op::Query, PersonListQuery(), 3, "", ""},
        {"status list", Op::Query, StatusListQuery(), 5, "", ""},
        {"supplier list", Op::Query, SupplierListQuery(), 2, "", ""},
        {"type list", Op::Query, TypeListQuery(), 2, "", ""},
        {"equipment list keeps an asset whose person is gone", Op::Query, EquipmentListQuery(""), 3, "", ""},
        {"equipment list of a search", Op::Query, EquipmentListQuery(OverdueCondition(StatementFixtureNow())), 1, "",
         ""},
        {"certificate list keeps one without a supplier", Op::Query, CertificateListQuery(10), 2, "", ""},
        {"maintenance list keeps one without a supplier", Op::Query, MaintenanceListQuery(10), 3, "", ""},
        {"delete row", Op::Execute, DeleteStatement("Department", 3), 1, "SELECT count(*) FROM Department", "2"},
        {"usage count", Op::Query, RecordUses("Supplier", 2).at(0).countQuery, 1, "", ""},
    };
}

// Editor statements built from records with apostrophes ("Don't", "O'Brien") must store them
// intact. Load cases also give the expected row joined by '|'. Inserts use ExecuteGetId and read
// the new row back by the next id.
std::vector<StatementCase> EditorCases()
{
    // Department -1 and an empty e-mail; the check expects the e-mail to read back empty.
    const PersonRecord dont{"E3", "Don't", "Know", "Other", kToday, kNoDay, -1, ""};
    // A null date left reads back as '-' through ifnull in the check.
    const PersonRecord sara{"E2", "Sara", "O'Brien", "Female", kToday, CellValue::Null(), 3, "s@c.e"};
    SupplierRecord safeCheck{"SafeCheck", "SAF", {"1", "2", "3", "4", "5"}, "LS1", "Dev", "0113", "dev@s.c"};
    SupplierRecord fitness{"Fitness", "FIT001", {"", "", "", "", ""}, "", "", "", "new@x.y"};
    // Blank texts with supplier -1. The stored date must keep its 09:15 time, followed by -1.
    CertificateRecord pat{" ", " ", kTodayAtQuarterPast9, 365, -1, 10, " "};
    CertificateRecord pat2{"PAT", "C-9", kToday, 180, 2, 10, "ok"};
    // The check reads "-10-1": the true flag is stored as -1, the certificate as 0 and the
    // supplier as -1.
    MaintenanceRecord visit{" ", " ", -1, true, 0, kTodayAtQuarterPast9, kNoDay, 10};
    // Here the false flag reads back as 0 and certificate 1 as 1, giving "Belt fitted01".
    MaintenanceRecord belt{"Belt fitted", "", 2, false, 1, kToday, kToday, 10};
    return {
        {"person load", Op::Query, PersonLoadQuery(2), 1, "", "",
         "2|E002|Sarah|O'Brien|Female|01 January 2020|31 December 9999|2|sarah@club.example"},
        {"person insert", Op::ExecuteGetId, PersonInsert(dont), 1,
         "SELECT First_Name || '|' || Date_Left || '|' || Email_Address FROM Person WHERE Person_ID = 4",
         "Don't|9999-12-31 00:00:00|"},
        {"person update", Op::Execute, PersonUpdate(sara, 2), 1,
         "SELECT Last_Name || Department_ID || ifnull(Date_Left, '-') FROM Person WHERE Person_ID = 2", "O'Brien3-"},
        {"department load", Op::Query, DepartmentLoadQuery(2), 1, "", "", "2|G1|Gym"},
        {"department insert", Op::ExecuteGetId, DepartmentInsert({"Bar", "300"}), 1,
         "SELECT Description || Company_ID FROM Department WHERE Department_ID = 4", "Bar1"},
        {"department update", Op::Execute, DepartmentUpdate({"Gym 'n' Swim", "G2"}, 2), 1,
         "SELECT Description FROM Department WHERE Department_ID = 2", "Gym 'n' Swim"},
        {"supplier load", Op::Query, SupplierLoadQuery(2), 1, "", "",
         "2|Fitness Supplies|FIT001|Mill Lane|NULL|NULL|NULL|NULL|NULL|NULL|0113|0114|NULL|a@b.c|d@e.f|NULL|NULL"},
        {"supplier insert", Op::ExecuteGetId, SupplierInsert(safeCheck), 1,
         "SELECT Address_5 || Phone_Number_1 || Contact || Email_1 FROM Supplier WHERE Supplier_ID = 3",
         "50113Devdev@s.c"},
        {"supplier update keeps the second phone and e-mail", Op::Execute, SupplierUpdate(fitness, 2), 1,
         "SELECT Email_1 || Phone_Number_2 || Email_2 FROM Supplier WHERE Supplier_ID = 2", "new@x.y0114d@e.f"},
        {"type load", Op::Query, EquipmentTypeLoadQuery(2), 1, "", "", "2|Treadmill|No|No|Yes|Yes|0"},
        {"type insert", Op::ExecuteGetId, EquipmentTypeInsert({"Laptop", true, true, true, false}), 1,
         "SELECT Is_Networked || Is_Safety || Depreciation_ID FROM Asset_Type WHERE Asset_Type_ID = 3", "-100"},
        {"type update", Op::Execute, EquipmentTypeUpdate({"Runner", true, false, true, true}, 2), 1,
         "SELECT Is_Networked || Is_Computer FROM Asset_Type WHERE Asset_Type_ID = 2", "-10"},
        {"certificate load", Op::Query, CertificateLoadQuery(1), 1, "", "",
         "1|PAT test|C-001|01 December 2026|365|2|Passed"},
        {"certificate insert", Op::ExecuteGetId, CertificateInsert(pat), 1,
         "SELECT Certificate_Date || Supplier_ID FROM Certificate WHERE Certificate_ID = 3", "2026-12-16 09:15:00-1"},
        {"certificate update", Op::Execute, CertificateUpdate(pat2, 1), 1,
         "SELECT Certificate_Number || Asset_ID FROM Certificate WHERE Certificate_ID = 1", "C-910"},
        {"maintenance load", Op::Query, MaintenanceLoadQuery(1, 10), 1, "", "",
         "1|10|Annual service|ok|2|No|1|28 November 2026|01 December 2026"},
        {"maintenance load of another asset", Op::Query, MaintenanceLoadQuery(1, 11), 0, "", ""},
        {"maintenance insert", Op::ExecuteGetId, MaintenanceInsert(visit), 1,
         "SELECT Test_Failed || Certificate_ID || Supplier_ID FROM Maintenance WHERE Maintenance_ID = 4", "-10-1"},
        {"maintenance update", Op::Execute, MaintenanceUpdate(belt, 2), 1,
         "SELECT Description || Test_Failed || Certificate_ID FROM Maintenance WHERE Maintenance_ID = 2",
         "Belt fitted01"},
    };
}

// Each case list becomes its own parameterised suite, named Lists and Editors.
INSTANTIATE_STATEMENT_CASES(Lists, ListCases());
INSTANTIATE_STATEMENT_CASES(Editors, EditorCases());

} // namespace
