#pragma once
// CADO: one connection to the register database and the four operations the windows use.
//
// Every object opens its own connection, so the identity of an inserted row is always read on
// the connection that inserted it. Every failure is caught here, reported through the failure
// sink (a message box in the register) and returned as -1; nothing throws.
//
// Statements are written in the Jet dialect (see jetdialect.h) and translated before they run.
// One statement a call: text after the first statement (other than blanks and semicolons) is
// refused, and nothing runs.
//
// Saved changes are in the register file itself, as far as another program lets them be. After
// each commit that wrote to the write-ahead log (ExecuteSQL or ExecuteSQLGetID changing the
// register outside a transaction, or CommitTransaction), the log is copied into the file, so that
// a plain copy of the file taken afterwards holds the change. The copying never waits: while
// another program is reading the register (holds a read transaction), what it might still read
// stays in the log (VELMOR.adb-wal) only. The result of each copy is checked: when part of the log
// could not be copied, the user is told once (a notice saying that a plain copy of the file alone
// misses the change), and the copying is tried again at the next commit and when the connection
// closes. `tamberly-db backup` copies every saved change in every case.
// Copying costs each such statement a checkpoint (two flushes to disk, a few milliseconds): bulk
// work runs its statements between BeginTransaction and CommitTransaction and pays once, at the
// commit; work made of many small transactions (an audit run, an import of records that each
// stand alone) defers the copying to its end (see DeferredCheckpoints).

#include "resulttable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One cell of a row as CADO::VisitRows hands it over: a text (`isText`) is lent as `text`; every
// other value, Null included, is in `value`.
struct CellRead {
    bool isText = false;
    std::string_view text;
    CellValue value;
};

struct sqlite3;
struct sqlite3_stmt;
class ServerLink;
class ChangeFeed;
struct DbError;
struct QueryColumns;

class CADO {
public:
    CADO();
    ~CADO();
    CADO(const CADO&) = delete;
    CADO& operator=(const CADO&) = delete;

    // Opens the database named by the text's Data Source (relative to the working folder; the
    // file must exist, it is never created), or the register on the PostgreSQL server that it
    // names (a libpq URI or connection string, see serverlink.h). Stores the text in every case. An open connection
    // is never reopened, also not for a different text.
    // A register opened for writing is of this program's version (registerversion.h): an older
    // one is upgraded first, after a copy of it is made beside it, and the upgrade reported once
    // as a notice; a newer one is refused with a message naming both versions (Mode=Read opens it
    // for reading).
    // A register that cannot be written ("Mode=Read", a file the user may not write, a folder on
    // a read-only medium) opens read-only: it can be browsed, and every write fails with
    // "attempt to write a readonly database". When no write-ahead log (-wal) lies beside it, it
    // is read as its file holds it, without locks, and nothing is made beside it; such a
    // connection does not see what another program writes to the register later.
    // Returns 1 when the connection is open, -1 when opening failed (a later call tries again).
    int SetConnection(const std::string& connectionText);

    // Runs a query: `rows` receives every row ([column, row]) when there are any and is left
    // exactly as passed when there are none; `columns` receives the column names (kind 0).
    // Returns the number of rows, 0 for none, -1 on failure (neither table is touched).
    int GetADOData(const std::string& query, ColumnTable& columns, ResultTable& rows);

    // Runs a query as GetADOData does, handing each row's cells to `visit` as the database
    // delivers them instead of keeping them (for output that streams, such as a CSV file); the
    // visitor may move the values away. A text cell is lent as the database holds it, valid
    // until the visitor returns; GetADOData's rows hold the same cells as values.
    // Returns the number of rows, or -1 on failure (rows visited before it have been visited).
    int VisitRows(const std::string& query, ColumnTable& columns,
                  const std::function<void(std::vector<CellRead>& cells)>& visit);

    // Runs a query and keeps only its first column, as whole numbers (keys), in `keys`, which it
    // replaces. Returns the number of rows, or -1 on failure (`keys` then holds what was read).
    int ReadKeys(const std::string& query, std::vector<int>& keys);

    // Carries out a statement. Returns 1, or -1 on failure.
    int ExecuteSQL(std::string statement);

    // Carries out a statement and reads back an identity:
    //  - a statement that gives no rows (an insert): `result` becomes one cell, [0, 0], the key the
    //    database gave the row last inserted on this connection; returns 1;
    //  - a query: returns the value of its column "ID" in the first row, and when that is above 0
    //    `result` receives that row. No column "ID", or no row, is a failure.
    // Returns -1 on failure, leaving `result` untouched.
    int ExecuteSQLGetID(const std::string& statement, ResultTable& result);

    // Work that must be done whole or not at all. BeginTransaction takes the register's write lock
    // at once (waiting as long as the busy timeout allows), so that what is read inside the
    // transaction stays true until it commits. Both return 1, or -1 after reporting the failure.
    // RollbackTransaction reports nothing and does nothing when no transaction is open (the
    // database may already have rolled it back after a failure).
    int BeginTransaction();
    int CommitTransaction();
    void RollbackTransaction();

