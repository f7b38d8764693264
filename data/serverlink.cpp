/*
 * Carries Jet statements to a PostgreSQL register over one libpq connection. Each command is
 * translated (Translate), run as a single statement (Run), and its result read cell by cell into
 * the register's own value kinds, chosen by each column's server type and modifier (KindOf,
 * ReadCell). Server failures are mapped from their SQLSTATE to DbStatus codes. A failure showing
 * that the connection ended sets lost_, and the next command's Reconnect resets the connection and
 * repeats the session setup first. Transactions and COPY writes share the same connection, so a
 * COPY begun by StartCopy has to be finished by EndCopy before any other command runs.
 */
#include "serverlink.h"

#include "amounttext.h"
#include "jetdate.h"
#include "jetdialect.h"
#include "registerfile.h"
#include "valuetext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <libpq-fe.h>
#include <strings.h>

namespace {

// How a result column's server type says its values are to be read.
enum class ServerKind { Integer, Truth, YesNo, Real, Currency, DateTime, Text, Other };

// Type numbers of the server's built-in types (pg_type.oid; fixed for every server).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kDate = 1082,
              kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;
// The modifier of numeric(19,4), the register's currency.
constexpr int kCurrencyModifier = ((19 << 16) | 4) + 4;

// Only the modifier tells numeric columns apart. numeric(19,4) carries ((19 << 16) | 4) + 4 =
// 1245192, equal to kCurrencyModifier, and so reads as Currency; numeric(10,2) reads as Real.
// Types without a fixed number here, such as varchar, text or citext, fall to Text.
ServerKind KindOf(Oid type, int modifier)
{
    switch (type) {
    case kBool:
        return ServerKind::Truth; // a condition as a column: 1 or 0, as in a register file
    case kInt2:
        // Yes/no columns are kept as smallint (-1 and 0), so this type is read back as a Boolean.
        return ServerKind::YesNo;
    case kInt4:
    case kInt8:
        return ServerKind::Integer;
    case kFloat4:
    case kFloat8:
        return ServerKind::Real;
    case kNumeric:
        return modifier == kCurrencyModifier ? ServerKind::Currency : ServerKind::Real;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return ServerKind::DateTime;
    case kBytea:
        return ServerKind::Other;
    default:
        return ServerKind::Text;
    }
}

// Keeps Int32 where the value fits and widens it otherwise: an int8 of 3000000000 becomes Double
// 3e9 rather than wrapping.
CellValue WholeNumber(long long v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        return CellValue::Int32(static_cast<int32_t>(v));
    return CellValue::Double(static_cast<double>(v));
}

// Reads a cell's text (the server's text form) into `cell`; a text is lent, not copied.
void ReadCell(const char* text, int length, ServerKind kind, CellRead& cell)
{
    cell.isText = false;
    const std::string_view view(text, static_cast<size_t>(length));
    switch (kind) {
    case ServerKind::Truth:
        // The server's text form of a bool is "t" or "f", so any text not starting with 't' reads
        // as 0.
        cell.value = CellValue::Int32(text[0] == 't' ? 1 : 0);
        return;
    case ServerKind::YesNo:
        // Any nonzero text counts as yes, so both -1 and 1 give true.
        cell.value = CellValue::Boolean(std::atoll(text) != 0);
        return;
    case ServerKind::Integer:
        cell.value = WholeNumber(std::atoll(text));
        return;
    case ServerKind::Real:
        cell.value = CellValue::Double(std::strtod(text, nullptr));
        return;
    case ServerKind::Currency:
        // When the amount text cannot be read as tenths of thousandths, the cell still gets a
        // value, as a Double.
        if (const AmountReading amount = ReadAmount(view, AmountLocale{}); amount.read) {
            cell.value = CellValue::Currency(amount.tenThousandths);
            return;
        }
        cell.value = CellValue::Double(std::strtod(text, nullptr));
        return;
    case ServerKind::DateTime: {
        // "2004-03-07 14:30:00" (a date alone gets its midnight; fractions of a second go).
        std::string own(view.substr(0, 19));
        if (own.size() == 10)
            own += " 00:00:00";
        if (const auto dayCount = OwnFormDayCount(own)) {
            cell.value = CellValue::DateTime(*dayCount);
            return;
        }
        // A date-time that OwnFormDayCount cannot read falls through and is handed over as its
        // text.
        break;
    }
    case ServerKind::Other:
        cell.value = CellValue::Other();
        return;
    case ServerKind::Text:
        break;
    }
    cell.isText = true;
    // The view points into the PGresult's memory, so it stays usable only while the caller's
    // Outcome holds that result.
    cell.text = view;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Bytes with the high bit set count as name characters, so a UTF-8 name is matched as one word and
// never split.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// The spelling of a name the server folded to lower case: as the statement writes it (a word or
// a [bracketed] name), else as the schema does, else as the server gives it.
std::string Spelling(const std::string& folded, const std::string& jet)
{
    // The statement is searched before the schema, so the statement's own spelling wins. With the
    // server's "amount" and a statement holding "[Amount]", the result is "Amount". The first
    // case-insensitive match in either text is returned.
    for (const std::string_view text : {std::string_view(jet), std::string_view(RegisterSchemaSql())}) {
        for (size_t i = 0; i < text.size();) {
            size_t from = i, n = 0;
            if (text[i] == '[') {
                const size_t close = text.find(']', i);
                from = i + 1;
                // An unclosed bracket takes the rest of the text as the name.
                n = close == std::string_view::npos ? text.size() - from : close - from;
            } else {
                while (i + n < text.size() && IsNameChar(text[i + n]))
                    ++n;
            }
            if (SameNoCase(text.substr(from, n), folded))
                return std::string(text.substr(from, n));
            // Taking the larger of the two positions moves on at least one character past
            // punctuation, where n is 0, so the scan always ends.
            i = std::max(from + n, i + 1);
        }
    }
    return folded;
}

// The server's own words are appended after this text, which is why it ends with a colon.
const char kLostConnection[] =
    "The connection to the register's server was lost (the server may have been restarted, or the network "
    "is down); nothing of this command was saved. It is opened again at the next command. The server said: ";

} // namespace

// Owns one PGresult and clears it on destruction, so every early return in Query, ExecuteGetId,
// PlainScalar and Commit releases the result.
struct ServerLink::Outcome {
    ~Outcome() { PQclear(result); }
    PGresult* result = nullptr;
};

bool NamesServer(const std::string& source)
{
    // The prefix lengths 13 and 11 are the lengths of the two URI schemes, compared without regard
    // to case.
    if (strncasecmp(source.c_str(), "postgresql://", 13) == 0 || strncasecmp(source.c_str(), "postgres://", 11) == 0)
        return true;
    // A libpq connection string: keyword=value pairs, such as "service=club" or "host=... dbname=...".
    const size_t eq = source.find('=');
    // "=x" and texts with no '=' are not connection strings.
    if (eq == std::string::npos || eq == 0)
        return false;
    // Only letters and '_' may come before the first '='. "host=nas dbname=t" passes, while a file
    // path such as "/data/a=b.adb" fails at '/'.
    for (size_t i = 0; i < eq; ++i)
        if (!std::isalpha(static_cast<unsigned char>(source[i])) && source[i] != '_')
            return false;
    return true;
}

bool HoldsPassword(const std::string& target)
{
    char* problem = nullptr;
    // When the text cannot be parsed, options is null, the loop does not run and the answer is
    // false. The parser's message is freed unread.
    PQconninfoOption* options = PQconninfoParse(target.c_str(), &problem);
    PQfreemem(problem);
    bool holds = false;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val)
            holds = true;
    PQconninfoFree(options);
    return holds;
}

