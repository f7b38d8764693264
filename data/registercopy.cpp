#include "registercopy.h"

#include "cado.h"
#include "connectiontext.h"
#include "failure.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"
#include "valuetext.h"

#include <cinttypes>
#include <cstdio>
#include <regex>
#include <unistd.h>
#include <vector>

namespace {

// The register's tables, in the schema's order.
std::vector<std::string> RegisterTables()
{
    std::vector<std::string> tables;
    const std::string schema = RegisterSchemaSql();
    const std::regex table(R"(CREATE TABLE (\w+))");
    for (auto it = std::sregex_iterator(schema.begin(), schema.end(), table); it != std::sregex_iterator(); ++it)
        tables.push_back((*it)[1]);
    return tables;
}

// A cell as a literal of the statement language (the translator gives each home its form).
bool Literal(const CellRead& cell, std::string& literal)
{
    if (cell.isText) {
        literal = SQLText(std::string(cell.text));
        return true;
    }
    const CellValue& v = cell.value;
    char buffer[64];
    switch (v.kind()) {
    case CellValue::Kind::Null:
    case CellValue::Kind::Empty:
        literal = "Null";
        return true;
    case CellValue::Kind::Int16:
    case CellValue::Kind::Int32:
    case CellValue::Kind::Boolean:
        literal = std::to_string(v.integer());
        return true;
    case CellValue::Kind::Single:
    case CellValue::Kind::Double:
        std::snprintf(buffer, sizeof buffer, "%.17g", v.number());
        literal = buffer;
        return true;
    case CellValue::Kind::Currency: {
        const int64_t units = v.currencyUnits();
        const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
        std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%04" PRIu64, units < 0 ? "-" : "", magnitude / 10000,
                      magnitude % 10000);
        literal = buffer;
        return true;
    }
    case CellValue::Kind::DateTime:
        literal = SQLDateLiteral(v);
        return literal != "Null";
    default:
        return false;
    }
}

// The Insert that starts each row of `table` as `source` holds it ("" with `error` when the table
// cannot be read).
std::string InsertHead(CADO& source, const std::string& table, std::string& error)
{
    ColumnTable columns;
    ResultTable none;
    if (source.GetADOData("Select * From " + table + " Where 1 = 0", columns, none) < 0) {
        error = "table " + table + " could not be read";
        return "";
    }
    std::string head = "Insert Into " + table + " (";
    for (int c = 0; c + 1 < columns.rowCount(); ++c)
        head += (c ? ", [" : "[") + ValueToText(columns.at(0, c)) + "]";
    return head + ") Values (";
}

// Hands the Insert statement of every row of `table` on `source` to `run`. Returns false with
// `error` when a row could not be read or written.
bool CopyTable(CADO& source, const std::string& table, const std::function<bool(const std::string&)>& run,
               std::string& error)
{
    const std::string head = InsertHead(source, table, error);
    if (head.empty())
        return false;
    ColumnTable columns;
    bool stopped = false;
    std::string statement, literal;
    const int rows = source.VisitRows("Select * From " + table, columns, [&](std::vector<CellRead>& cells) {
        if (stopped)
            return;
        statement = head;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!Literal(cells[c], literal)) {
                error = "a value of table " + table + " cannot be copied (binary data)";
                stopped = true;
                return;
            }
            statement += (c ? ", " : "") + literal;
        }
        if (!run(statement + ")")) {
            error = "a row of table " + table + " could not be written";
            stopped = true;
        }
    });
    if (rows < 0 && error.empty())
        error = "table " + table + " could not be read";
    return !stopped && rows >= 0;
}

// Empties the new register (its schema's own rows) and writes every table of `source` into it.
bool CopyTables(CADO& source, const std::function<bool(const std::string&)>& run, std::string& error)
{
    for (const std::string& table : RegisterTables()) {
        if (!run("Delete From " + table)) {
            error = "table " + table + " could not be emptied";
            return false;
        }
        if (!CopyTable(source, table, run, error))
            return false;
    }
    // A server register's version is a Settings row; the new register keeps its own.
    return run("Delete From Settings Where Setting = '" + std::string(kServerVersionSetting) + "'");
}

// What is compared on both sides: each table's row count and, for a keyed table, its keys' sum,
// smallest and largest.
std::string Fingerprint(CADO& connection, std::string& error)
{
    std::string print;
    for (const std::string& table : RegisterTables()) {
        ColumnTable columns;
        ResultTable rows;
        const std::string key = InsertHead(connection, table, error);
        if (key.empty())
            return "";
        // The first column of a keyed table is its key (Settings and the cross-reference have none).
        const bool keyed = table != "Settings" && table != "Installed_Software_XRef" && table != "Accounts_Agreed";
        const size_t open = key.find('[');
        const std::string first = key.substr(open, key.find(']', open) - open + 1);
        const std::string query =
            keyed ? "Select Count(*), Sum(" + first + "), Min(" + first + "), Max(" + first + ") From " + table
                  : "Select Count(*) From " + table +
                        (table == "Settings" ? " Where Setting <> '" + std::string(kServerVersionSetting) + "'" : "");
        if (connection.GetADOData(query, columns, rows) != 1) {
            error = "table " + table + " could not be counted";
            return "";
        }
        print += table + ":";
        for (int c = 0; c < rows.columnCount(); ++c)
            print += " " + GetCellText(0, c, rows);
        print += "\n";
    }
    return print;
}

bool Open(CADO& connection, const std::string& name, std::string& error)
{
    if (connection.SetConnection(ConnectionTextFor(name)) == 1)
        return true;
    error = "cannot open the register " + name;
    return false;
}

} // namespace

bool CopyRegister(const std::string& from, const std::string& to, const CopyProgress& progress, std::string& error)
{
    CADO source;
    if (!Open(source, from, error))
        return false;
    bool written = false;
    if (NamesServer(to)) {
        written = BuildServerRegister(
            to,
            [&](ServerLink& link, std::string& e) {
                DbError failure;
                const bool copied = CopyTables(
                    source, [&](const std::string& statement) { return link.Execute(statement, failure); }, e);
                if (!copied && !failure.description.empty())
                    e += ": " + failure.description;
                return copied;
            },
            error);
    } else {
        written = BuildRegisterFile(
            to,
            [&](const std::string& work, std::string& e) {
                if (!WriteRegisterSchema(work, e))
                    return false;
                CADO target;
                if (!Open(target, work, e) || target.BeginTransaction() != 1)
                    return false;
                DeferredCheckpoints once(target);
                if (!CopyTables(
                        source, [&](const std::string& statement) { return target.ExecuteSQL(statement) == 1; }, e)) {
                    target.RollbackTransaction();
                    return false;
                }
                return target.CommitTransaction() == 1;
            },
            error);
    }
    if (!written)
        return false;
    progress("Copied " + from + " to " + to);
    CADO copy;
    if (!Open(copy, to, error))
        return false;
    const std::string expected = Fingerprint(source, error);
    const std::string found = expected.empty() ? "" : Fingerprint(copy, error);
    if (expected.empty() || found.empty())
        return false;
    if (found != expected) {
        error = "the copy differs from the register it was made from:\n" + expected + "the copy holds:\n" + found;
        return false;
    }
    progress("Checked the row count and keys of every table");
    return true;
}
