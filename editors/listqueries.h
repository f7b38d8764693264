#pragma once
// The eight lists that the main window opens in the list window: each list's code, table, editor,
// texts and query, and the statements the list window runs on a row.

#include <string>
#include <vector>

// The dialog numbers of the editors that add and change a list's rows.
enum class EditorNumber {
    None = 0,
    Supplier = 129,
    Person = 130,
    Department = 131,
    EquipmentType = 140,
    Certificate = 158,
    Maintenance = 160,
};

// The list codes.
namespace listcode {
extern const char kDepartment[];
extern const char kPerson[];
extern const char kStatus[];
extern const char kSupplier[];
extern const char kType[];
extern const char kAssets[];
extern const char kCertificates[];
extern const char kMaintenance[];
} // namespace listcode

// How one list is set up, as its opener hands it to the list window.
struct ListConfig {
    std::string listCode;  // "DEPTMT:" ...
    std::string tableName; // where "Delete Selected Item" deletes; empty for the equipment list
    EditorNumber editor = EditorNumber::None;
    int assetKey = 0; // the certificate and maintenance lists' asset
    bool checkBoxes = false;
    std::string listTitle;
    std::string pageHeading;
    std::string footerLeft;
    std::string footerMiddle;
    std::string query;
    std::string caption; // the window's caption: the list's name, and the asset's for its records
};

// What the main window knows when it opens a list.
struct ListContext {
    std::string searchCondition;   // the equipment list's selection ("" for every asset)
    std::string searchDescription; // ... and its readable description
    int assetKey = 0;              // the shown asset, for its certificates and visits
    std::string assetName;         // ... and how the captions name it ("T-10 Treadmill")
};

// Every list code the main window opens, in the order of its buttons.
const std::vector<std::string>& ListCodes();
// The list with that code; false for a code that names no list.
bool ListConfigFor(const std::string& listCode, const ListContext& context, ListConfig& config);

// The lists' queries. Each selects the row's key first. Records that point at a row that is
// missing (a person whose department was deleted, a certificate saved without a supplier) are
// still listed, with that column blank.
std::string DepartmentListQuery();
std::string PersonListQuery();
std::string StatusListQuery();
std::string SupplierListQuery();
std::string TypeListQuery();
std::string EquipmentListQuery(const std::string& searchCondition);
std::string CertificateListQuery(int assetKey);
std::string MaintenanceListQuery(int assetKey);

// Removes the row `key` of `tableName`, whose key column is the table name followed by "_ID".
std::string DeleteStatement(const std::string& tableName, int key);