bool ReadServerFile(const std::string& path, std::string& target, std::string& error)
{
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        error = "cannot read " + path;
        return false;
    }
    // A line ending in CR LF would otherwise keep its CR as part of the target.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string_view trimmed = TrimmedOfBlanks(line);
    target.assign(trimmed.begin(), trimmed.end());
    if (!NamesServer(target)) {
        error = path + " names no PostgreSQL server: its one line is a libpq URI (postgresql://...) or a "
                       "connection string (service=NAME)";
        return false;
    }
    if (HoldsPassword(target)) {
        error = path + " names a password. A password is never part of the connection: put it in ~/.pgpass (or "
                       "the service file) instead.";
        return false;
    }
    return true;
}

namespace {

// Each connection reads and writes as the file register does: UTF-8, ISO dates, texts with
// backslashes as they stand.
const char kSessionSetup[] =
    "SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, MDY'; SET standard_conforming_strings = on; "
    "SET client_min_messages = warning";

std::string ServerWords(pg_conn* connection)
{
    std::string words = PQerrorMessage(connection);
    // libpq's messages end in a line break, which would break the sentence the words are placed
    // in.
    while (!words.empty() && (words.back() == '\n' || words.back() == ' '))
        words.pop_back();
    return words;
}

} // namespace

pg_conn* ConnectToServer(const std::string& target, DbError& error)
{
    // Checked before PQconnectdb, so a text with a password is never handed to libpq.
    if (HoldsPassword(target)) {
        error = {DbStatus::kUnspecified, "The connection names a password. A password is never part of the "
                                         "connection: put it in ~/.pgpass (or the service file) instead."};
        return nullptr;
    }
    pg_conn* connection = PQconnectdb(target.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        error = {DbStatus::kUnspecified, "cannot open the register's server: " + ServerWords(connection)};
        // PQconnectdb returns a connection object even when it fails, and that object has to be
        // finished.
        PQfinish(connection);
        return nullptr;
    }
    // PQexec sends the four SETs as one simple query, which may hold several statements.
    PGresult* setup = PQexec(connection, kSessionSetup);
    const bool ready = PQresultStatus(setup) == PGRES_COMMAND_OK;
    PQclear(setup);
    if (!ready) {
        error = {DbStatus::kUnspecified, ServerWords(connection)};
        PQfinish(connection);
        return nullptr;
    }
    return connection;
}

