/*
 * Builds the statements for an asset as plain SQL text: each AssetRecord field becomes a literal
 * through SQLText, SQLDateLiteral, NumberToText or IntToText and is joined into the statement.
 * AssetQuery's column order is the AssetColumn order that ShowAsset reads by and that
 * SaveAssetChange compares. Insert and update both write Group_Manager_ID as 0 and leave Net_Name
 * out.
 */
#include "assetrecord.h"

#include "valuetext.h"

namespace {

// A lookup key goes in as a bare number; a record's unset keys are -1 and are written as -1.
std::string Key(int key) { return IntToText(key); }

} // namespace

const char kAllAssetsQuery[] = "Select Asset_ID from Asset order by description";

std::string AssetByTagQuery(const std::string& tag)
{
    // Ordered by key so that, when several assets share a tag, the first key read is the lowest.
    return "SELECT Asset_ID FROM Asset WHERE Company_Asset_ID = " + SQLText(tag) + " ORDER BY Asset_ID";
}

std::string AssetQuery(int assetId)
{
    // The select list must stay in AssetColumn order: moving or adding a column means changing the
    // enum too, as rows are read by those indices.
    return std::string("SELECT Asset.Asset_ID, ") + "Asset.Company_Asset_ID, " + "Asset.Department_ID," +
           "Asset.Person_ID, " + "Asset.Description, " + "Asset.Serial_Number," + "Asset.Date_Purchased, " +
           "Asset.Purchase_Value, " + "Asset.Current_Value, " + "Asset.Last_Devalue, " + "Asset.Supplier_ID, " +
           "Asset.Asset_Type_ID, " + "Asset.Notes, " + "Asset.Net_Name, " + "Asset.Last_Test, " +
           "Asset.Test_Valid_Period, " + "Asset.Asset_Status_ID, " + "Asset.Group_Manager_ID " + "FROM Asset " +
           "WHERE (((Asset.Asset_ID)=" + IntToText(assetId) + "))";
}

std::string AssetInsertStatement(const AssetRecord& a)
{
    // Column names and values pair by position, so the value list keeps the same order, for
    // example status third and Test_Valid_Period before Last_Test.
    return std::string("Insert into Asset (Company_Asset_ID,Department_ID, Asset_Status_ID, Person_ID,Description,"
                       "Serial_Number,Date_Purchased,") +
           "Purchase_Value, Current_Value, Last_Devalue, Test_Valid_Period, Last_Test,  Supplier_ID, Notes, "
           "Asset_Type_ID, Group_Manager_ID ) Values ( " +
           SQLText(a.tag) + "," + " " + Key(a.departmentKey) + "," + " " + Key(a.statusKey) + "," + " " +
           Key(a.personKey) + "," + SQLText(a.description) + "," + SQLText(a.serial) + "," +
           SQLDateLiteral(a.purchased) + "," + NumberToText(a.purchaseValue) + "," + NumberToText(a.currentValue) +
           "," + SQLDateLiteral(a.lastDevalue) + "," + IntToText(a.testValid) + "," + SQLDateLiteral(a.lastTest) + "," +
           " " + Key(a.supplierKey) + "," + SQLText(a.notes) + "," + " " + Key(a.typeKey) + "," + " " + "0" + ")";
}

std::string AssetUpdateStatement(const AssetRecord& a, int assetId)
{
    return std::string("Update Asset Asset Set ") + " Company_Asset_ID = " + SQLText(a.tag) + "," +
           " Department_ID = " + Key(a.departmentKey) + "," + " Person_ID = " + Key(a.personKey) + "," +
           " Description = " + SQLText(a.description) + "," + " Serial_Number = " + SQLText(a.serial) + "," +
           " Date_Purchased = " + SQLDateLiteral(a.purchased) + "," +
           " Purchase_Value = " + NumberToText(a.purchaseValue) + "," +
           " Current_Value = " + NumberToText(a.currentValue) + "," +
           " Last_Devalue = " + SQLDateLiteral(a.lastDevalue) + "," + " Supplier_ID = " + Key(a.supplierKey) + "," +
           " Notes = " + SQLText(a.notes) + "," + " Asset_Type_ID = " + Key(a.typeKey) + "," +
           " Test_Valid_Period = " + IntToText(a.testValid) + "," + " Last_Test = " + SQLDateLiteral(a.lastTest) + "," +
           " Asset_Status_ID = " + Key(a.statusKey) + "," + " Group_Manager_ID = " + "0" +
           " Where Asset_ID = " + IntToText(assetId);
}
