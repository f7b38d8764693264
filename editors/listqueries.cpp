/*
 * Names the eight lists and builds everything the list window needs for each. The main window
 * passes a list code and a ListContext to ListConfigFor, which picks that list's table, editor,
 * captions and query and returns them as one ListConfig. The list window then runs the query on
 * each reload and builds DeleteStatement from the table name when a row is deleted. Each query is
 * rebuilt on every call, so the equipment, certificate and maintenance lists take the current
 * selection and asset each time.
 */
#include "listqueries.h"

#include "valuetext.h"

namespace listcode {
// Codes are compared as whole strings by ListConfigFor, and kAssets is also compared by the list
// window to show its label button, so every code must differ from the others: with a duplicate,
// the later branch in ListConfigFor could never be reached.
const char kDepartment[] = "DEPTMT:";
const char kPerson[] = "PERSON:";
const char kStatus[] = "STATUS:";
const char kSupplier[] = "SUPPLR:";
const char kType[] = "ASTTYP:";
const char kAssets[] = "ASSETS:";
const char kCertificates[] = "CERTCTE:";
const char kMaintenance[] = "MAINTCE:";
} // namespace listcode

namespace {

using namespace listcode;

// Fills only the fields every list shares; the rest keep ListConfig's defaults (assetKey 0,
// checkBoxes false, empty titles and footers) unless a branch in ListConfigFor sets them
// afterwards.
ListConfig Reference(const char* code, const char* table, EditorNumber editor, std::string query, std::string caption)
{
    ListConfig config;
    config.caption = std::move(caption);
    config.listCode = code;
    config.tableName = table;
    config.editor = editor;
    config.query = std::move(query);
    return config;
}

} // namespace

using namespace listcode;

const std::vector<std::string>& ListCodes()
{
    // A function-local static: built once on the first call and returned by reference from then
    // on.
    static const std::vector<std::string> codes{kDepartment, kPerson, kStatus,       kSupplier,
                                                kType,       kAssets, kCertificates, kMaintenance};
    return codes;
}

bool ListConfigFor(const std::string& code, const ListContext& context, ListConfig& config)
{
    // Codes are tried in turn and config is assigned only in a matching branch, so an unknown code
    // returns false and leaves the caller's config as it was. Statuses get EditorNumber::None, so
    // the list window disables adding and editing them.
    if (code == kDepartment)
        config = Reference(kDepartment, "Department", EditorNumber::Department, DepartmentListQuery(), "Departments");
    else if (code == kPerson)
        config = Reference(kPerson, "Person", EditorNumber::Person, PersonListQuery(), "People");
    else if (code == kStatus)
        config = Reference(kStatus, "Asset_Status", EditorNumber::None, StatusListQuery(), "Statuses");
    else if (code == kSupplier)
        config = Reference(kSupplier, "Supplier", EditorNumber::Supplier, SupplierListQuery(), "Suppliers");
    else if (code == kType)
        config = Reference(kType, "Asset_Type", EditorNumber::EquipmentType, TypeListQuery(), "Equipment Types");
    else if (code == kAssets) {
        // The empty table name is what the list window reads as the asset list: it keeps delete
        // from running and explains that assets are changed in the main window. The description is
        // appended right after "..", so "Status = Disposed" gives the heading "Equipment list
        // ..Status = Disposed".
        config =
            Reference(kAssets, "", EditorNumber::None, EquipmentListQuery(context.searchCondition), "Equipment List");
        config.listTitle = "Equipment List";
        config.pageHeading = "Equipment list .." + context.searchDescription;
        config.footerLeft = "Assets";
        config.footerMiddle = "Gym Check";
    } else if (code == kCertificates) {
        // The caption carries the asset's name, for example "Certificates of T-10 Treadmill", and
        // the asset key is copied into the config so that the list window hands it to the editor
        // for new records.
        config = Reference(kCertificates, "Certificate", EditorNumber::Certificate,
                           CertificateListQuery(context.assetKey), "Certificates of " + context.assetName);
        config.assetKey = context.assetKey;
    } else if (code == kMaintenance) {
        config = Reference(kMaintenance, "Maintenance", EditorNumber::Maintenance,
                           MaintenanceListQuery(context.assetKey), "Maintenance of " + context.assetName);
        config.assetKey = context.assetKey;
    } else {
        return false;
    }
    return true;
}

std::string DepartmentListQuery()
{
    return "Select Department_ID as[ID], [Description],[Department_Code] as [Code] from department order by "
           "description";
}

std::string PersonListQuery()
{
    // Shows the first name before the last but sorts by the last name, so the rows do not run
    // alphabetically by the shown Name column.
    return std::string("SELECT Person.Person_ID, Person.Employee_Number as [Employee No], Person.First_Name + ' ' + "
                       "Person.Last_Name as [Name], ") +
           " Department.Description as [Department], Person.Gender as [Gender], " +
           " Person.Date_Joined as [Joined], Person.Email_Address as [Email] " + " FROM Person" +
           " Left Join Department on Department.Department_ID = Person.Department_ID " + " Order by Person.Last_Name";
}

std::string StatusListQuery()
{
    // Sorted by key rather than by description, so statuses keep the order in which they were
    // created.
    return std::string("SELECT  Asset_Status.Asset_Status_ID, Asset_Status.Description ") +
           "FROM Asset_Status order by Asset_Status_ID;";
}

