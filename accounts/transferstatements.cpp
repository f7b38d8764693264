/*
 * Builds, as SQL text, each statement the asset transfer runs against the register: the query of
 * assets to send, the code-to-key lookups, the update or insert of an imported record, and the
 * read, forget and store of Accounts_Agreed. Position ties everything together: index i of
 * LedgerValues, of `take` and of kAssetColumns names the same LedgerField, and AgreedColumnName
 * gives the agreed table's columns in that same order. Values reach the text only through Literal,
 * IntToText and SQLText. Amounts arrive as whole ten-thousandths, dates as ISO text, and the three
 * key fields as integer keys taken from the lookups.
 */
#include "transferstatements.h"

#include "jetdate.h"
#include "valuetext.h"

#include <cstdlib>

namespace {

// The column each LedgerField is written to.
constexpr const char* kAssetColumns[kLedgerFieldCount] = {"Purchase_Value", "Date_Purchased", "Serial_Number",
                                                          "Current_Value",  "Department_ID",  "Description",
                                                          "Last_Devalue",   "Person_ID",      "Supplier_ID"};

// These three fields hold codes in the ledger but are written to the register as integer keys
// found through the lookup queries, so they bypass Literal.
bool IsKeyField(LedgerField field)
{
    return field == LedgerField::DeptNumber || field == LedgerField::Employee || field == LedgerField::PurchaseRef;
}

// A compared value as a literal of its column: Null for "".
std::string Literal(LedgerField field, const std::string& value)
{
    // An empty compared value means Null, whatever the field's kind.
    if (value.empty())
        return "Null";
    if (IsAmountField(field))
        return NumberToText(static_cast<double>(std::strtoll(value.c_str(), nullptr, 10)) / 10000.0);
    if (IsDateField(field)) {
        // A date that does not parse, or has no day count, becomes Null instead of stopping the
        // statement. A parsed one is written between # signs as a date literal.
        const auto civil = ParseIsoDateTime(value);
        const auto count = civil ? CivilToDayCount(*civil) : std::nullopt;
        return count ? "#" + SQLDate(*count) + "#" : "Null";
    }
    return SQLText(value);
}

// Returns a reference to the asset's own optional. Any field other than DeptNumber and Employee
// yields supplierId, so call it only with key fields.
const std::optional<int>& KeyOf(const ImportedAsset& asset, LedgerField field)
{
    return field == LedgerField::DeptNumber ? asset.departmentId
           : field == LedgerField::Employee ? asset.personId
                                            : asset.supplierId;
}

// A new asset whose code is empty gets the unassigned row, one whose code names nothing 0.
std::string NewKey(const ImportedAsset& asset, LedgerField field)
{
    // A key with no value is written as 0.
    const std::optional<int>& key = KeyOf(asset, field);
    return IntToText(key ? *key : 0);
}

// Company_Asset_ID first, then one column per LedgerField in enum order, the same order
// StoreAgreedStatement writes its values in.
std::string AgreedColumns()
{
    std::string columns = "Company_Asset_ID";
    for (size_t i = 0; i < kLedgerFieldCount; ++i)
        columns += std::string(", ") + AgreedColumnName(static_cast<LedgerField>(i));
    return columns;
}

} // namespace

// The LEFT JOINs keep assets that lack a type, department, person or supplier row, with Null in
// those columns. The last column is true only when all four joins matched. The parentheses group
// the joins one at a time.
std::string SyncAssetsQuery()
{
    return "SELECT Asset.Asset_ID, Asset.Company_Asset_ID, Asset.Purchase_Value, Asset.Date_Purchased, "
           "Asset.Serial_Number, Asset.Current_Value, [Department].Department_Code, Asset.[Description], "
           "Asset.Last_Devalue, Person.Employee_Number, Supplier.Account_Number, Asset.Net_Name, "
           "(Asset_Type.Asset_Type_ID Is Not Null And [Department].Department_ID Is Not Null And "
           "Person.Person_ID Is Not Null And Supplier.Supplier_ID Is Not Null) "
           "FROM (((Asset LEFT JOIN Asset_Type ON Asset.Asset_Type_ID = Asset_Type.Asset_Type_ID) LEFT JOIN "
           "[Department] ON Asset.Department_ID = [Department].Department_ID) LEFT JOIN [Person] ON "
           "Asset.Person_ID = [Person].Person_ID) LEFT JOIN Supplier ON Asset.[Supplier_ID] = [Supplier].Supplier_ID "
           "ORDER BY Asset.Asset_ID";
}

