#include "cado.h"

#include "connectiontext.h"
#include "failure.h"
#include "jetdate.h"
#include "jetdialect.h"
#include "openform.h"
#include "registerversion.h"
#include "serverlink.h"
#include "sqliteerror.h"
#include "storeddate.h"
#include "trace.h"
#include "valuetext.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <strings.h>
#include <vector>

namespace {

std::atomic<int> g_busyTimeoutMs = 5000;

// Every open connection, so that a new busy timeout reaches them all at once. Connections open
// and close on more than one thread (a sync runs on one of its own): the list has a lock.
std::mutex g_connectionsLock;
std::vector<sqlite3*>& OpenConnections()
{
    static std::vector<sqlite3*> connections;
    return connections;
}

void Remember(sqlite3* db)
{
    const std::lock_guard lock(g_connectionsLock);
    OpenConnections().push_back(db);
}

void Forget(sqlite3* db)
{
    const std::lock_guard lock(g_connectionsLock);
    std::erase(OpenConnections(), db);
}

const char* const kClosedMessage = "Operation is not allowed when the object is closed.";

// How a column's declared type says its values are to be read.
enum class Declared { None, Integer, Real, Text, YesNo, DateTime, Currency, Binary };

struct ColumnInfo {
    Declared declared = Declared::None;
    int definedSize = 0;
};

} // namespace

// How each column of a query is to be read.
struct QueryColumns {
    std::vector<Declared> declared;
};