std::unique_ptr<ServerLink> ServerLink::Open(const std::string& target, DbError& error)
{
    pg_conn* connection = ConnectToServer(target, error);
    return connection ? std::unique_ptr<ServerLink>(new ServerLink(connection)) : nullptr;
}

int ServerLink::Session() const { return PQbackendPID(connection_); }

ServerLink::~ServerLink() { PQfinish(connection_); }

// Does nothing while the connection is healthy and not flagged. Clearing lost_ first is harmless:
// a reset that fails leaves the status not OK, so the next command tries again.
bool ServerLink::Reconnect(DbError& error)
{
    if (PQstatus(connection_) == CONNECTION_OK && !lost_)
        return true;
    lost_ = false;
    PQreset(connection_);
    // A reset opens a new session, which has none of the earlier SETs, so the setup is run again.
    // Session() then gives the new process number.
    PGresult* setup = PQstatus(connection_) == CONNECTION_OK ? PQexec(connection_, kSessionSetup) : nullptr;
    const bool ready = setup && PQresultStatus(setup) == PGRES_COMMAND_OK;
    PQclear(setup);
    if (!ready)
        error = {DbStatus::kUnspecified, kLostConnection + ServerWords(connection_)};
    return ready;
}

bool ServerLink::Translate(const std::string& jet, std::string& sql, DbError& error) const
{
    std::string problem;
    if (!TranslateJetSql(jet, sql, problem, JetTarget::Server)) {
        error = {DbStatus::kErrorsInCommand, problem};
        return false;
    }
    return true;
}

namespace {

// Maps by SQLSTATE class. "23505" gives kIntegrityViolation, "42P01" gives kErrorsInCommand,
// "42501" gives kPermissionDenied, "22003" gives kDataOverflow and other "22" codes give
// kCannotConvert. No result or no SQLSTATE gives kUnspecified.
int32_t StatusFor(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return DbStatus::kUnspecified;
    const std::string_view code(state);
    if (code.substr(0, 2) == "23")
        return DbStatus::kIntegrityViolation;
    if (code.substr(0, 2) == "42")
        return code == "42501" ? DbStatus::kPermissionDenied : DbStatus::kErrorsInCommand;
    if (code.substr(0, 2) == "22")
        return code == "22003" ? DbStatus::kDataOverflow : DbStatus::kCannotConvert;
    if (code == "53100")
        return DbStatus::kDiskFull;
    if (code == "53200")
        return DbStatus::kOutOfMemory;
    return DbStatus::kUnspecified;
}

} // namespace

