#pragma once
// The statements of the asset transfer, built from plain records, and the reading of the texts
// the accounts system gives. The link runs what these functions build; the tests call the same
// functions. Nothing read from the accounts system reaches a statement except through SQLText
// (texts), NumberToText (numbers read with ReadAccountsNumber) and SQLDate (dates read with
// ReadAccountsDate).

#include <optional>
#include <string>

// The texts of one accounts record, as the import reads them.
struct ImportedRecord {
    std::string assetRef;     // "ASSET_REF"
    std::string costPrice;    // "COST_PRICE"
    std::string purchaseDate; // "PURCHASE_DATE"
    std::string serialNumber; // "SERIAL_NUMBER"
    std::string depToDate;    // "DEP_TO_DATE"
    std::string deptNumber;   // "DEPT_NUMBER"
    std::string details1;     // "DETAILS_1": the description
    std::string details2;     // "DETAILS_2": the network name, read but not used
    std::string details3;     // "DETAILS_3": the last devaluation date
    std::string employee;     // "EMPLOYEE"
    std::string purchaseRef;  // "PURCHASE_REF": the supplier's account number
};

// An imported record made ready for the register: its references looked up, numbers and dates read.
struct ImportedAsset {
    int assetId = 0; // the register's asset of that reference; 0 for a new one
    // The looked-up keys. Empty when the record's code is empty or names nothing: a new asset then
    // gets 0, an existing asset keeps its own.
    std::optional<int> departmentId;
    std::optional<int> personId;
    std::optional<int> supplierId;
    int typeId = 0;
    std::string assetRef;
    std::string description;
    std::string serialNumber;
    double purchased = 0; // day counts
    double lastDevalue = 0;
    double purchaseValue = 0;
    double currentValue = 0;
};

// The lookups of the import, each giving one key in its first cell.
std::string ImportFindAssetQuery(const std::string& assetRef);
std::string ImportDepartmentQuery(const std::string& departmentCode);
std::string ImportPersonQuery(const std::string& employeeNumber);
std::string ImportSupplierQuery(const std::string& accountNumber);
// The equipment type of an imported asset: the one described by the empty text.
std::string ImportTypeQuery();

// Writes the record into the existing asset `asset.assetId` (its notes and equipment type stay).
std::string ImportUpdateStatement(const ImportedAsset& asset);
// Adds the record as a new asset with an empty note.
std::string ImportInsertStatement(const ImportedAsset& asset);

// Every asset that has an equipment type, department, person and supplier, with the fifteen
// columns the export sends after the key (see ExportedAsset).
std::string ExportAssetsQuery();

// A number from the accounts system: the whole text, blanks around it allowed, with "." or the
// user's decimal separator and an optional exponent. False for an empty text or anything else.
bool ReadAccountsNumber(const std::string& text, double& value);
// A date from the accounts system in any form a Jet date literal takes ("07 March 2004",
// "07/Mar/2004 14:30:00", "2004-03-07" ...). An empty text is the placeholder date. False when
// the text is no date.
bool ReadAccountsDate(const std::string& text, double& dayCount);
// The date an imported record gets when it has none: 31 December 9999.
double PlaceholderDate();