namespace {

bool Contains(const char* haystack, const char* needle) { return strcasestr(haystack, needle) != nullptr; }

ColumnInfo DescribeColumn(sqlite3_stmt* statement, int column)
{
    const char* decl = sqlite3_column_decltype(statement, column);
    if (!decl)
        return {Declared::None, 0};
    if (Contains(decl, "YESNO"))
        return {Declared::YesNo, 2};
    if (Contains(decl, "DATETIME"))
        return {Declared::DateTime, 8};
    if (Contains(decl, "CURRENCY"))
        return {Declared::Currency, 8};
    if (Contains(decl, "INT"))
        return {Declared::Integer, 4};
    if (Contains(decl, "CHAR") || Contains(decl, "TEXT") || Contains(decl, "CLOB")) {
        const char* open = std::strchr(decl, '(');
        return {Declared::Text, open ? std::atoi(open + 1) : 536870910};
    }
    if (Contains(decl, "BLOB"))
        return {Declared::Binary, 0};
    return {Declared::Real, 8};
}

CellView IntegerValue(sqlite3_int64 v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        return CellView::Integer(CellValue::Kind::Int32, v);
    return CellView::Number(CellValue::Kind::Double, static_cast<double>(v));
}

// The text of a cell as the database holds it; valid until the statement steps on.
std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

std::optional<double> DayCountOf(const std::optional<CivilDateTime>& date)
{
    return date ? CivilToDayCount(*date) : std::nullopt;
}

// The day count of a date text: the register's own form read at once, others (when `anyForm`)
// as storeddate.h reads them.
std::optional<double> TextDayCount(std::string_view text, bool anyForm)
{
    if (text.size() == 19)
        if (const auto dayCount = OwnFormDayCount(text))
            return dayCount;
    return anyForm ? DayCountOf(ReadStoredDate(text)) : std::nullopt;
}

// Reads a cell; a text is not copied but lent as the database holds it (valid until the statement
// steps on).
[[gnu::always_inline]] inline CellView ReadCell(sqlite3_stmt* statement, int column, Declared declared)
{
    using Kind = CellValue::Kind;
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL)
        return CellView::Null();
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    switch (declared) {
    case Declared::YesNo:
        if (numeric)
            return CellView::Integer(Kind::Boolean, sqlite3_column_double(statement, column) != 0 ? -1 : 0);
        break;
    case Declared::DateTime: {
        // Dates other programs wrote are read too (see storeddate.h); a cell that is no date is
        // read as the text or number it is.
        const auto dayCount = numeric ? DayCountOf(ReadStoredDate(sqlite3_column_double(statement, column)))
                              : type == SQLITE_TEXT ? TextDayCount(ColumnText(statement, column), true)
                                                    : std::nullopt;
        if (dayCount)
            return CellView::Number(Kind::DateTime, *dayCount);
        break;
    }
    case Declared::Currency:
        if (numeric) {
            // An amount beyond the fixed-point range (written by another program) is shown as the
            // number it is rather than wrapped around.
            const double amount = sqlite3_column_double(statement, column);
            return std::fabs(amount) < kLargestCurrencyAmount
                       ? CellView::Integer(Kind::Currency, std::llround(amount * 10000.0))
                       : CellView::Number(Kind::Double, amount);
        }
        break;
    case Declared::None:
        // An expression column is typed by its value: a stored date-time text is a date-time.
        if (type == SQLITE_TEXT && sqlite3_column_bytes(statement, column) == 19) {
            if (const auto dayCount = TextDayCount(ColumnText(statement, column), false))
                return CellView::Number(Kind::DateTime, *dayCount);
        }
        break;
    default:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        return IntegerValue(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return CellView::Number(Kind::Double, sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return CellView::Text(ColumnText(statement, column));
    default:
        return CellView::Of(Kind::Other);
    }
}

int32_t StatusFor(int resultCode)
{
    switch (resultCode & 0xFF) {
    case SQLITE_CONSTRAINT:
        return DbStatus::kIntegrityViolation;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DbStatus::kPermissionDenied;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return DbStatus::kCannotConvert;
    case SQLITE_NOMEM:
        return DbStatus::kOutOfMemory;
    case SQLITE_TOOBIG:
        return DbStatus::kDataOverflow;
    case SQLITE_ERROR:
        return DbStatus::kErrorsInCommand;
    default: // busy, locked, cannot open, not a database, I/O, disk full, corrupt
        return DbStatus::kUnspecified;
    }
}

// A statement whose text is finished with; finalizes on every path.
class Statement {
public:
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle = nullptr;
};

// Whether what follows the first statement, up to the end of the text (NUL bytes included), is
// only blanks and semicolons.
bool OnlyBlanksAndSemicolons(const char* tail, const char* end)
{
    for (; tail && tail < end; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\f' && *tail != '\r')
            return false;
    return true;
}

// The connection text as the trace may show it: one that names a password (which the server
// connection refuses) is withheld.
std::string TraceableConnection(const std::string& connectionText)
{
    const auto pairs = ParseConnectionText(connectionText);
    const auto source = pairs.find("data source");
    if (source != pairs.end() && NamesServer(source->second) && HoldsPassword(source->second))
        return "(withheld: it names a password)";
    return connectionText;
}

} // namespace

CADO::CADO() { Trace("Starting up CADO Interface\n"); }

CADO::~CADO()
{
    EndDeferredCheckpoints();
    if (logAhead_)
        CopyLogIntoFile();
    Forget(db_);
    Close();
}

void CADO::SetBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
    const std::lock_guard lock(g_connectionsLock);
    for (sqlite3* db : OpenConnections())
        sqlite3_busy_timeout(db, milliseconds);
}

DbError CADO::ErrorFromDatabase(int resultCode) const
{
    const bool diskFull = IsDiskFull(db_, resultCode);
    DbError error{diskFull ? DbStatus::kDiskFull : StatusFor(resultCode), DatabaseErrorText(db_, resultCode)};
    // A damaged file, one that holds no register, or one on a full disk: say which file, so that
    // it can be found.
    const int primary = resultCode & 0xFF;
    if (db_ && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || diskFull))
        error.description += std::string(" (") + sqlite3_db_filename(db_, "main") + ")";
    return error;
}

void CADO::Fail(const char* pattern, const DbError& error, bool trace)
{
    const std::string message = FormatFailure(pattern, error);
    if (trace)
        Trace(" Error %s \n ", message.c_str());
    ReportFailure(message);
}

bool CADO::Open(const std::string& connectionText, DbError& error)
{
    const auto pairs = ParseConnectionText(connectionText);
    const auto source = pairs.find("data source");
    if (source == pairs.end() || source->second.empty()) {
        error = {DbStatus::kUnspecified, "The connection text names no Data Source."};
        return false;
    }
    const std::string& path = source->second;
    if (NamesServer(path))
        return OpenServer(path, error);
    const auto mode = pairs.find("mode");
    const bool readOnlyAsked = mode != pairs.end() && strcasecmp(mode->second.c_str(), "read") == 0;

    const OpenForm form = ChooseOpenForm(path, readOnlyAsked);
    bool opened = OpenFile(path, SqliteName(path, form), SqliteFlags(form), error);
    // A log beside a register on a read-only medium cannot be read without its index file:
    // the register is then read as its file holds it.
    if (!opened && form == OpenForm::ReadOnly)
        opened = OpenFile(path, SqliteName(path, OpenForm::Immutable), SqliteFlags(OpenForm::Immutable), error);
    if (!opened)
        return false;

    const bool writable = form == OpenForm::ReadWrite && sqlite3_db_readonly(db_, "main") == 0;
    const int rc = SetUpConnection(db_, writable);
    if (rc != SQLITE_OK) {
        error = ErrorFromDatabase(rc);
        Close();
        return false;
    }
    if (writable && !BringUpToDate(path, error)) {
        Close();
        return false;
    }
    if (writable)
        sqlite3_wal_hook(db_, &CADO::AfterCommit, this);
    return true;
}