// Whether a failed command failed because the connection ended: libpq may read the server's
// "terminating connection" (a restart, an administrator) before it sees the connection close.
bool ServerLink::ConnectionEnded(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view code = state ? state : "";
    // Class 08 is a connection exception and 57P is an operator intervention, such as a shutdown.
    // Setting lost_ here makes the next Reconnect reset the connection even if the status still
    // reads OK.
    lost_ = PQstatus(connection_) != CONNECTION_OK || code.substr(0, 2) == "08" || code.substr(0, 3) == "57P";
    return lost_;
}

DbError ServerLink::FailureOf(const PGresult* result)
{
    if (ConnectionEnded(result))
        return {DbStatus::kUnspecified, kLostConnection + ServerWords(connection_)};
    return {StatusFor(result), ServerWords(connection_)};
}

// PQexecParams with no parameters uses the extended protocol, which runs only one statement.
bool ServerLink::Run(const std::string& sql, Outcome& outcome, DbError& error)
{
    if (!Reconnect(error))
        return false;
    // One statement a call: the server refuses a second one in a parameterised command.
    outcome.result = PQexecParams(connection_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const auto status = PQresultStatus(outcome.result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char* changed = PQcmdTuples(outcome.result);
        // PQcmdTuples is empty for commands that report no count, such as CREATE, and that counts
        // as 0. A failed command leaves the previous count as it was.
        rowsChanged_ = changed && *changed ? std::atoi(changed) : 0;
        return true;
    }
    error = FailureOf(outcome.result);
    return false;
}

int ServerLink::Query(const std::string& jet, ColumnTable& columns,
                      const std::function<void(std::vector<CellRead>& cells)>& visit, DbError& error)
{
    std::string sql;
    Outcome outcome;
    // Translation comes first, so a statement the translator refuses never reaches the server.
    if (!Translate(jet, sql, error) || !Run(sql, outcome, error))
        return -1;
    const int count = PQnfields(outcome.result);
    // A statement that returns no columns, such as an Update sent as a query, is refused here
    // rather than yielding a table with no columns.
    if (count == 0) {
        error = {DbStatus::kObjectClosed, "Operation is not allowed when the object is closed."};
        return -1;
    }
    std::vector<ServerKind> kinds;
    for (int c = 0; c < count; ++c)
        kinds.push_back(KindOf(PQftype(outcome.result, c), PQfmod(outcome.result, c)));
    const int rows = PQntuples(outcome.result);
    // One cells vector is reused for every row. visit sees it overwritten row by row, and its
    // texts are valid only during the call.
    std::vector<CellRead> cells(static_cast<size_t>(count));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < count; ++c) {
            auto& cell = cells[static_cast<size_t>(c)];
            if (PQgetisnull(outcome.result, r, c)) {
                cell.isText = false;
                cell.value = CellValue::Null();
            } else {
                ReadCell(PQgetvalue(outcome.result, r, c), PQgetlength(outcome.result, r, c),
                         kinds[static_cast<size_t>(c)], cell);
            }
        }
        visit(cells);
    }
    // Row 0 holds each column's name, rows 1 and 2 hold fixed texts, and row 3 holds a size taken
    // from the modifier.
    ColumnTable names = CreateResultArray(4, count);
    for (int c = 0; c < count; ++c) {
        const int modifier = PQfmod(outcome.result, c);
        names.set(0, c, CellValue::Text(Spelling(PQfname(outcome.result, c), jet)));
        names.set(1, c, CellValue::Text("1"));
        names.set(2, c, CellValue::Text("0"));
        // For varchar(50) the server's modifier is 54, giving "50". Columns with no usable
        // modifier, such as text or int4 at -1, get the fixed number instead.
        names.set(3, c, CellValue::Text(IntToText(modifier > 4 ? modifier - 4 : 536870910)));
    }
    columns = std::move(names);
    return rows;
}

