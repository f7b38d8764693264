#include "registercopy.h"

#include "cado.h"
#include "connectiontext.h"
#include "failure.h"
#include "jetdate.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"
#include "valuetext.h"

#include <cinttypes>
#include <cstdio>
#include <regex>
#include <unistd.h>
#include <vector>

std::vector<std::string> RegisterTables()
{
    std::vector<std::string> tables;
    const std::string schema = RegisterSchemaSql();
    const std::regex table(R"(CREATE TABLE (\w+))");
    for (auto it = std::sregex_iterator(schema.begin(), schema.end(), table); it != std::sregex_iterator(); ++it)
        tables.push_back((*it)[1]);
    return tables;
}

namespace {

// A number's text, the same for a statement and for the server's COPY. False for a kind that
// is no number.
bool NumberText(const CellValue& v, std::string& text)
{
    char buffer[64];
    switch (v.kind()) {
    case CellValue::Kind::Int16:
    case CellValue::Kind::Int32:
    case CellValue::Kind::Boolean:
        text = std::to_string(v.integer());
        return true;
    case CellValue::Kind::Single:
    case CellValue::Kind::Double:
        std::snprintf(buffer, sizeof buffer, "%.17g", v.number());
        text = buffer;
        return true;
    case CellValue::Kind::Currency: {
        const int64_t units = v.currencyUnits();
        const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
        std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%04" PRIu64, units < 0 ? "-" : "", magnitude / 10000,
                      magnitude % 10000);
        text = buffer;
        return true;
    }
    default:
        return false;
    }
}

// A cell as a literal of the statement language (the translator gives each home its form).
bool Literal(const CellRead& cell, std::string& literal)
{
    if (cell.isText) {
        literal = SQLText(std::string(cell.text));
        return true;
    }
    const CellValue& v = cell.value;
    switch (v.kind()) {
    case CellValue::Kind::Null:
    case CellValue::Kind::Empty:
        literal = "Null";
        return true;
    case CellValue::Kind::DateTime:
        literal = SQLDateLiteral(v);
        return literal != "Null";
    default:
        return NumberText(v, literal);
    }
}

// A cell as a field of the server's COPY, appended to `line`.
bool AppendCopyCell(const CellRead& cell, std::string& line, std::string& scratch)
{
    if (cell.isText) {
        AppendCopyField(cell.text, line);
        return true;
    }
    const CellValue& v = cell.value;
    switch (v.kind()) {
    case CellValue::Kind::Null:
    case CellValue::Kind::Empty:
        line += kCopyNull;
        return true;
    case CellValue::Kind::DateTime: {
        const auto t = DayCountToCivil(v.number());
        if (t)
            line += FormatIsoDateTime(*t);
        return t.has_value();
    }
    default:
        if (!NumberText(v, scratch))
            return false;
        line += scratch;
        return true;
    }
}

// The columns of `table` as `source` holds them; false with `error` when it cannot be read.
bool ColumnNames(CADO& source, const std::string& table, std::vector<std::string>& names, std::string& error)
{
    ColumnTable columns;
    ResultTable none;
    if (source.GetADOData("Select * From " + table + " Where 1 = 0", columns, none) < 0) {
        error = "table " + table + " could not be read";
        return false;
    }
    names.clear();
    for (int c = 0; c + 1 < columns.rowCount(); ++c)
        names.push_back(ValueToText(columns.at(0, c)));
    return true;
}

// Where the copied rows go. Each call returns false when the row or step could not be written.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual bool Run(const std::string& statement) = 0;
    virtual bool Start(const std::string& table, const std::vector<std::string>& columns) = 0;
    // False with `error` set when a value cannot be written at all (binary data).
    virtual bool Row(const std::vector<CellRead>& cells, std::string& error) = 0;
    virtual bool End() = 0;
};

// One Insert a row, through `run` (a register file's connection).
class StatementWriter : public RowWriter {
public:
    explicit StatementWriter(std::function<bool(const std::string&)> run) : run_(std::move(run)) {}
    bool Run(const std::string& statement) override { return run_(statement); }
    bool Start(const std::string& table, const std::vector<std::string>& columns) override
    {
        table_ = table;
        head_ = "Insert Into " + table + " (";
        for (size_t c = 0; c < columns.size(); ++c)
            head_ += (c ? ", [" : "[") + columns[c] + "]";
        head_ += ") Values (";
        return true;
    }
    bool Row(const std::vector<CellRead>& cells, std::string& error) override
    {
        statement_ = head_;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!Literal(cells[c], literal_)) {
                error = "a value of table " + table_ + " cannot be copied (binary data)";
                return false;
            }
            statement_ += (c ? ", " : "") + literal_;
        }
        return run_(statement_ + ")");
    }
    bool End() override { return true; }

private:
    std::function<bool(const std::string&)> run_;
    std::string table_, head_, statement_, literal_;
};

