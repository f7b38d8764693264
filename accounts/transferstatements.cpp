#include "transferstatements.h"

#include "jetdate.h"
#include "jetdialect.h"
#include "valuetext.h"

#include <cctype>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

size_t SkipDigits(const std::string& s, size_t i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

size_t SkipBlanks(const std::string& s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

// A key for a statement: an existing asset keeps its own when the record names none.
std::string KeyAssignment(const char* column, const std::optional<int>& key)
{
    return key ? std::string(column) + " = " + IntToText(*key) + ", " : std::string();
}

std::string DateLiteral(double dayCount)
{
    std::string literal = "#";
    literal += SQLDate(dayCount);
    literal += '#';
    return literal;
}

} // namespace

std::string ImportFindAssetQuery(const std::string& assetRef)
{
    return "Select Asset_ID from [Asset] where Company_Asset_ID = " + SQLText(assetRef);
}

std::string ImportDepartmentQuery(const std::string& departmentCode)
{
    return "Select Department_ID from [Department] where Department_Code = " + SQLText(departmentCode);
}

std::string ImportPersonQuery(const std::string& employeeNumber)
{
    return "Select Person_ID from [Person] where Employee_Number = " + SQLText(employeeNumber);
}

std::string ImportSupplierQuery(const std::string& accountNumber)
{
    return "Select Supplier_ID from [Supplier] where Account_Number = " + SQLText(accountNumber);
}

std::string ImportTypeQuery() { return "Select Asset_Type_ID from [Asset_Type] where [Description] = " + SQLText(""); }

std::string ImportUpdateStatement(const ImportedAsset& asset)
{
    return "Update Asset Set " + KeyAssignment("Department_ID", asset.departmentId) +
           KeyAssignment("Person_ID", asset.personId) + "Description = " + SQLText(asset.description) +
           ", Serial_Number = " + SQLText(asset.serialNumber) + ", Date_Purchased = " + DateLiteral(asset.purchased) +
           ", Purchase_Value = " + NumberToText(asset.purchaseValue) +
           ", Current_Value = " + NumberToText(asset.currentValue) +
           ", Last_Devalue = " + DateLiteral(asset.lastDevalue) +
           (asset.supplierId ? ", Supplier_ID = " + IntToText(*asset.supplierId) : "") +
           " Where Asset_ID = " + IntToText(asset.assetId);
}

std::string ImportInsertStatement(const ImportedAsset& asset)
{
    return "Insert into Asset (Company_Asset_ID, Department_ID, Person_ID, Description, Serial_Number, "
           "Date_Purchased, Purchase_Value, Current_Value, Last_Devalue, Supplier_ID, Notes, Asset_Type_ID) Values (" +
           SQLText(asset.assetRef) + ", " + IntToText(asset.departmentId.value_or(0)) + ", " +
           IntToText(asset.personId.value_or(0)) + ", " + SQLText(asset.description) + ", " +
           SQLText(asset.serialNumber) + ", " + DateLiteral(asset.purchased) + ", " +
           NumberToText(asset.purchaseValue) + ", " + NumberToText(asset.currentValue) + ", " +
           DateLiteral(asset.lastDevalue) + ", " + IntToText(asset.supplierId.value_or(0)) + ", " + SQLText("") + ", " +
           IntToText(asset.typeId) + ")";
}

std::string ExportAssetsQuery()
{
    return std::string("SELECT Asset.Asset_ID, ") + " Asset.Company_Asset_ID, " + " [Department].[Description]," +
           " Person.Employee_Number, " + " Supplier.Account_Number, " + " Asset_Type.[Description], " +
           " Asset.[Description], " + " Asset.Serial_Number, " + " Asset.Date_Purchased, " + " Asset.Purchase_Value, " +
           " Asset.Current_Value, " + " Asset.Last_Devalue, " + " Asset.[Notes], " + " Asset.Net_Name, " +
           " Asset.[Domain], " + " Asset.Last_Audit " +
           " FROM (((Asset INNER JOIN Asset_Type ON Asset.Asset_Type_ID = Asset_Type.Asset_Type_ID) INNER JOIN "
           "[Department] ON Asset.Department_ID = [Department].Department_ID) INNER JOIN [Person] ON Asset.Person_ID = "
           "[Person].Person_ID) INNER JOIN Supplier ON Asset.[Supplier_ID] = [Supplier].Supplier_ID";
}

bool ReadAccountsNumber(const std::string& text, double& value)
{
    size_t i = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t whole = SkipDigits(text, i);
    size_t end = whole;
    if (end < text.size() && (text[end] == '.' || text[end] == DecimalSeparator()))
        end = SkipDigits(text, end + 1);
    const bool hasDigits = whole > i || end > whole + 1;
    if (!hasDigits)
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t k = end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        const size_t digits = SkipDigits(text, k);
        if (digits == k)
            return false;
        end = digits;
    }
    if (SkipBlanks(text, end) != text.size())
        return false;
    value = TextToNumber(text);
    return true;
}

bool ReadAccountsDate(const std::string& text, double& dayCount)
{
    if (text.empty()) {
        dayCount = PlaceholderDate();
        return true;
    }
    std::string iso;
    if (!ParseJetDateLiteral(text, iso))
        return false;
    const auto civil = ParseIsoDateTime(iso);
    const auto count = civil ? CivilToDayCount(*civil) : std::nullopt;
    if (!count)
        return false;
    dayCount = *count;
    return true;
}

double PlaceholderDate() { return *CivilToDayCount(CivilDateTime{9999, 12, 31}); }