bool ServerLink::Execute(const std::string& jet, DbError& error)
{
    std::string sql;
    Outcome outcome;
    return Translate(jet, sql, error) && Run(sql, outcome, error);
}

namespace {

// "insert" counts only as a whole word at the start, after blanks. "  INSERT INTO ..." matches,
// while "inserts" does not.
bool IsInsert(const std::string& sql)
{
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    return strncasecmp(sql.c_str() + i, "insert", 6) == 0 &&
           (i + 6 == sql.size() || !std::isalnum(static_cast<unsigned char>(sql[i + 6])));
}

} // namespace

// An Insert, or any statement without columns, yields a 1 by 1 table holding the new key (or 0)
// and returns 1. A query returns its first row's "ID" value, filling `result` with that row only
// when the value is above 0.
int ServerLink::ExecuteGetId(const std::string& jet, ResultTable& result, DbError& error)
{
    std::string sql;
    if (!Translate(jet, sql, error))
        return -1;
    const bool insert = IsInsert(sql);
    if (insert) {
        // The new row's key comes back with it: every keyed table has its key first.
        while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
            sql.pop_back();
        sql += " RETURNING *";
    }
    Outcome outcome;
    if (!Run(sql, outcome, error))
        return -1;
    const int count = PQnfields(outcome.result);
    if (insert || count == 0) {
        ResultTable identity(1, 1);
        const bool keyed =
            count > 0 && PQntuples(outcome.result) > 0 && KindOf(PQftype(outcome.result, 0), -1) == ServerKind::Integer;
        identity.set(0, 0, WholeNumber(keyed ? std::atoll(PQgetvalue(outcome.result, 0, 0)) : 0));
        result = std::move(identity);
        return 1;
    }
    if (PQntuples(outcome.result) == 0) {
        error = {DbStatus::kNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."};
        return -1;
    }
    int idColumn = -1;
    // Takes the first column named ID without regard to case.
    for (int c = 0; c < count && idColumn < 0; ++c)
        if (strcasecmp(PQfname(outcome.result, c), "ID") == 0)
            idColumn = c;
    if (idColumn < 0) {
        error = {DbStatus::kItemNotFound,
                 "Item cannot be found in the collection corresponding to the requested name or ordinal."};
        return -1;
    }
    // A zero or negative ID is returned as it is, and `result` is left untouched.
    const int n = std::atoi(PQgetvalue(outcome.result, 0, idColumn));
    if (n > 0) {
        ResultTable row = ResultTable::WithColumns(count);
        CellRead cell;
        // Each cell of the first row is read as Query reads it, with server Nulls kept as Null.
        row.appendRow([&](int c) {
            if (PQgetisnull(outcome.result, 0, c))
                return CellValue::Null();
            ReadCell(PQgetvalue(outcome.result, 0, c), PQgetlength(outcome.result, 0, c),
                     KindOf(PQftype(outcome.result, c), PQfmod(outcome.result, c)), cell);
            return cell.isText ? CellValue::Text(cell.text) : cell.value;
        });
        result = std::move(row);
    }
    return n;
}

bool ServerLink::RunPlain(const std::string& sql, DbError& error)
{
    if (!Reconnect(error))
        return false;
    // The schema script holds many statements: run as one simple query.
    PGresult* result = PQexec(connection_, sql.c_str());
    const auto status = PQresultStatus(result);
    const bool ran = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ran)
        error = FailureOf(result);
    PQclear(result);
    return ran;
}

bool ServerLink::PlainScalar(const std::string& sql, std::string& value, DbError& error)
{
    Outcome outcome;
    if (!Run(sql, outcome, error))
        return false;
    // libpq gives "" for a Null cell, so Null and no row both come back as "".
    value = PQntuples(outcome.result) > 0 && PQnfields(outcome.result) > 0 ? PQgetvalue(outcome.result, 0, 0) : "";
    return true;
}

// One key for the register's write lock, so that a transaction reads what stays true until it
// commits, as in a file register ("TAMB").
bool ServerLink::Begin(DbError& error) { return RunPlain("BEGIN; SELECT pg_advisory_xact_lock(1413565762)", error); }

