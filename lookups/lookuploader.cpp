#include "lookuploader.h"

#include "valuetext.h"

#include <QCollator>
#include <algorithm>
#include <vector>

namespace {

struct Entry {
    QString text;
    int key;
};

// Sorted as the user reads them: without regard to case, digits by value; equal texts keep
// the order in which the query gave them.
void SortEntries(std::vector<Entry>& entries)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.text, b.text) < 0; });
}

} // namespace

int LookupLoader::Fill(QComboBox& list, const std::string& query, int keyToSelect)
{
    if (connection_.SetConnection(connectionText_) != 1)
        return 0;
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(query, columns, rows);
    if (count < 0) {
        if (list.count() > 0)
            list.setCurrentIndex(0);
        return 1;
    }
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        entries.push_back({QString::fromStdString(ValueToText(rows.at(1, r))), TextToInt(GetCellText(r, 0, rows))});
    SortEntries(entries);

    const QSignalBlocker quiet(list); // filling is not the user's choice
    list.clear();
    for (const Entry& e : entries)
        list.addItem(e.text, e.key);
    if (!SelectByKey(list, keyToSelect))
        list.setCurrentIndex(list.count() > 0 ? 0 : -1);
    return 1;
}

int LookupLoader::FillStatusList(QComboBox& list, int keyToSelect)
{
    return Fill(list,
                "SELECT Asset_Status.Asset_Status_ID, Asset_Status.Description FROM Asset_Status order by "
                "Asset_Status_ID;",
                keyToSelect);
}

int LookupLoader::FillDepartmentList(QComboBox& list, int keyToSelect)
{
    return Fill(list,
                "SELECT Department.Department_ID, Department.Description, Department.Department_Code FROM Department;",
                keyToSelect);
}

int LookupLoader::FillPersonList(QComboBox& list, int keyToSelect)
{
    return Fill(list, "SELECT Person.Person_ID, Person.First_Name, Person.Last_Name, Person.Employee_Number FROM Person",
                keyToSelect);
}

int LookupLoader::FillSupplierList(QComboBox& list, int keyToSelect)
{
    return Fill(list, "SELECT Supplier.Supplier_ID, Supplier.Description FROM Supplier", keyToSelect);
}

int LookupLoader::FillTypeList(QComboBox& list, int keyToSelect)
{
    return Fill(list, "SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description FROM Asset_Type", keyToSelect);
}

int LookupLoader::FillCertificateList(QComboBox& list, int assetKey, int keyToSelect)
{
    std::string query = "SELECT Certificate_ID, Certificate.Description, Certificate.Certificate_Date FROM Certificate";
    if (assetKey > 0)
        query += " Where Asset_ID=" + IntToText(assetKey);
    query += " Order By Certificate_Date ";
    return Fill(list, query, keyToSelect);
}

int LookupLoader::SelectByKey(QComboBox& list, int key)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemData(i).toInt() == key) {
            list.setCurrentIndex(i);
            return 1;
        }
    }
    return 0;
}

int LookupLoader::SelectedKey(const QComboBox& list)
{
    return list.currentIndex() < 0 ? -1 : list.currentData().toInt();
}