// "Order By 2" sorts on the key, the second selected column, so each list comes lowest key first.
std::string DepartmentCodesQuery() { return "Select Department_Code, Department_ID from [Department] Order By 2"; }
std::string EmployeeNumbersQuery() { return "Select Employee_Number, Person_ID from [Person] Order By 2"; }
std::string SupplierAccountsQuery() { return "Select Account_Number, Supplier_ID from [Supplier] Order By 2"; }

std::string ImportTypeQuery() { return "Select Asset_Type_ID from [Asset_Type] where [Description] = " + SQLText(""); }

std::string ImportUpdateStatement(const ImportedAsset& asset)
{
    // Only the fields marked in `take` are assigned. The separator is added only once the string
    // holds something, so the first assignment has no leading comma.
    std::string assignments;
    for (size_t i = 0; i < kLedgerFieldCount; ++i) {
        const auto field = static_cast<LedgerField>(i);
        if (!asset.take[i])
            continue;
        std::string value;
        if (IsKeyField(field)) {
            // Leaving out a key with no value keeps the asset's current key. An insert instead
            // writes 0 for it (see NewKey).
            if (!KeyOf(asset, field))
                continue; // a code naming nothing leaves the asset its own
            value = IntToText(*KeyOf(asset, field));
        } else {
            value = Literal(field, asset.values[i]);
        }
        assignments += (assignments.empty() ? "" : ", ") + std::string(kAssetColumns[i]) + " = " + value;
    }
    // With nothing taken, or only keys that name nothing, no statement is built. The caller gets
    // "" and must not run it.
    if (assignments.empty())
        return "";
    return "Update Asset Set " + assignments + " Where Asset_ID = " + IntToText(asset.assetId);
}

std::string ImportInsertStatement(const ImportedAsset& asset)
{
    // Unlike the update, every field is written, with key fields given through NewKey, so the
    // column and value lists grow in step.
    std::string columns = "Company_Asset_ID", values = SQLText(asset.assetRef);
    for (size_t i = 0; i < kLedgerFieldCount; ++i) {
        const auto field = static_cast<LedgerField>(i);
        columns += std::string(", ") + kAssetColumns[i];
        values += ", " + (IsKeyField(field) ? NewKey(asset, field) : Literal(field, asset.values[i]));
    }
    // Notes and Asset_Type_ID are added after the LedgerField columns. The type comes from the
    // asset's typeId.
    return "Insert into Asset (" + columns + ", Notes, Asset_Type_ID) Values (" + values + ", " + SQLText("") + ", " +
           IntToText(asset.typeId) + ")";
}

std::string AgreedValuesQuery() { return "Select " + AgreedColumns() + " from Accounts_Agreed"; }

std::string ForgetAgreedStatement(const std::vector<AgreedRow>& rows)
{
    std::string tags;
    // Each row's tag is quoted through SQLText and joined with commas into a single In list.
    for (const auto& [assetRef, values] : rows)
        tags += (tags.empty() ? "" : ", ") + SQLText(assetRef);
    return "Delete from Accounts_Agreed where Company_Asset_ID In (" + tags + ")";
}

std::string StoreAgreedStatement(const std::vector<AgreedRow>& rows)
{
    std::string statement = "Insert into Accounts_Agreed (" + AgreedColumns() + ") Values ";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows after the first are preceded by ", (", giving one multi-row insert such as "(a,
        // ...), (b, ...)". Every value, amounts and dates included, is stored as quoted text in
        // AgreedColumns order.
        statement += (i ? ", (" : "(") + SQLText(rows[i].first);
        for (const std::string& value : rows[i].second)
            statement += ", " + SQLText(value);
        statement += ')';
    }
    return statement;
}