bool CADO::BringUpToDate(const std::string& path, DbError& error)
{
    const int version = RegisterVersionOf(db_);
    if (version > kRegisterVersion) {
        error = {DbStatus::kUnspecified, NewerRegisterText(path, version)};
        return false;
    }
    RegisterUpgrade done;
    std::string problem;
    if (!UpgradeRegister(db_, path, done, problem)) {
        error = {DbStatus::kUnspecified, problem};
        return false;
    }
    if (done.to != done.from)
        ReportNotice(UpgradedText(path, done));
    return true;
}

bool CADO::OpenFile(const std::string& path, const std::string& name, int flags, DbError& error)
{
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = {StatusFor(rc), std::string(sqlite3_errmsg(db_)) + " (" + path + ")"};
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, g_busyTimeoutMs);
    sqlite3_extended_result_codes(db_, 0);

    // Reading the page count reads the file's header: a file that is no database fails here,
    // and an empty file (which SQLite would happily turn into a database) is refused.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(probe);
    const bool empty = rc == SQLITE_ROW && sqlite3_column_int64(probe, 0) == 0;
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW || empty) {
        error = rc != SQLITE_ROW
                    ? ErrorFromDatabase(rc)
                    : DbError{DbStatus::kUnspecified, "file is empty: it holds no register (" + path + ")"};
        Close();
        return false;
    }
    return true;
}

void CADO::Close()
{
    for (const auto& control : controls_)
        sqlite3_finalize(control.second);
    controls_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int CADO::SetConnection(const std::string& connectionText)
{
    connectionText_ = connectionText;
    if (state_ >= 1)
        return state_;
    Trace(" Connection %s \n ", TraceableConnection(connectionText).c_str());
    DbError error;
    if (!Open(connectionText, error)) {
        state_ = -1;
        Fail("SetConnection  %d : %s \n %s\n", error, false);
        return -1;
    }
    if (db_)
        Remember(db_);
    state_ = 1;
    return 1;
}

bool CADO::Prepare(const std::string& jet, sqlite3_stmt*& statement, DbError& error)
{
    Trace(" SQL %s \n ", jet.c_str());
    if (!db_) {
        error = {DbStatus::kObjectClosed, kClosedMessage};
        return false;
    }
    std::string sql, problem;
    if (!TranslateJetSql(jet, sql, problem)) {
        error = {DbStatus::kErrorsInCommand, problem};
        return false;
    }
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        error = ErrorFromDatabase(rc);
        return false;
    }
    if (!statement) {
        error = {DbStatus::kErrorsInCommand,
                 "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."};
        return false;
    }
    // One statement a call. SQLite's own reading says where the first statement ends (its tail),
    // so whatever our tokenizer made of the text, a second statement never runs, not even partly.
    if (!OnlyBlanksAndSemicolons(tail, sql.data() + sql.size())) {
        error = {DbStatus::kErrorsInCommand, "Characters found after end of SQL statement."};
        return false;
    }
    return true;
}

int CADO::GetADOData(const std::string& query, ColumnTable& columns, ResultTable& rows)
{
    if (server_)
        return ServerGetADOData(query, columns, rows);
    ResultTable fetched;
    const int rowCount = Query(query, columns, [&](sqlite3_stmt* statement, const QueryColumns& info) {
        if (!fetched.hasArray())
            fetched = ResultTable::WithColumns(static_cast<int>(info.declared.size()));
        // Each cell goes straight from the statement into the table, a text copied once.
        const Declared* declared = info.declared.data();
        fetched.appendRow([&](int c) { return ReadCell(statement, c, declared[c]); });
    });
    if (rowCount > 0) {
        fetched.shrinkToFit();
        rows = std::move(fetched);
    }
    return rowCount;
}

int CADO::VisitRows(const std::string& query, ColumnTable& columns,
                    const std::function<void(std::vector<CellRead>& cells)>& visit)
{
    if (server_)
        return ServerQuery(query, columns, visit);
    std::vector<CellRead> cells;
    return Query(query, columns, [&](sqlite3_stmt* statement, const QueryColumns& info) {
        cells.resize(info.declared.size());
        for (size_t c = 0; c < cells.size(); ++c) {
            const CellView cell = ReadCell(statement, static_cast<int>(c), info.declared[c]);
            cells[c].isText = cell.kind() == CellValue::Kind::Text;
            cells[c].text = cell.text();
            cells[c].value = cells[c].isText ? CellValue() : CellValue(cell);
        }
        visit(cells);
    });
}

