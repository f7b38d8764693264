#pragma once
// Word of the saves that other connections make to a register on a PostgreSQL server, so that a
// window showing a record can say it was changed elsewhere. The server's triggers announce each
// changed or removed asset on the channel kChangeChannel (LISTEN/NOTIFY) when its transaction
// commits; a feed is a connection of its own that listens there. A register file has no feed.
//
//   auto feed = ChangeFeed::Open(target, error);
//   // wait until feed->Socket() is readable (a QSocketNotifier in a window), then:
//   std::vector<RowChange> changes;
//   if (!feed->Take(changes)) ... // the connection was lost: open a new feed later

#include "failure.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;

inline constexpr const char* kChangeChannel = "tamberly_changes";

struct RowChange {
    std::string table; // as the schema spells it ("Asset")
    int key = 0;
    int session = 0; // the server's number of the session that saved (see CADO::ServerSession)
};

// Reads a notification's payload, "TABLE KEY". False for anything else.
bool ReadChangePayload(std::string_view payload, RowChange& change);

class ChangeFeed {
public:
    // Opens a connection to the server `target` names and listens; nullptr with `error` when it
    // cannot.
    static std::unique_ptr<ChangeFeed> Open(const std::string& target, DbError& error);
    ~ChangeFeed();
    ChangeFeed(const ChangeFeed&) = delete;
    ChangeFeed& operator=(const ChangeFeed&) = delete;

    // The descriptor that becomes readable when word arrives; -1 once the connection is lost.
    int Socket() const;
    // Appends what has arrived to `changes` without waiting. False when the connection is lost
    // (what arrived before is still appended).
    bool Take(std::vector<RowChange>& changes);

private:
    explicit ChangeFeed(pg_conn* connection) : connection_(connection) {}
    pg_conn* connection_;
};
