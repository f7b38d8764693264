#include "registercheck.h"

#include "openform.h"
#include "registerversion.h"
#include "serverlink.h"
#include "storeddate.h"

#include <cstring>
#include <sqlite3.h>
#include <strings.h>

namespace {

class Database {
public:
    ~Database() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

class Query {
public:
    // A failed prepare leaves handle null. Next then returns false and Failed reports the query as
    // failed.
    Query(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr); }
    ~Query() { sqlite3_finalize(handle); }
    bool Next() { return handle && (rc = sqlite3_step(handle)) == SQLITE_ROW; }
    // Whether the query could not be run to its end (a damaged file, say).
    bool Failed() const { return !handle || rc != SQLITE_DONE; }
    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
        // The length comes from sqlite3_column_bytes, so a text holding NUL bytes is kept whole.
        // SQL NULL gives "".
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(handle, column))) : "";
    }
    sqlite3_stmt* handle = nullptr;
    int rc = SQLITE_OK;
};

// A name from the file's own schema, as an SQL identifier whatever it holds.
std::string Identifier(const std::string& name)
{
    std::string quoted = "\"";
    // Inner quotes are doubled: a"b becomes "a""b".
    for (const char c : name)
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    return quoted + "\"";
}

bool Open(const std::string& path, Database& file, std::string& error)
{
    const int rc = OpenForReading(path, &file.db);
    Query pages(file.db, "PRAGMA page_count");
    // SQLite opens an empty file without error, so a page count of 0 is what marks a file holding
    // no register.
    if (rc == SQLITE_OK && pages.Next() && sqlite3_column_int64(pages.handle, 0) > 0)
        return true;
    error = "Cannot read the register " + path + ": " +
            (rc == SQLITE_OK ? "the file is empty; it holds no register" : std::string(sqlite3_errmsg(file.db)));
    return false;
}

struct Columns {
    std::string key = "rowid"; // the table's integer key column
    std::vector<std::string> dates;
};

Columns ColumnsOf(sqlite3* db, const std::string& table)
{
    Columns columns;
    Query info(db, "PRAGMA table_info(" + Identifier(table) + ")");
    while (info.Next()) {
        const std::string name = info.Text(1), type = info.Text(2);
        // Any declared type containing DATETIME counts, in any case.
        if (strcasestr(type.c_str(), "DATETIME"))
            columns.dates.push_back(name);
        // Field 5 is the column's place in the primary key. A first key column declared INTEGER
        // replaces rowid.
        if (sqlite3_column_int(info.handle, 5) == 1 && strcasecmp(type.c_str(), "INTEGER") == 0)
            columns.key = name;
    }
    return columns;
}

void CheckDates(sqlite3* db, const std::string& table, std::vector<ForeignDateCell>& found)
{
    const Columns columns = ColumnsOf(db, table);
    for (const std::string& column : columns.dates) {
        Query cells(db, "SELECT " + Identifier(columns.key) + ", " + Identifier(column) + " FROM " + Identifier(table) +
                            " WHERE " + Identifier(column) + " IS NOT NULL ORDER BY 1");
        while (cells.Next()) {
            const std::string text = cells.Text(1);
            const int type = sqlite3_column_type(cells.handle, 1);
            if (type == SQLITE_TEXT && text.size() == 19 && ParseIsoDateTime(text))
                continue; // the register's own form
            // A blob yields no date. Integers and reals are read as numbers, and any other text
            // through the text reader.
            const auto date = type == SQLITE_TEXT   ? ReadStoredDate(text)
                              : type == SQLITE_BLOB ? std::nullopt
                                                    : ReadStoredDate(sqlite3_column_double(cells.handle, 1));
            found.push_back(
                {table, columns.key + "=" + cells.Text(0), column, text, date ? FormatIsoDateTime(*date) : ""});
        }
    }
}

} // namespace

bool CheckRegister(const std::string& path, RegisterCheck& check, std::string& error)
{
    if (NamesServer(path)) {
        if (ReadRegisterVersion(path, error) < 0)
            return false;
        // The result is cleared only once the register is known readable, so a failure leaves the
        // caller's check untouched.
        check = {};
        check.onServer = true;
        return true;
    }
    Database file;
    if (!Open(path, file, error))
        return false;
    check = {};
    // Tables are taken in name order, and SQLite's internal sqlite% tables are left out.
    Query tables(file.db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                          "ORDER BY name");
    while (tables.Next())
        CheckDates(file.db, tables.Text(0), check.dates);
    Query integrity(file.db, "PRAGMA integrity_check");
    while (integrity.Next())
        if (const std::string line = integrity.Text(0); line != "ok")
            check.integrity.push_back(line);
    // A file damaged past what the check can walk stops it with an error of its own.
    if (integrity.Failed())
        check.integrity.push_back(sqlite3_errmsg(file.db));
    return true;
}