int CADO::ReadKeys(const std::string& query, std::vector<int>& keys)
{
    keys.clear();
    ColumnTable columns;
    if (server_)
        return VisitRows(query, columns, [&keys](std::vector<CellRead>& cells) {
            keys.push_back(CellToInt(cells[0].isText ? CellView::Text(cells[0].text) : CellView(cells[0].value)));
        });
    // Straight off the statement: a key a row, with no row of cells in between.
    return Query(query, columns, [&keys](sqlite3_stmt* statement, const QueryColumns& info) {
        keys.push_back(CellToInt(ReadCell(statement, 0, info.declared[0])));
    });
}

int CADO::Query(const std::string& query, ColumnTable& columns,
                const std::function<void(sqlite3_stmt* statement, const QueryColumns& info)>& readRow)
{
    const char* const pattern = "GetADOData Error ...  %d : %s \n %s\n";
    Statement statement;
    DbError error;
    if (!Prepare(query, statement.handle, error)) {
        Fail(pattern, error, true);
        return -1;
    }
    const int count = sqlite3_column_count(statement.handle);
    QueryColumns info;
    std::vector<int> definedSizes;
    for (int c = 0; c < count; ++c) {
        const ColumnInfo column = DescribeColumn(statement.handle, c);
        info.declared.push_back(column.declared);
        definedSizes.push_back(column.definedSize);
    }

    // A statement, not a query, runs but has no recordset to read.
    int rowCount = 0;
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW && count > 0) {
        readRow(statement.handle, info);
        ++rowCount;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Fail(pattern, ErrorFromDatabase(rc), true);
        return -1;
    }
    if (count == 0) {
        Fail(pattern, {DbStatus::kObjectClosed, kClosedMessage}, true);
        return -1;
    }

    // Indexed [kind, column].
    ColumnTable names = CreateResultArray(4, count);
    for (int c = 0; c < count; ++c) {
        names.set(0, c, CellView::Text(sqlite3_column_name(statement.handle, c)));
        names.set(1, c, CellView::Text("1"));
        names.set(2, c, CellView::Text("0"));
        names.set(3, c, CellValue::Text(IntToText(definedSizes[static_cast<size_t>(c)])));
    }
    columns = std::move(names);
    return rowCount;
}

int CADO::ExecuteSQL(std::string statementText)
{
    if (server_)
        return ServerExecute(statementText);
    Statement statement;
    DbError error;
    if (!Prepare(statementText, statement.handle, error)) {
        Fail("GetColumnList  %d : %s \n %s\n", error, false);
        return -1;
    }
    const int rc = sqlite3_step(statement.handle);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Fail("GetColumnList  %d : %s \n %s\n", ErrorFromDatabase(rc), false);
        return -1;
    }
    SayWhenLogAhead();
    return 1;
}

int CADO::ExecuteSQLGetID(const std::string& statementText, ResultTable& result)
{
    if (server_)
        return ServerExecuteGetId(statementText, result);
    const char* const pattern = "GetColumnList  %d : %s \n %s\n";
    Statement statement;
    DbError error;
    if (!Prepare(statementText, statement.handle, error)) {
        Fail(pattern, error, false);
        return -1;
    }
    const int rc = sqlite3_step(statement.handle);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Fail(pattern, ErrorFromDatabase(rc), false);
        return -1;
    }
    SayWhenLogAhead();
    const int count = sqlite3_column_count(statement.handle);
    if (count == 0) {
        ResultTable identity(1, 1);
        identity.set(0, 0, IntegerValue(sqlite3_last_insert_rowid(db_)));
        result = std::move(identity);
        return 1;
    }
    if (rc != SQLITE_ROW) {
        Fail(pattern,
             {DbStatus::kNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted. "
                                          "Requested operation requires a current record."},
             false);
        return -1;
    }
    int idColumn = -1;
    for (int c = 0; c < count && idColumn < 0; ++c)
        if (strcasecmp(sqlite3_column_name(statement.handle, c), "ID") == 0)
            idColumn = c;
    if (idColumn < 0) {
        Fail(pattern,
             {DbStatus::kItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name or ordinal."},
             false);
        return -1;
    }
    const int n = static_cast<int>(sqlite3_column_int64(statement.handle, idColumn));
    if (n > 0) {
        ResultTable row = ResultTable::WithColumns(count);
        row.appendRow(
            [&](int c) { return ReadCell(statement.handle, c, DescribeColumn(statement.handle, c).declared); });
        result = std::move(row);
    }
    return n;
}

