/*
 * Listens on a PostgreSQL connection of its own for change notifications and turns each payload
 * into a RowChange. Open connects and issues LISTEN, then hands the connection to a ChangeFeed
 * that finishes it on destruction. The caller polls Socket and calls Take when it is readable.
 */
#include "changefeed.h"

#include "serverlink.h"

#include <charconv>
#include <libpq-fe.h>

bool ReadChangePayload(std::string_view payload, RowChange& change)
{
    // The table name ends at the first blank, so "Asset 42" gives table "Asset" and key 42. A
    // leading blank, or no blank at all, is rejected.
    const size_t blank = payload.find(' ');
    if (blank == std::string_view::npos || blank == 0)
        return false;
    const std::string_view number = payload.substr(blank + 1);
    int key = 0;
    const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), key);
    // from_chars must use up the whole rest, so "Asset 42x" and "Asset " fail. `change` is written
    // only on success.
    if (problem != std::errc() || end != number.data() + number.size())
        return false;
    change.table = std::string(payload.substr(0, blank));
    change.key = key;
    return true;
}

std::unique_ptr<ChangeFeed> ChangeFeed::Open(const std::string& target, DbError& error)
{
    pg_conn* connection = ConnectToServer(target, error);
    if (!connection)
        return nullptr;
    PGresult* listening = PQexec(connection, (std::string("LISTEN ") + kChangeChannel).c_str());
    const bool ready = PQresultStatus(listening) == PGRES_COMMAND_OK;
    PQclear(listening);
    if (!ready) {
        error = {DbStatus::kUnspecified, std::string("cannot listen for changes: ") + PQerrorMessage(connection)};
        PQfinish(connection);
        return nullptr;
    }
    return std::unique_ptr<ChangeFeed>(new ChangeFeed(connection));
}

ChangeFeed::~ChangeFeed() { PQfinish(connection_); }

int ChangeFeed::Socket() const { return PQstatus(connection_) == CONNECTION_OK ? PQsocket(connection_) : -1; }

bool ChangeFeed::Take(std::vector<RowChange>& changes)
{
    // Input is read before draining, so notices already on the socket are queued. The ones queued
    // are still appended when the connection is lost, and only then does the status decide the
    // result.
    const bool read = PQconsumeInput(connection_) == 1;
    while (PGnotify* notice = PQnotifies(connection_)) {
        RowChange change;
        if (ReadChangePayload(notice->extra, change)) {
            change.session = notice->be_pid;
            changes.push_back(std::move(change));
        }
        PQfreemem(notice);
    }
    return read && PQstatus(connection_) == CONNECTION_OK;
}
