#pragma once
// A register on a PostgreSQL server: one libpq connection and the operations CADO offers on it.
// CADO uses it when the Data Source of its connection text names a server (see NamesServer); the
// same Jet statements are translated for the server (jetdialect.h, JetTarget::Server).
//
// The server is named in libpq's own forms, a URI ("postgresql://clubuser@nas.local/tamberly")
// or a connection string ("service=club", read from pg_service.conf). A password comes from
// libpq's own ~/.pgpass or the service file, never from the connection text: a text that holds
// one is refused, and never traced.
//
// Values are read as the file register gives them: yes/no (smallint) as Boolean, timestamp as a
// date-time, numeric(19,4) as Currency, integers as Int32, texts as texts. Result columns carry
// the names as the statement (or the schema) spells them, not as the server folds them.
// A connection the server lost (restarted, network gone) fails the command with words that say
// so, and is opened again at the next command.

#include "cado.h"
#include "failure.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

// Whether a Data Source names a PostgreSQL server rather than a register file: a libpq URI
// ("postgresql://", "postgres://") or a libpq connection string ("service=club").
bool NamesServer(const std::string& source);

// A folder may hold this one-line file in place of VELMOR.adb: the server whose register the
// folder opens, as a libpq URI or connection string.
inline constexpr const char* kServerFileName = "VELMOR.server";

// Reads the connection file `path`: its first line, blanks around it removed. False with `error`
// when it names no server, or names a password.
bool ReadServerFile(const std::string& path, std::string& target, std::string& error);

// Whether the libpq connection text `target` carries a password.
bool HoldsPassword(const std::string& target);

// Opens a libpq connection to `target` set up as every connection of the register is (UTF-8, ISO
// dates); nullptr with `error` when it cannot, or when `target` names a password.
pg_conn* ConnectToServer(const std::string& target, DbError& error);

// A text as a field of a COPY line (its backslashes, tabs and line breaks escaped), appended to
// `line`; a Null field is kCopyNull.
void AppendCopyField(std::string_view text, std::string& line);
inline constexpr const char* kCopyNull = "\\N";

class ServerLink {
public:
    // Opens the connection; nullptr with `error` when it cannot.
    static std::unique_ptr<ServerLink> Open(const std::string& target, DbError& error);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs a query, handing each row to `visit` (texts lent until it returns). Returns the row
    // count, or -1 with `error`; `columns` receives the column table as CADO::GetADOData gives it.
    int Query(const std::string& jet, ColumnTable& columns,
              const std::function<void(std::vector<CellRead>& cells)>& visit, DbError& error);
    // Carries out a statement. Returns false with `error` on failure.
    bool Execute(const std::string& jet, DbError& error);
    // CADO::ExecuteSQLGetID on the server: an Insert returns the new row's key (its first
    // column) as [0, 0]; a query its column "ID".
    int ExecuteGetId(const std::string& jet, ResultTable& result, DbError& error);
    // Transactions: Begin takes the register's write lock, as a file register's does.
    bool Begin(DbError& error);
    bool Commit(DbError& error);
    // A read-only transaction whose reads all see the register as it stood when it began (its
    // snapshot is taken at once); Commit ends it.
    bool BeginReadSnapshot(DbError& error);
    void Rollback();
    bool InTransaction() const;
    int RowsChanged() const { return rowsChanged_; }
    // The server's number of this connection's session (its process), as its change notices
    // carry it (changefeed.h); it changes when a lost connection is opened again.
    int Session() const;

    // Writes rows into `table` through the server's COPY in its text form: StartCopy naming the
    // columns, CopyLines with whole lines (fields joined by tabs, each made by AppendCopyField or
    // kCopyNull), then EndCopy, which says whether the server took them all. A failure on the
    // way is reported by EndCopy too.
    bool StartCopy(const std::string& table, const std::vector<std::string>& columns, DbError& error);
    bool CopyLines(const std::string& lines, DbError& error);
    bool EndCopy(DbError& error);

    // Runs plain server SQL (no translation), for the schema and its upgrades.
    bool RunPlain(const std::string& sql, DbError& error);
    // The first cell of a plain server query as text ("" for none or Null); false on failure.
    bool PlainScalar(const std::string& sql, std::string& value, DbError& error);

private:
    explicit ServerLink(pg_conn* connection) : connection_(connection) {}
    // Translates and runs one statement; nullptr with `error` on failure.
    struct Outcome;
    bool Run(const std::string& sql, Outcome& outcome, DbError& error);
    bool Translate(const std::string& jet, std::string& sql, DbError& error) const;
    // Opens a lost connection again (before a command); false when it stays lost.
    bool Reconnect(DbError& error);
    bool ConnectionEnded(const pg_result* result);
    DbError FailureOf(const pg_result* result);

    pg_conn* connection_;
    int rowsChanged_ = 0;
    bool lost_ = false; // the server ended the connection: opened again before the next command
};
