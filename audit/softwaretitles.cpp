/*
 * Matches titles the way the database's case-folding comparison does, and keeps the keys met in
 * one run. SameTitle and TitleKey fold only A to Z. FindOrAddTitle looks a name up and inserts it
 * when absent. TitleCache wraps that with two maps, key to title and title to key, filled by Load,
 * FindOrAdd and KeyOf, while pending_ records what FindOrAdd learned so that Drop can forget it.
 */
#include "softwaretitles.h"

#include "cado.h"
#include "softwarestatements.h"
#include "valuetext.h"

namespace {

char FoldLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool SameTitle(const std::string& a, const std::string& b)
{
    // Folding never changes a length, so titles of different sizes never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldLetter(a[i]) != FoldLetter(b[i]))
            return false;
    return true;
}

std::string TitleKey(const std::string& title)
{
    std::string key;
    MakeTitleKey(title, key);
    return key;
}

void MakeTitleKey(const std::string& title, std::string& key)
{
    const size_t length = title.size();
    key.resize(length);
    // Without branches, so that the compiler folds many letters at once.
    const unsigned char* from = reinterpret_cast<const unsigned char*>(title.data());
    unsigned char* to = reinterpret_cast<unsigned char*>(key.data());
    for (size_t i = 0; i < length; ++i)
        to[i] = static_cast<unsigned char>(from[i] + (static_cast<unsigned char>(from[i] - 'A') < 26 ? 32 : 0));
}

int FindOrAddTitle(CADO& connection, const std::string& name, bool* added)
{
    if (added)
        *added = false;
    ColumnTable columns;
    ResultTable rows;
    if (connection.GetADOData(TitleByNameQuery(name), columns, rows) > 0)
        return TextToInt(GetCellText(0, 0, rows));
    ResultTable identity;
    // If anything other than one row changed, the result is 0, with added left false.
    if (connection.ExecuteSQLGetID(TitleInsertStatement(name), identity) != 1)
        return 0;
    if (added)
        *added = true;
    return TextToInt(GetCellText(0, 0, identity));
}

bool TitleCache::Load(CADO& connection)
{
    keys_.clear();
    names_.clear();
    pending_.clear();
    ColumnTable columns;
    ResultTable rows;
    const int count = connection.GetADOData(AllTitlesQuery(), columns, rows);
    // Oldest first, and the first of titles the database holds twice is the one kept, as a
    // query by name would find it first.
    for (int r = 0; r < count; ++r)
        if (GetCellValue(r, 1, rows).kind() != CellValue::Kind::Null)
            Remember(TitleKey(GetCellText(r, 1, rows)), CellToInt(rows.at(0, r)));
    return count >= 0;
}

void TitleCache::Remember(const std::string& key, int titleId)
{
    // emplace leaves an existing entry untouched, so the first key given for a name or a title
    // wins.
    keys_.emplace(key, titleId);
    names_.emplace(titleId, key);
}

int TitleCache::FindOrAdd(CADO& connection, const std::string& name, const std::string& key, bool* added)
{
    if (added)
        *added = false;
    // A cache hit leaves `added` false, even for a title this run added.
    if (const auto known = keys_.find(key); known != keys_.end())
        return known->second;
    const int titleId = FindOrAddTitle(connection, name, added);
    if (titleId > 0) {
        Remember(key, titleId);
        // Every title learned from the database here, whether found or added, goes pending, so
        // after Drop a later FindOrAdd asks the database again.
        pending_.emplace_back(key, titleId);
    }
    return titleId;
}

bool TitleCache::KeyOf(CADO& connection, int titleId, std::optional<std::string>& key)
{
    if (const auto known = names_.find(titleId); known != names_.end()) {
        key = known->second;
        return true;
    }
    ColumnTable columns;
    ResultTable rows;
    const int count = connection.GetADOData(TitleDescriptionQuery(titleId), columns, rows);
    // A failed query caches nothing, so the next call queries again.
    if (count < 0)
        return false;
    key.reset();
    // An absent title or a NULL description is cached as no key, so it is not queried again.
    if (count > 0 && GetCellValue(0, 0, rows).kind() != CellValue::Kind::Null)
        key = TitleKey(GetCellText(0, 0, rows));
    // A title met here was stored before this run's transaction, or by another user: it stays.
    names_.emplace(titleId, key);
    return true;
}

void TitleCache::Drop()
{
    for (const auto& [key, titleId] : pending_) {
        keys_.erase(key);
        names_.erase(titleId);
    }
    pending_.clear();
}
