#pragma once
// An asset as the main window's form holds it, and the statements that read and save it. The
// window reads its controls into an AssetRecord and runs what these functions build; the tests
// call the same functions.

#include "cellvalue.h"

#include <string>

// Columns of AssetQuery, in its select order.
enum AssetColumn {
    kAssetId,
    kAssetTag,
    kAssetDepartment,
    kAssetPerson,
    kAssetDescription,
    kAssetSerial,
    kAssetPurchased,
    kAssetPurchaseValue,
    kAssetCurrentValue,
    kAssetLastDevalue,
    kAssetSupplier,
    kAssetType,
    kAssetNotes,
    kAssetNetName,
    kAssetLastTest,
    kAssetTestValid,
    kAssetStatus,
    kAssetGroupManager
};

struct AssetRecord {
    std::string tag;
    std::string description;
    std::string serial;
    std::string notes;
    int departmentKey = -1;
    int personKey = -1;
    int supplierKey = -1;
    int typeKey = -1;
    int statusKey = -1;
    CellValue purchased; // date-times; Null for a picker that shows no date
    CellValue lastDevalue;
    CellValue lastTest;
    double purchaseValue = 0;
    double currentValue = 0;
    int testValid = 0;
};

// The set every register opens on: the keys of all assets, in the order the window steps
// through them (only the shown asset's row is read, so that a large register opens quickly).
extern const char kAllAssetsQuery[];

// The key of the asset with the tag (the lowest key when several share it).
std::string AssetByTagQuery(const std::string& tag);
// One asset's columns, in AssetColumn order.
std::string AssetQuery(int assetId);
// Adds the asset (read the new key back on the same connection).
std::string AssetInsertStatement(const AssetRecord& asset);
// Writes every column of the form to the asset `assetId`.
std::string AssetUpdateStatement(const AssetRecord& asset, int assetId);

// The longest test period the form accepts, in days.
constexpr int kLongestTestPeriod = 32000;
