#pragma once
// Fills the drop-down lists of related records (department, employee, supplier, equipment type,
// status, certificate) from their tables: each entry shows a name and carries the row's key.
// The lists keep their entries sorted by text, whatever order the query returns. An employee's
// entry shows the first and last name.
//
// Each loader opens its own connection with its connection text on the first fill.

#include "cado.h"

#include <QComboBox>
#include <string>

class LookupLoader {
public:
    LookupLoader() = default;
    explicit LookupLoader(std::string connectionText) : connectionText_(std::move(connectionText)) {}
    void SetConnectionText(std::string text) { connectionText_ = std::move(text); }

    // Each refills the list and selects the entry with `keyToSelect` (the first entry when none
    // has it). They return 0 when the loader's connection cannot be opened (the list is left as
    // it was), else 1; a failed query leaves the list's entries and selects its first.
    int FillStatusList(QComboBox& list, int keyToSelect);
    int FillDepartmentList(QComboBox& list, int keyToSelect);
    int FillPersonList(QComboBox& list, int keyToSelect);
    int FillSupplierList(QComboBox& list, int keyToSelect);
    int FillTypeList(QComboBox& list, int keyToSelect);
    // The certificates of one asset when `assetKey` is above 0, else of every asset.
    int FillCertificateList(QComboBox& list, int assetKey, int keyToSelect);

    // Selects the first entry carrying `key` and returns 1; returns 0 and changes nothing when
    // no entry does.
    static int SelectByKey(QComboBox& list, int key);
    // The key of the selected entry; -1 when none is selected.
    static int SelectedKey(const QComboBox& list);

    // For a record's own key: selects its entry, or, when the list has none (the row it points at
    // is gone), selects nothing, keeps the key and shows kMissingEntry, so that showing or saving
    // the record never hands it another record's choice.
    static void ShowKey(QComboBox& list, int key);
    // The key shown: the selected entry's, the kept key when nothing is selected, else -1.
    static int ShownKey(const QComboBox& list);
    static constexpr const char* kMissingEntry = "(no longer listed)";

private:
    enum class EntryText { SecondColumn, FirstAndLastName };
    int Fill(QComboBox& list, const std::string& query, int keyToSelect, EntryText entryText = EntryText::SecondColumn);

    std::string connectionText_;
    CADO connection_;
};
