/*
 * Builds the SQL text of each drop-down list's query, with the key in the first column and the
 * entry's text in the second. Only the status and certificate queries order their rows. The
 * certificate query can also add an asset filter, which goes before its ordering clause.
 */
#include "lookupqueries.h"

#include "valuetext.h"

std::string StatusLookupQuery()
{
    return "SELECT Asset_Status.Asset_Status_ID, Asset_Status.Description FROM Asset_Status order by Asset_Status_ID;";
}

std::string DepartmentLookupQuery()
{
    return "SELECT Department.Department_ID, Department.Description, Department.Department_Code FROM Department;";
}

std::string PersonLookupQuery()
{
    return "SELECT Person.Person_ID, Person.First_Name, Person.Last_Name, Person.Employee_Number FROM Person";
}

std::string SupplierLookupQuery() { return "SELECT Supplier.Supplier_ID, Supplier.Description FROM Supplier"; }

std::string TypeLookupQuery() { return "SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description FROM Asset_Type"; }

std::string CertificateLookupQuery(int assetKey)
{
    std::string query = "SELECT Certificate_ID, Certificate.Description, Certificate.Certificate_Date FROM Certificate";
    // A key of 0 or below adds no filter, so every asset's certificates are listed. The filter
    // must come before Order By.
    if (assetKey > 0)
        query += " Where Asset_ID=" + IntToText(assetKey);
    query += " Order By Certificate_Date ";
    return query;
}
