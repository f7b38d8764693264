/*
 * Builds the review's rows from the database and saves them back. ReviewRowFor turns one title's
 * recorded installation into a row. SaveReviewRow writes one row through the title list
 * (FindOrAddTitle) and the installation statements, and SaveReviewRows drives it over a list,
 * reporting each result as it goes.
 */
#include "softwarereview.h"

#include "cado.h"
#include "softwarestatements.h"
#include "softwaretitles.h"
#include "valuetext.h"

const char kNewInstallNote[] = "New Install";
const char* const kApprovalStates[5] = {"Unapproved", "Approved", "Free Ware", "Share Ware", "Internal"};

ReviewRow ReviewRowFor(CADO& connection, int assetId, const std::string& title)
{
    ReviewRow row;
    row.title = title;
    ColumnTable columns;
    ResultTable rows;
    // A failed query and an empty result both give a count of zero or less, so both make the row
    // new.
    if (connection.GetADOData(InstallationStateQuery(title, assetId), columns, rows) <= 0) {
        row.isNew = true;
        row.note = kNewInstallNote;
        return row;
    }
    // Cell 0 is the Approved column and cell 1 the Description, in the order
    // InstallationStateQuery selects them.
    row.state = GetCellText(0, 0, rows);
    if (row.state == "NULL")
        row.state = kApprovalStates[0];
    row.note = GetCellText(0, 1, rows);
    if (row.note == "NULL" || row.note == kNewInstallNote)
        row.note.clear();
    return row;
}

bool SaveReviewRow(CADO& connection, int assetId, const ReviewRow& row)
{
    const int titleId = FindOrAddTitle(connection, row.title);
    if (titleId <= 0)
        return false;
    ColumnTable columns;
    ResultTable count;
    // The installation is updated only when the count was read and is not zero; in every other
    // case a new one is inserted below.
    if (connection.GetADOData(InstallationCountQuery(assetId, titleId), columns, count) > 0 &&
        TextToInt(GetCellText(0, 0, count)) != 0) {
        // A row shown as not recorded may have been recorded since it was shown (by an audit
        // running meanwhile): it keeps the state stored, which the review never showed.
        std::string state = row.state.empty() ? ReviewRowFor(connection, assetId, row.title).state : row.state;
        if (state.empty())
            state = kAuditState;
        // The update counts as saved only when exactly one row changed.
        return connection.ExecuteSQL(InstallationUpdateStatement(assetId, titleId, state, row.note)) == 1;
    }
    ResultTable identity;
    return connection.ExecuteSQLGetID(
               InstallationInsertStatement(assetId, titleId, row.state.empty() ? kAuditState : row.state, row.note),
               identity) > 0;
}

int SaveReviewRows(CADO& connection, int assetId, const std::vector<ReviewRow>& rows,
                   const std::function<void(size_t row, bool saved)>& saved)
{
    int failed = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool ok = SaveReviewRow(connection, assetId, rows[r]);
        failed += ok ? 0 : 1;
        saved(r, ok);
    }
    return failed;
}
