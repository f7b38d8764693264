#pragma once
// Saving assets: a new one, and a change to one so that nobody's work is lost without their
// choosing: the stored asset is checked against what the window loaded, and written, in one
// transaction.

#include "assetrecord.h"
#include "cado.h"
#include "resulttable.h"

enum class SaveResult {
    Saved,
    ChangedElsewhere, // another program changed the asset since it was loaded; nothing written
    Missing,          // the asset is no longer in the register; nothing written
    Failed,           // the database refused (its message has been shown); nothing written
};

// Inserts `asset` as a new asset. Returns its key, read on `connection`; -1 when the database
// refused (its message has been shown).
int InsertAsset(CADO& connection, const AssetRecord& asset);

// Writes `asset` over the asset `assetId`. Unless `overwrite` is set, the asset must still hold
// `loaded`, its AssetQuery row as the window read it.
SaveResult SaveAssetChange(CADO& connection, const AssetRecord& asset, int assetId, const ResultTable& loaded,
                           bool overwrite);
