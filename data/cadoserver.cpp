// CADO's operations on a register on a PostgreSQL server: the same results, messages and trace
// lines as on a file (cado.cpp), through ServerLink.

#include "cado.h"

#include "changefeed.h"
#include "failure.h"
#include "registerversion.h"
#include "serverlink.h"
#include "serverschema.h"
#include "trace.h"

namespace {

const char* const kQueryPattern = "GetADOData Error ...  %d : %s \n %s\n";
const char* const kStatementPattern = "GetColumnList  %d : %s \n %s\n";

} // namespace

bool CADO::OpenServer(const std::string& target, DbError& error)
{
    auto link = ServerLink::Open(target, error);
    if (!link)
        return false;
    std::string problem;
    const int version = ServerRegisterVersion(*link, problem);
    if (version < 0 || version > kRegisterVersion) {
        error = {DbStatus::kUnspecified, version < 0 ? problem : NewerRegisterText(target, version)};
        return false;
    }
    // Every register on a server was made of version 3 or later: no step is due yet.
    server_ = std::move(link);
    serverTarget_ = target;
    return true;
}

int CADO::ServerSession() const { return server_ ? server_->Session() : 0; }

std::unique_ptr<ChangeFeed> CADO::OpenChangeFeed()
{
    if (!server_)
        return nullptr;
    DbError error;
    auto feed = ChangeFeed::Open(serverTarget_, error);
    // Without a feed the window only misses the early word; a save still finds a change made
    // elsewhere. So the failure is traced, not put in front of the user.
    if (!feed)
        Trace(" Cannot listen for changes: %s \n ", error.description.c_str());
    return feed;
}

int CADO::ServerQuery(const std::string& query, ColumnTable& columns,
                      const std::function<void(std::vector<CellRead>& cells)>& visit)
{
    Trace(" SQL %s \n ", query.c_str());
    DbError error;
    const int rows = server_->Query(query, columns, visit, error);
    if (rows < 0)
        Fail(kQueryPattern, error, true);
    return rows;
}

int CADO::ServerGetADOData(const std::string& query, ColumnTable& columns, ResultTable& rows)
{
    ResultTable fetched;
    const int rowCount = ServerQuery(query, columns, [&](std::vector<CellRead>& cells) {
        if (!fetched.hasArray())
            fetched = ResultTable::WithColumns(static_cast<int>(cells.size()));
        fetched.appendRow([&](int c) {
            CellRead& cell = cells[static_cast<size_t>(c)];
            return cell.isText ? CellValue::Text(cell.text) : std::move(cell.value);
        });
    });
    if (rowCount > 0)
        rows = std::move(fetched);
    return rowCount;
}

int CADO::ServerExecute(const std::string& statement)
{
    Trace(" SQL %s \n ", statement.c_str());
    DbError error;
    if (!server_->Execute(statement, error)) {
        Fail(kStatementPattern, error, false);
        return -1;
    }
    return 1;
}

int CADO::ServerExecuteGetId(const std::string& statement, ResultTable& result)
{
    Trace(" SQL %s \n ", statement.c_str());
    DbError error;
    const int n = server_->ExecuteGetId(statement, result, error);
    if (n < 0)
        Fail(kStatementPattern, error, false);
    return n;
}

int CADO::ServerControl(bool (ServerLink::*operation)(DbError& error), const char* traced)
{
    Trace(" SQL %s \n ", traced);
    DbError error;
    if (!(server_.get()->*operation)(error)) {
        Fail(kStatementPattern, error, false);
        return -1;
    }
    return 1;
}