bool ServerLink::BeginReadSnapshot(DbError& error)
{
    // A repeatable read takes its snapshot at the transaction's first query, not at BEGIN.
    return RunPlain("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY; SELECT 1", error);
}

bool ServerLink::Commit(DbError& error)
{
    if (!Reconnect(error))
        return false;
    // A transaction the server already failed "commits" as a rollback: that is no save.
    Outcome outcome;
    // A transaction that failed earlier still answers COMMAND_OK, but its tag reads "ROLLBACK".
    // That is why the tag has to be "COMMIT" for the call to succeed.
    outcome.result = PQexec(connection_, "COMMIT");
    if (PQresultStatus(outcome.result) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(outcome.result), "COMMIT") == 0)
        return true;
    error = ConnectionEnded(outcome.result)
                ? DbError{DbStatus::kUnspecified, kLostConnection + ServerWords(connection_)}
                : DbError{DbStatus::kUnspecified,
                          "The transaction was rolled back, nothing of it was saved: " + ServerWords(connection_)};
    return false;
}

void ServerLink::Rollback()
{
    // The rollback is sent only in an open or failed transaction, and its result and any error are
    // discarded.
    if (InTransaction())
        PQclear(PQexec(connection_, "ROLLBACK"));
}

bool ServerLink::InTransaction() const
{
    const auto status = PQtransactionStatus(connection_);
    // A failed transaction (INERROR) counts as open, since it still needs a ROLLBACK. ACTIVE, IDLE
    // and UNKNOWN do not count.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

namespace {

// A name as the server's schema holds it: folded to lower case (the schema is made of unquoted
// names), then quoted, so that a name read from a register file is never more than a name.
std::string FoldedIdentifier(pg_conn* connection, const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char* quoted = PQescapeIdentifier(connection, folded.data(), folded.size());
    std::string identifier = quoted ? quoted : "";
    PQfreemem(quoted);
    return identifier;
}

} // namespace

bool ServerLink::StartCopy(const std::string& table, const std::vector<std::string>& columns, DbError& error)
{
    if (!Reconnect(error))
        return false;
    std::string sql = "COPY " + FoldedIdentifier(connection_, table) + " (";
    for (size_t c = 0; c < columns.size(); ++c)
        sql += (c ? ", " : "") + FoldedIdentifier(connection_, columns[c]);
    sql += ") FROM STDIN";
    // COPY leaves the connection in PGRES_COPY_IN, which Run would take as a failure, so it is
    // sent with PQexec here.
    PGresult* result = PQexec(connection_, sql.c_str());
    const bool started = PQresultStatus(result) == PGRES_COPY_IN;
    if (!started)
        error = {StatusFor(result), ServerWords(connection_)};
    PQclear(result);
    return started;
}

bool ServerLink::CopyLines(const std::string& lines, DbError& error)
{
    // PQputCopyData gives 1 when the data is queued and -1 on failure. The lines themselves must
    // already end in line breaks.
    if (PQputCopyData(connection_, lines.data(), static_cast<int>(lines.size())) == 1)
        return true;
    error = {DbStatus::kUnspecified, ServerWords(connection_)};
    return false;
}

bool ServerLink::EndCopy(DbError& error)
{
    bool copied = PQputCopyEnd(connection_, nullptr) == 1;
    // Every pending result is drained, so the connection leaves the copy state even when a failure
    // came earlier. Only the first failure's reason is kept.
    while (PGresult* result = PQgetResult(connection_)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            if (copied)
                error = {StatusFor(result), ServerWords(connection_)};
            copied = false;
        }
        PQclear(result);
    }
    // When PQputCopyEnd failed and no result gave a reason, libpq's current message is used.
    if (!copied && error.description.empty())
        error = {DbStatus::kUnspecified, ServerWords(connection_)};
    return copied;
}

// In COPY's text form a tab ends a field and a line break ends a row. "a<tab>b" is therefore
// written as a, backslash, t, b, and a single backslash becomes two.
void AppendCopyField(std::string_view text, std::string& line)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}
