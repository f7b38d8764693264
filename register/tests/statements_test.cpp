// The asset form's and the selections' statements, built by the functions the window calls, run
// against the known rows (see statementcases.h).

#include "assetrecord.h"
#include "selections.h"
#include "statementcases.h"

namespace {

using Op = StatementOp;

// The text fields hold quotes, '#', '+' and "--", so the check reads them back word for word.
// 14.5/24 of a day adds 14:30, as the expected "2004-03-07 14:30:00" shows.
AssetRecord RowerPro()
{
    AssetRecord a;
    a.tag = "T'13";
    a.description = "Rower 'Pro'";
    a.serial = "SN'4";
    a.notes = "a#b+c--d";
    a.departmentKey = 2;
    a.statusKey = 1;
    a.personKey = 2;
    a.supplierKey = -1;
    a.typeKey = 2;
    a.purchased = CellValue::DateTime(38053 + 14.5 / 24); // 7 Mar 2004 14:30
    a.lastDevalue = CellValue::DateTime(38053);
    a.lastTest = CellValue::DateTime(38353); // 1 Jan 2005
    a.purchaseValue = 1234.5;
    a.currentValue = 1000;
    a.testValid = 365;
    return a;
}

// Starts from RowerPro and changes only the fields that follow. Notes holds the text "NULL", which
// must come back as text. Last_Devalue is a real NULL, which the check turns into "none" through
// ifnull.
AssetRecord OneilTreadmill()
{
    AssetRecord a = RowerPro();
    a.tag = "T-10b";
    a.description = "O'Neil treadmill";
    a.serial = "";
    a.notes = "NULL";
    a.departmentKey = 3;
    a.supplierKey = 2;
    a.purchaseValue = 0.01;
    a.currentValue = 0;
    a.lastTest = CellValue::DateTime(2958465); // 31 Dec 9999
    a.lastDevalue = CellValue::Null();
    a.testValid = 32000;
    return a;
}

// For the insert and the update, a follow-up query and the exact text it must return are given.
// The insert's check reads Asset_ID 13, the id the new row takes among the known rows.
std::vector<StatementCase> AssetFormCases()
{
    return {
        {"start-up set", Op::Query, kAllAssetsQuery, 3, "", ""},
        {"show asset", Op::Query, AssetQuery(10), 1, "", ""},
        {"insert asset", Op::ExecuteGetId, AssetInsertStatement(RowerPro()), 1,
         "SELECT Company_Asset_ID || '|' || Description || '|' || Date_Purchased || '|' || Purchase_Value || '|' || "
         "Supplier_ID || '|' || Notes FROM Asset WHERE Asset_ID = 13",
         "T'13|Rower 'Pro'|2004-03-07 14:30:00|1234.5|-1|a#b+c--d"},
        {"update asset", Op::Execute, AssetUpdateStatement(OneilTreadmill(), 10), 1,
         "SELECT Description || '|' || Purchase_Value || '|' || Last_Test || '|' || ifnull(Last_Devalue, 'none') || "
         "'|' || Notes FROM Asset WHERE Asset_ID = 10",
         "O'Neil treadmill|0.01|9999-12-31 00:00:00|none|NULL"},
        {"search", Op::Query, SelectionQuery(SearchCondition({"", "O'Neil", "", ""})), 1, "", ""},
        {"search with wildcards typed", Op::Query, SelectionQuery(SearchCondition({"T-1_", "", "", "gym"})), 1, "", ""},
        {"overdue", Op::Query, SelectionQuery(OverdueCondition(StatementFixtureNow())), 1, "", ""},
        {"due within 60 days", Op::Query, SelectionQuery(DueSoonCondition(StatementFixtureNow())), 1, "", ""},
        {"count of the overdue", Op::Query, SelectionCountQuery(OverdueCondition(StatementFixtureNow())), 1, "", ""},
    };
}

INSTANTIATE_STATEMENT_CASES(AssetForm, AssetFormCases());

} // namespace
