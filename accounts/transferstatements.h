#pragma once
// The statements of the asset transfer, built from plain records. The link runs what these
// functions build; the tests call the same functions. Nothing read from the accounts system
// reaches a statement except through SQLText (texts and codes), NumberToText (amounts read as
// ten-thousandths) and SQLDate (dates read as YYYY-MM-DD): see ledgervalues.h.

#include "ledgervalues.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// An accounts record made ready for the register: the fields it takes from the ledger (in the
// compared form of ledgervalues.h; "" is Null) and the keys its codes name.
struct ImportedAsset {
    int assetId = 0; // the register's asset of that reference; 0 for a new one
    std::string assetRef;
    LedgerValues values;
    std::array<bool, kLedgerFieldCount> take{}; // the fields written; every one for a new asset
    // The keys the codes name. Empty when the code names nothing: a new asset then gets 0 (1 when
    // the code is empty: the unassigned row), an existing asset keeps its own.
    std::optional<int> departmentId;
    std::optional<int> personId;
    std::optional<int> supplierId;
    int typeId = 0;
};

// Every asset with the values compared with the ledger, lowest key first. Columns: 0 Asset_ID,
// 1 Company_Asset_ID, 2 to 10 the LedgerField values (department code, employee number and
// supplier account where the asset names them), 11 Net_Name, 12 1 when the asset has its
// equipment type, department, person and supplier rows (only such an asset is sent).
std::string SyncAssetsQuery();
constexpr int kSyncFirstField = 2, kSyncNetName = 11, kSyncComplete = 12;

// Code and key of every department, person and supplier, lowest key first.
std::string DepartmentCodesQuery();
std::string EmployeeNumbersQuery();
std::string SupplierAccountsQuery();
// The equipment type of an imported asset: the one described by the empty text.
std::string ImportTypeQuery();

// Writes the fields taken into the existing asset `asset.assetId` (its notes and type stay).
// Empty when nothing is taken.
std::string ImportUpdateStatement(const ImportedAsset& asset);
// Adds the record as a new asset with an empty note.
std::string ImportInsertStatement(const ImportedAsset& asset);

// What both sides agreed on: Company_Asset_ID, then the LedgerField columns.
std::string AgreedValuesQuery();
// Forgets, then stores, what both sides hold now for some tags (a few hundred a statement, so
// that a large register is remembered in few statements).
using AgreedRow = std::pair<std::string, LedgerValues>;
std::string ForgetAgreedStatement(const std::vector<AgreedRow>& rows);
std::string StoreAgreedStatement(const std::vector<AgreedRow>& rows);
