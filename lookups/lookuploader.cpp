#include "lookuploader.h"

#include "lookupqueries.h"
#include "valuetext.h"

#include <QCollator>
#include <algorithm>
#include <vector>

namespace {

// A key kept for a list whose entries do not include the record's own.
const char kKeptKey[] = "keptKey";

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

// A person's name as the lists show it: first and last name joined by one blank, either part
// left out when it is Null.
QString PersonName(const ResultTable& rows, int r)
{
    QStringList parts;
    for (int column : {1, 2})
        if (!rows.at(column, r).isNull())
            parts << QString::fromStdString(ValueToText(rows.at(column, r)));
    return parts.join(' ');
}

} // namespace

int LookupLoader::Fill(QComboBox& list, const std::string& query, int keyToSelect, EntryText entryText)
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
        entries.push_back({entryText == EntryText::FirstAndLastName
                               ? PersonName(rows, r)
                               : QString::fromStdString(ValueToText(rows.at(1, r))),
                           TextToInt(GetCellText(r, 0, rows))});
    SortEntries(entries);

    const QSignalBlocker quiet(list); // filling is not the user's choice
    list.clear();
    list.setProperty(kKeptKey, QVariant());
    list.setPlaceholderText("");
    for (const Entry& e : entries)
        list.addItem(e.text, e.key);
    if (!SelectByKey(list, keyToSelect))
        list.setCurrentIndex(list.count() > 0 ? 0 : -1);
    return 1;
}

int LookupLoader::FillStatusList(QComboBox& list, int keyToSelect)
{
    return Fill(list, StatusLookupQuery(), keyToSelect);
}

int LookupLoader::FillDepartmentList(QComboBox& list, int keyToSelect)
{
    return Fill(list, DepartmentLookupQuery(), keyToSelect);
}

int LookupLoader::FillPersonList(QComboBox& list, int keyToSelect)
{
    return Fill(list, PersonLookupQuery(), keyToSelect, EntryText::FirstAndLastName);
}

int LookupLoader::FillSupplierList(QComboBox& list, int keyToSelect)
{
    return Fill(list, SupplierLookupQuery(), keyToSelect);
}

int LookupLoader::FillTypeList(QComboBox& list, int keyToSelect) { return Fill(list, TypeLookupQuery(), keyToSelect); }

int LookupLoader::FillCertificateList(QComboBox& list, int assetKey, int keyToSelect)
{
    return Fill(list, CertificateLookupQuery(assetKey), keyToSelect);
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

void LookupLoader::ShowKey(QComboBox& list, int key)
{
    if (SelectByKey(list, key)) {
        list.setProperty(kKeptKey, QVariant());
        list.setPlaceholderText("");
        return;
    }
    list.setCurrentIndex(-1);
    list.setProperty(kKeptKey, key);
    // Keys of 0 and below never pointed at a row: "none" rather than a row that went away.
    list.setPlaceholderText(key > 0 ? kMissingEntry : "");
}

int LookupLoader::ShownKey(const QComboBox& list)
{
    if (list.currentIndex() < 0 && list.property(kKeptKey).isValid())
        return list.property(kKeptKey).toInt();
    return SelectedKey(list);
}