int CADO::RunControl(const char* statement)
{
    Trace(" SQL %s \n ", statement);
    if (!db_) {
        Fail("GetColumnList  %d : %s \n %s\n", {DbStatus::kObjectClosed, kClosedMessage}, false);
        return -1;
    }
    int rc = SQLITE_OK;
    if (sqlite3_stmt* prepared = ControlStatement(statement)) {
        rc = sqlite3_step(prepared);
        sqlite3_reset(prepared);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            rc = SQLITE_OK;
    } else {
        rc = sqlite3_exec(db_, statement, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        Fail("GetColumnList  %d : %s \n %s\n", ErrorFromDatabase(rc), false);
        return -1;
    }
    return 1;
}

sqlite3_stmt* CADO::ControlStatement(const char* text)
{
    for (const auto& [known, prepared] : controls_)
        if (known == text)
            return prepared;
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, &tail) != SQLITE_OK || !prepared ||
        (tail && *tail)) {
        sqlite3_finalize(prepared);
        return nullptr;
    }
    controls_.emplace_back(text, prepared);
    return prepared;
}

int CADO::RowsChanged() const
{
    if (server_)
        return server_->RowsChanged();
    return db_ ? sqlite3_changes(db_) : 0;
}

int CADO::BeginTransaction()
{
    if (server_)
        return ServerControl(&ServerLink::Begin, "BEGIN");
    return RunControl("BEGIN IMMEDIATE");
}

int CADO::BeginReadSnapshot()
{
    if (server_)
        return ServerControl(&ServerLink::BeginReadSnapshot, "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    // A transaction takes its snapshot at its first read: read at once.
    return RunControl("BEGIN; SELECT count(*) FROM sqlite_master");
}

int CADO::EndReadSnapshot()
{
    if (server_)
        return ServerControl(&ServerLink::Commit, "COMMIT");
    return RunControl("COMMIT");
}

// SQLite's own default size of log between checkpoints, in pages.
constexpr int kDeferredCheckpointPages = 1000;

int CADO::AfterCommit(void* self, sqlite3*, const char*, int frames)
{
    auto* connection = static_cast<CADO*>(self);
    if (!connection->checkpointsDeferred_ || frames >= kDeferredCheckpointPages)
        connection->CopyLogIntoFile();
    return SQLITE_OK;
}

void CADO::CopyLogIntoFile()
{
    // Passive: it never waits for a reader, and copies every page no reader may still need.
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    logAhead_ = rc != SQLITE_OK || copied < logFrames;
    if (!logAhead_)
        toldLogAhead_ = false;
}

void CADO::SayWhenLogAhead()
{
    if (!logAhead_ || toldLogAhead_ || checkpointsDeferred_)
        return;
    toldLogAhead_ = true;
    const std::string file = sqlite3_db_filename(db_, "main");
    ReportNotice("Saved, but another program is reading the register, so the change is for now only in " + file +
                 "-wal beside it: a plain copy of " + file +
                 " alone would miss it. It is copied into the file at a later save, or when the register is "
                 "closed, once no other program is reading it. tamberly-db backup copies every saved change.");
}

void CADO::DeferCheckpoints()
{
    if (!db_ || checkpointsDeferred_ || sqlite3_db_readonly(db_, "main") != 0)
        return;
    checkpointsDeferred_ = true;
}

void CADO::EndDeferredCheckpoints()
{
    if (!db_ || !checkpointsDeferred_)
        return;
    checkpointsDeferred_ = false;
    if (sqlite3_get_autocommit(db_) == 0)
        return; // inside a transaction nothing can be copied yet: its commit copies the log
    CopyLogIntoFile();
    SayWhenLogAhead();
}

int CADO::CommitTransaction()
{
    if (server_)
        return ServerControl(&ServerLink::Commit, "COMMIT");
    if (RunControl("COMMIT") != 1)
        return -1;
    SayWhenLogAhead();
    return 1;
}

void CADO::RollbackTransaction()
{
    if (server_ && server_->InTransaction()) {
        Trace(" SQL %s \n ", "ROLLBACK");
        server_->Rollback();
    }
    if (db_ && !sqlite3_get_autocommit(db_)) {
        Trace(" SQL %s \n ", "ROLLBACK");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