std::string SupplierListQuery()
{
    // Has no ORDER BY, so rows come in the database's own order until the user sorts by a heading.
    return std::string("SELECT  Supplier.Supplier_ID, Supplier.Description as [Supplier], ") +
           "Supplier.Account_Number as [Account],  " +
           "Supplier.Address_1 as [Address 1], Supplier.Address_2 as [Address 2], Supplier.Address_3 as [Address 3], "
           "Supplier.Address_4 as [Address 4], Supplier.Address_5 as [Address 5], Supplier.Post_Code as [Post Code], "
           " " +
           "Supplier.Phone_Number_1 as [Phone], Supplier.Phone_Number_2 as [Phone 2], Supplier.Phone_Number_3 as "
           "[Phone 3],  " +
           "Supplier.Email_1 as [Email], Supplier.Email_2 as [Email 2], Supplier.Email_3 as [Email 3], Supplier.Notes "
           "as [Notes],  " +
           "Supplier.Contact as [Contact] " + "FROM Supplier;";
}

std::string TypeListQuery()
{
    return std::string("SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description as [Type],  ") +
           "Asset_Type.Is_Networked as [Networked], Asset_Type.Is_Computer as [Computer],  " +
           "Asset_Type.Is_Electrical as [Electrical], Asset_Type.Is_Safety as [Safety] " + "FROM Asset_Type";
}

// Every asset of the selection, whichever of its related rows exist.
std::string EquipmentListQuery(const std::string& searchCondition)
{
    // Due is computed with a day interval: the last test plus Test_Valid_Period days, so a last
    // test on 1 March with a period of 30 is due on 31 March. Company is reached only through
    // Department, so an asset with no department shows no company.
    std::string query = std::string("SELECT Asset.Asset_ID, Asset.Company_Asset_ID as [Asset], ") +
                        " Asset.Description as [Description], Asset.Serial_Number as [Ser Nos], " +
                        " Asset.Date_Purchased as [Purchased],  " +
                        " Asset.Last_Test as [Last], Asset.Test_Valid_Period as [Period], " +
                        " DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) as [Due], " +
                        " Asset_Status.Description as [Status], Asset_Type.Description as [Type], " +
                        " Company.Company_Name as [Company], Department.Description as [Dept], " +
                        " Person.First_Name + ' ' + Person.Last_Name as [User]," +
                        " Supplier.Description as [Supplier]" + " FROM Asset" +
                        " LEFT JOIN Asset_Status ON Asset_Status.Asset_Status_ID = Asset.Asset_Status_ID" +
                        " LEFT JOIN Asset_Type ON Asset_Type.Asset_Type_ID = Asset.Asset_Type_ID" +
                        " LEFT JOIN Department ON Department.Department_ID = Asset.Department_ID" +
                        " LEFT JOIN Company ON Company.Company_ID = Department.Company_ID" +
                        " LEFT JOIN Person ON Person.Person_ID = Asset.Person_ID" +
                        " LEFT JOIN Supplier ON Supplier.Supplier_ID = Asset.Supplier_ID";
    // The condition is appended verbatim after " Where ", so it must be a complete predicate over
    // the joined tables, for example "Asset.Asset_Status_ID = 2"; an empty one lists every asset.
    if (!searchCondition.empty())
        query += " Where " + searchCondition;
    return query;
}

std::string CertificateListQuery(int assetKey)
{
    // The asset key is written into the text as a number, so key 12 gives "Where Asset_ID=12".
    // Certificates are sorted by date in ascending order.
    return std::string("SELECT Certificate.Certificate_ID,") + " Certificate.Description," +
           " Certificate.Certificate_Number as [Number]," + " Certificate.Certificate_Date as [Date]," +
           " Certificate.Certificate_Validation_Period as [Validation]," + " Supplier.Description as [Supplier]" +
           " FROM Certificate LEFT JOIN Supplier ON Certificate.Supplier_ID = Supplier.Supplier_ID" +
           " Where Asset_ID=" + IntToText(assetKey) + " Order By Certificate_Date";
}

std::string MaintenanceListQuery(int assetKey)
{
    // The parentheses group the supplier join so that its result is joined to Certificate. Visits
    // are sorted by Equipment_To_Test, the column headed [To].
    return std::string(" SELECT Maintenance.Maintenance_ID, ") + " Maintenance.Description as [Description], " +
           " Certificate.Certificate_Number as [Certificate No], " + " Maintenance.Test_Failed as [Failed], " +
           " Maintenance.Equipment_To_Test as [To], " + " Supplier.Description as [Supplier]" +
           " FROM (Maintenance LEFT JOIN Supplier ON Maintenance.Supplier_ID = Supplier.Supplier_ID) " +
           " LEFT JOIN Certificate ON Maintenance.Certificate_ID = Certificate.Certificate_ID" +
           " WHERE Maintenance.Asset_ID=" + IntToText(assetKey) + " Order By Maintenance.Equipment_To_Test";
}

std::string DeleteStatement(const std::string& tableName, int key)
{
    // The table name is used both as the table and as the prefix of its key column, so
    // ("Department", 7) gives "Delete from Department where Department_ID = 7" and "Asset_Status"
    // gives Asset_Status_ID.
    return "Delete from " + tableName + " where " + tableName + "_ID = " + IntToText(key);
}