// The server's COPY, a table at a time, its lines sent in pieces of about a megabyte.
class CopyWriter : public RowWriter {
public:
    CopyWriter(ServerLink& link, DbError& failure) : link_(link), failure_(failure) {}
    bool Run(const std::string& statement) override { return link_.Execute(statement, failure_); }
    bool Start(const std::string& table, const std::vector<std::string>& columns) override
    {
        table_ = table;
        lines_.clear();
        return link_.StartCopy(table, columns, failure_);
    }
    bool Row(const std::vector<CellRead>& cells, std::string& error) override
    {
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c)
                lines_ += '\t';
            if (!AppendCopyCell(cells[c], lines_, scratch_)) {
                error = "a value of table " + table_ + " cannot be copied (binary data)";
                link_.EndCopy(failure_);
                return false;
            }
        }
        lines_ += '\n';
        return lines_.size() < kPiece || Flush();
    }
    bool End() override { return Flush() && link_.EndCopy(failure_); }

private:
    static constexpr size_t kPiece = 1 << 20;
    bool Flush()
    {
        const bool sent = lines_.empty() || link_.CopyLines(lines_, failure_);
        lines_.clear();
        if (!sent) {
            DbError ended; // the failure to send is the one to tell
            link_.EndCopy(ended);
        }
        return sent;
    }
    ServerLink& link_;
    DbError& failure_;
    std::string table_, lines_, scratch_;
};

// Hands every row of `table` on `source` to `writer`. Returns the number of rows, or -1 with
// `error` when a row could not be read or written.
int CopyTable(CADO& source, const std::string& table, RowWriter& writer, std::string& error)
{
    std::vector<std::string> names;
    if (!ColumnNames(source, table, names, error))
        return -1;
    if (!writer.Start(table, names)) {
        error = "table " + table + " could not be written";
        return -1;
    }
    ColumnTable columns;
    bool stopped = false;
    const int rows = source.VisitRows("Select * From " + table, columns, [&](std::vector<CellRead>& cells) {
        if (stopped || writer.Row(cells, error))
            return;
        if (error.empty())
            error = "a row of table " + table + " could not be written";
        stopped = true;
    });
    if (rows < 0 && error.empty())
        error = "table " + table + " could not be read";
    if (stopped || rows < 0)
        return -1;
    if (!writer.End()) {
        error = "the rows of table " + table + " could not be written";
        return -1;
    }
    return rows;
}

// Empties the new register (its schema's own rows) and writes every table of `source` into it,
// saying so after each table.
bool CopyTables(CADO& source, RowWriter& writer, const CopyProgress& progress, std::string& error)
{
    for (const std::string& table : RegisterTables()) {
        if (!writer.Run("Delete From " + table)) {
            error = "table " + table + " could not be emptied";
            return false;
        }
        const int rows = CopyTable(source, table, writer, error);
        if (rows < 0)
            return false;
        progress("Copied table " + table + ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows"));
    }
    // A server register's version is a Settings row; the new register keeps its own.
    return writer.Run("Delete From Settings Where Setting = '" + std::string(kServerVersionSetting) + "'");
}

// What is compared on both sides: each table's row count and, for a keyed table, its keys' sum,
// smallest and largest.
std::string Fingerprint(CADO& connection, std::string& error)
{
    std::string print;
    for (const std::string& table : RegisterTables()) {
        ColumnTable columns;
        ResultTable rows;
        std::vector<std::string> names;
        if (!ColumnNames(connection, table, names, error) || names.empty())
            return "";
        // The first column of a keyed table is its key (Settings and the cross-reference have none).
        const bool keyed = table != "Settings" && table != "Installed_Software_XRef" && table != "Accounts_Agreed";
        const std::string first = "[" + names.front() + "]";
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

// Writes the new register `to` from `source`.
bool WriteCopy(CADO& source, const std::string& to, const CopyProgress& progress, std::string& error)
{
    if (NamesServer(to))
        return BuildServerRegister(
            to,
            [&](ServerLink& link, std::string& e) {
                DbError failure;
                CopyWriter writer(link, failure);
                const bool copied = CopyTables(source, writer, progress, e);
                if (!copied && !failure.description.empty())
                    e += ": " + failure.description;
                return copied;
            },
            error);
    return BuildRegisterFile(
        to,
        [&](const std::string& work, std::string& e) {
            if (!WriteRegisterSchema(work, e))
                return false;
            CADO target;
            if (!Open(target, work, e) || target.BeginTransaction() != 1)
                return false;
            DeferredCheckpoints once(target);
            StatementWriter writer([&](const std::string& statement) { return target.ExecuteSQL(statement) == 1; });
            if (!CopyTables(source, writer, progress, e)) {
                target.RollbackTransaction();
                return false;
            }
            return target.CommitTransaction() == 1;
        },
        error);
}

// Compares the copy `to` with `source`, table by table.
bool CheckCopy(CADO& source, const std::string& to, std::string& error)
{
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
    return true;
}

} // namespace

bool CopyRegister(const std::string& from, const std::string& to, const CopyProgress& progress, std::string& error)
{
    CADO source;
    if (!Open(source, from, error))
        return false;
    // Every read of the source, the comparison's too, sees it as it stood when the copy began,
    // whatever other users save meanwhile.
    if (source.BeginReadSnapshot() != 1) {
        error = "cannot read the register " + from + " as one whole";
        return false;
    }
    const bool written = WriteCopy(source, to, progress, error);
    if (written)
        progress("Copied " + from + " to " + to);
    const bool checked = written && CheckCopy(source, to, error);
    source.EndReadSnapshot();
    if (checked)
        progress("Checked the row count and keys of every table");
    return checked;
}
