/*
 * Reads the items that fall due for the reminders through two queries per part: one over assets'
 * own tests and one over their certificates. Both queries give the same eleven columns in the same
 * order, so ReadRow can turn a row of either kind into a DueItem. DueItemsQuery picks the due-date
 * expression for the kind and hands it to the shared overdue or due-soon condition. ReadDueItems
 * runs all four queries in a fixed order and sorts each part by due date.
 */
#include "duelist.h"

#include "cado.h"
#include "jetdate.h"
#include "selections.h"
#include "valuetext.h"

#include <algorithm>

namespace {

// The columns both kinds give, in the order ReadRow takes them.
const char kHolder[] = " Trim(Person.First_Name + ' ' + Person.Last_Name) as [Holder],";
// Department and holder are joined on the asset for both kinds. The supplier join is added by each
// query, because a test uses the asset's supplier and a certificate uses its own.
const char kAssetJoins[] = " LEFT JOIN Department ON Department.Department_ID = Asset.Department_ID"
                           " LEFT JOIN Person ON Person.Person_ID = Asset.Person_ID";

// Gives one row per asset, with its Asset_ID in both Key and Asset. The Certificate column is an
// empty literal, so that the column count and order match CertificateQuery's. Rows are sorted by
// the due expression, then by tag.
std::string TestQuery(const std::string& condition)
{
    return std::string("Select Asset.Asset_ID as [Key], Asset.Asset_ID as [Asset],") +
           " Asset.Company_Asset_ID as [Tag], Asset.Description as [Description]," +
           " Department.Description as [Department]," + kHolder + " Supplier.Description as [Supplier]," +
           " '' as [Certificate], Asset.Last_Test as [Last_Test], Asset.Test_Valid_Period as [Period]," + kTestDueDate +
           " as [Due] from Asset" + kAssetJoins +
           " LEFT JOIN Supplier ON Supplier.Supplier_ID = Asset.Supplier_ID where " + condition + " Order By" +
           kTestDueDate + ", Asset.Company_Asset_ID";
}

// The INNER JOIN drops certificates whose Asset_ID matches no asset. Last_Test and Period come
// from the certificate's own date and validation period.
std::string CertificateQuery(const std::string& condition)
{
    return std::string("Select Certificate.Certificate_ID as [Key], Asset.Asset_ID as [Asset],") +
           " Asset.Company_Asset_ID as [Tag], Asset.Description as [Description]," +
           " Department.Description as [Department]," + kHolder + " Supplier.Description as [Supplier]," +
           " Trim(Certificate.Certificate_Number + ' ' + Certificate.Description) as [Certificate]," +
           " Certificate.Certificate_Date as [Last_Test]," + " Certificate.Certificate_Validation_Period as [Period]," +
           kCertificateDueDate +
           " as [Due] from Certificate INNER JOIN Asset ON Asset.Asset_ID = Certificate.Asset_ID" + kAssetJoins +
           " LEFT JOIN Supplier ON Supplier.Supplier_ID = Certificate.Supplier_ID where " + condition + " Order By" +
           kCertificateDueDate + ", Asset.Company_Asset_ID";
}

// A NULL cell and an empty cell both become "", so the writers test text fields only for
// emptiness.
std::string CellText(const ResultTable& rows, int column, int row)
{
    const CellView value = rows.at(column, row);
    return value.isNull() || value.isEmpty() ? std::string() : ValueToText(value);
}

// Reads by column position, 0 to 10, so it depends on both queries keeping their select order. The
// key, asset key and period are read as integers; the last test and due date are read as day
// counts.
DueItem ReadRow(const ResultTable& rows, int row, DueKind kind, bool overdue)
{
    DueItem item;
    item.kind = kind;
    item.overdue = overdue;
    item.key = GetCellValue(row, 0, rows).integer();
    item.assetKey = GetCellValue(row, 1, rows).integer();
    item.tag = CellText(rows, 2, row);
    item.description = CellText(rows, 3, row);
    item.department = CellText(rows, 4, row);
    item.holder = CellText(rows, 5, row);
    item.supplier = CellText(rows, 6, row);
    item.certificate = CellText(rows, 7, row);
    item.lastTest = rows.at(8, row).number();
    item.period = rows.at(9, row).integer();
    item.due = rows.at(10, row).number();
    return item;
}

} // namespace

// The same dueDate expression goes into the condition here and into the ORDER BY of the chosen
// query, so rows are filtered and sorted on one value.
std::string DueItemsQuery(DueKind kind, bool overdue, double now, int days)
{
    const char* dueDate = kind == DueKind::Test ? kTestDueDate : kCertificateDueDate;
    const std::string condition = overdue ? OverdueCondition(now, dueDate) : DueSoonCondition(now, days, dueDate);
    return kind == DueKind::Test ? TestQuery(condition) : CertificateQuery(condition);
}

// Clears `items`, then fills the overdue part first and the due-soon part second. Within each
// part, tests come before certificates. If a query fails, -1 is returned and `items` keeps
// whatever was read before the failure.
int ReadDueItems(CADO& connection, double now, int days, std::vector<DueItem>& items)
{
    items.clear();
    for (bool overdue : {true, false}) {
        const size_t firstOfPart = items.size();
        for (DueKind kind : {DueKind::Test, DueKind::Certificate}) {
            ColumnTable columns;
            ResultTable rows;
            if (connection.GetADOData(DueItemsQuery(kind, overdue, now, days), columns, rows) < 0)
                return -1;
            for (int row = 0; row < rows.rowCount(); ++row)
                items.push_back(ReadRow(rows, row, kind, overdue));
        }
        // Only the current part is sorted, so overdue items stay ahead of due-soon ones. The sort
        // is stable, so items with equal due dates keep the query's tag order, with tests before
        // certificates. Example: overdue tests due on days 10 and 12 and a certificate due on day
        // 11 come out as test 10, certificate 11, test 12.
        std::stable_sort(items.begin() + firstOfPart, items.end(),
                         [](const DueItem& a, const DueItem& b) { return a.due < b.due; });
    }
    return static_cast<int>(items.size());
}
