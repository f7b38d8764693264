/*
 * Builds the question asked before a row is deleted. RecordNoun names the row's kind and
 * RecordUses turns the fixed table of links into one count query per table pointing at the row.
 * DeleteQuestion runs those queries on the caller's connection and pairs each count with its use;
 * UsageSentence folds the non-zero counts into one sentence added under the question. Table names
 * are matched without regard to letter case throughout.
 */
#include "deletequestion.h"

#include "valuetext.h"

namespace {

// One link to a table from another that points at it: rows of `user` whose `column` equals the key
// use that row of `table`, and the two nouns name those rows when counted.
struct Use {
    const char* table;  // the table whose rows are asked about
    const char* user;   // the table that points at it
    const char* column; // ... with this column
    const char* singular;
    const char* plural;
};

// A table may appear more than once: a supplier is counted three times, in assets, certificates
// and maintenance visits, and the counts come out in this order.
const Use kUses[] = {
    {"Department", "Asset", "Department_ID", "asset", "assets"},
    {"Department", "Person", "Department_ID", "person", "people"},
    {"Person", "Asset", "Person_ID", "asset", "assets"},
    {"Asset_Status", "Asset", "Asset_Status_ID", "asset", "assets"},
    {"Supplier", "Asset", "Supplier_ID", "asset", "assets"},
    {"Supplier", "Certificate", "Supplier_ID", "certificate", "certificates"},
    {"Supplier", "Maintenance", "Supplier_ID", "maintenance visit", "maintenance visits"},
    {"Asset_Type", "Asset", "Asset_Type_ID", "asset", "assets"},
    {"Certificate", "Maintenance", "Certificate_ID", "maintenance visit", "maintenance visits"},
};

bool SameTable(const std::string& a, const char* b)
{
    // Lengths are compared first so that the loop below never reads past either name; "supplier"
    // matches "Supplier", "Suppliers" does not.
    if (a.size() != std::char_traits<char>::length(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Only Person rows are named by list column 1; every other table by column 0.
int NameColumnOf(const std::string& tableName) { return SameTable(tableName, "Person") ? 1 : 0; }

std::string RecordNoun(const std::string& tableName)
{
    const std::pair<const char*, const char*> nouns[] = {
        {"Department", "department"},        {"Person", "person"},
        {"Asset_Status", "status"},          {"Supplier", "supplier"},
        {"Asset_Type", "equipment type"},    {"Certificate", "certificate"},
        {"Maintenance", "maintenance visit"}};
    for (const auto& [table, noun] : nouns)
        if (SameTable(tableName, table))
            return noun;
    return "record";
}

std::vector<RecordUse> RecordUses(const std::string& tableName, int key)
{
    std::vector<RecordUse> uses;
    // Department key 7 gives "Select Count(*) from Asset where Department_ID = 7" and then the
    // same from Person, in the order of kUses; a table with no link gives no queries.
    for (const Use& use : kUses)
        if (SameTable(tableName, use.table))
            uses.push_back(
                {std::string("Select Count(*) from ") + use.user + " where " + use.column + " = " + IntToText(key),
                 use.singular, use.plural});
    return uses;
}

std::string UsageSentence(const std::vector<std::pair<int, RecordUse>>& counts, const std::string& noun)
{
    std::vector<std::string> parts;
    for (const auto& [count, use] : counts)
        if (count > 0)
            parts.push_back(IntToText(count) + " " + (count == 1 ? use.singular : use.plural));
    if (parts.empty())
        return "";
    std::string sentence;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Parts are joined with commas and " and " before the last: "3 assets", "2 people", "1
        // certificate" gives "3 assets, 2 people and 1 certificate".
        if (i > 0)
            sentence += i + 1 == parts.size() ? " and " : ", ";
        sentence += parts[i];
    }
    // Verb and pronoun are singular only for a single part with count 1: "1 asset uses this
    // supplier: it will show no supplier.", while "1 asset and 1 certificate use" stays plural.
    const bool one = parts.size() == 1 && parts[0].rfind("1 ", 0) == 0;
    return sentence + (one ? " uses" : " use") + " this " + noun + ": " + (one ? "it" : "they") + " will show no " +
           noun + ".";
}

std::string DeleteQuestion(CADO& connection, const std::string& tableName, int key, const std::string& shownName)
{
    const std::string noun = RecordNoun(tableName);
    std::vector<std::pair<int, RecordUse>> counts;
    for (RecordUse& use : RecordUses(tableName, key)) {
        ColumnTable columns;
        ResultTable rows;
        // A count query that returns no row gives 0, so that kind of record drops out of the
        // sentence.
        const int count =
            connection.GetADOData(use.countQuery, columns, rows) > 0 ? TextToInt(GetCellText(0, 0, rows)) : 0;
        counts.emplace_back(count, std::move(use));
    }
    std::string question = "Delete the " + noun + " \"" + shownName + "\"?";
    const std::string usage = UsageSentence(counts, noun);
    if (!usage.empty())
        question += "\n\n" + usage;
    return question;
}
