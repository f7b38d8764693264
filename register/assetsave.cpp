/*
 * Saves assets through a CADO connection: a new asset is inserted and its key read back, and a
 * change is made in one transaction that rereads the stored row, compares it cell by cell with the
 * loaded one unless overwriting, then updates and commits. Each failure after the transaction
 * begins rolls back through Abandon.
 */
#include "assetsave.h"

#include "valuetext.h"

namespace {

bool SameRow(const ResultTable& a, const ResultTable& b)
{
    // Only row 0 is compared; an empty table on either side never matches, so it counts as changed
    // elsewhere.
    if (a.rowCount() < 1 || b.rowCount() < 1 || a.columnCount() != b.columnCount())
        return false;
    for (int c = 0; c < a.columnCount(); ++c)
        if (!(a.at(c, 0) == b.at(c, 0)))
            return false;
    return true;
}

SaveResult Abandon(CADO& connection, SaveResult result)
{
    connection.RollbackTransaction();
    return result;
}

} // namespace

int InsertAsset(CADO& connection, const AssetRecord& asset)
{
    ResultTable identity;
    if (connection.ExecuteSQLGetID(AssetInsertStatement(asset), identity) < 1)
        return -1;
    return TextToInt(GetCellText(0, 0, identity));
}

SaveResult SaveAssetChange(CADO& connection, const AssetRecord& asset, int assetId, const ResultTable& loaded,
                           bool overwrite)
{
    if (connection.BeginTransaction() != 1)
        return SaveResult::Failed;
    ColumnTable columns;
    ResultTable stored;
    const int found = connection.GetADOData(AssetQuery(assetId), columns, stored);
    if (found < 0)
        return Abandon(connection, SaveResult::Failed);
    if (found == 0)
        return Abandon(connection, SaveResult::Missing);
    if (!overwrite && !SameRow(stored, loaded))
        return Abandon(connection, SaveResult::ChangedElsewhere);
    if (connection.ExecuteSQL(AssetUpdateStatement(asset, assetId)) != 1)
        return Abandon(connection, SaveResult::Failed);
    if (connection.CommitTransaction() != 1)
        return Abandon(connection, SaveResult::Failed);
    return SaveResult::Saved;
}