    // Reads that must see the register as it stood at one moment, however long they take and
    // whatever other connections save meanwhile (a copy of the whole register): from
    // BeginReadSnapshot to EndReadSnapshot every read sees what was committed when it began (a
    // file's read transaction; on a server REPEATABLE READ, READ ONLY). Nothing is written on the
    // connection meanwhile. Both return 1, or -1 after reporting the failure.
    int BeginReadSnapshot();
    int EndReadSnapshot();

    // While deferred, a commit or a change outside a transaction stays in the write-ahead log (safe
    // and seen by every connection, but not yet in the file itself, so a plain copy of the file
    // may miss it) until the log grows large or EndDeferredCheckpoints copies it all in one go.
    // Closing the connection ends a deferral. Prefer the DeferredCheckpoints scope below.
    void DeferCheckpoints();
    void EndDeferredCheckpoints();

    // Whether the register file itself holds every change this connection saved (false while part
    // of them is only in the write-ahead log; see above).
    bool FileHoldsEverySave() const { return !logAhead_; }

    // The rows that the last Insert, Update or Delete this connection carried out changed (rows
    // its triggers changed not counted); 0 before any.
    int RowsChanged() const;

    const std::string& ConnectionText() const { return connectionText_; }

    // For a register on a server: the server's number of this connection's session, which its
    // change notices carry (changefeed.h); 0 for a register file.
    int ServerSession() const;
    // For a register on a server: a feed of the changes other connections save (changefeed.h),
    // or nullptr (for a register file, or when the server refused: traced).
    std::unique_ptr<ChangeFeed> OpenChangeFeed();
    int State() const { return state_; }

    // How long a statement waits for another program's lock before it fails (milliseconds), for
    // every connection: those open now and those opened later. User-interface thread only.
    static void SetBusyTimeout(int milliseconds);

private:
    bool Open(const std::string& connectionText, DbError& error);
    // Opens `path` as SQLite names it (`name`, with `flags`) and reads its header.
    bool OpenFile(const std::string& path, const std::string& name, int flags, DbError& error);
    // Upgrades an older register and refuses a newer one (see SetConnection).
    bool BringUpToDate(const std::string& path, DbError& error);
    void Close();
    bool Prepare(const std::string& jet, sqlite3_stmt*& statement, DbError& error);
    // Runs a query for GetADOData and VisitRows: `readRow` reads each row off the statement.
    int Query(const std::string& query, ColumnTable& columns,
              const std::function<void(sqlite3_stmt* statement, const QueryColumns& info)>& readRow);
    DbError ErrorFromDatabase(int resultCode) const;
    int RunControl(const char* statement);
    // The statement `text` (one literal) prepared once for this connection, or nullptr when it is
    // more than one statement.
    sqlite3_stmt* ControlStatement(const char* text);
    void Fail(const char* pattern, const DbError& error, bool trace);
    // Called by SQLite after each commit that wrote `frames` to the log.
    static int AfterCommit(void* self, sqlite3* db, const char* name, int frames);
    // Copies what it can of the log into the file; notes whether that was all of it.
    void CopyLogIntoFile();
    // Tells the user once when a save stayed in the log only.
    void SayWhenLogAhead();
    // The operations on a register on a server (cadoserver.cpp): opening it, of this program's
    // version, and the four operations.
    bool OpenServer(const std::string& target, DbError& error);
    int ServerGetADOData(const std::string& query, ColumnTable& columns, ResultTable& rows);
    int ServerQuery(const std::string& query, ColumnTable& columns,
                    const std::function<void(std::vector<CellRead>& cells)>& visit);
    int ServerExecute(const std::string& statement);
    int ServerExecuteGetId(const std::string& statement, ResultTable& result);
    int ServerControl(bool (ServerLink::*operation)(DbError& error), const char* traced);

    std::string connectionText_;
    sqlite3* db_ = nullptr;
    // Transactions begin and end often (a computer at a time in an audit): their statements are
    // read once.
    std::vector<std::pair<const char*, sqlite3_stmt*>> controls_;
    std::unique_ptr<ServerLink> server_; // set instead of db_ for a register on a server
    std::string serverTarget_;
    bool checkpointsDeferred_ = false;
    bool logAhead_ = false;     // a saved change is in the log only
    bool toldLogAhead_ = false; // and the user has been told
    int32_t state_ = -1;
};

// Defers a connection's checkpoints for as long as it lives (see CADO::DeferCheckpoints).
class DeferredCheckpoints {
public:
    explicit DeferredCheckpoints(CADO& connection) : connection_(connection) { connection_.DeferCheckpoints(); }
    ~DeferredCheckpoints() { connection_.EndDeferredCheckpoints(); }
    DeferredCheckpoints(const DeferredCheckpoints&) = delete;
    DeferredCheckpoints& operator=(const DeferredCheckpoints&) = delete;

private:
    CADO& connection_;
};
