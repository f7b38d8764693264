#pragma once
// A private PostgreSQL cluster for tests and benchmarks: initdb and pg_ctl of the installed
// version make and start it in a temporary folder, listening on 127.0.0.1 and a port of its own
// (and on a socket in that folder), with trust for its own role "tamberly" and no other address.
// The server refuses to run as root: under root (CI) it runs as the account "postgres" that the
// package made, which owns the folder. Stopped and removed when the object goes, unless kept.
//
//   PrivatePgServer server;
//   ASSERT_EQ(server.Error(), "");
//   CADO ado; ado.SetConnection(ConnectionTextFor(server.Uri("postgres")));
//
// Plain C++: the benchmark uses it too.

#include <string>

class PrivatePgServer {
public:
    PrivatePgServer(); // makes and starts a new cluster
    // Uses the cluster another process started in `folder` on `port`; stops nothing when it goes.
    PrivatePgServer(std::string folder, int port);
    ~PrivatePgServer();
    PrivatePgServer(const PrivatePgServer&) = delete;
    PrivatePgServer& operator=(const PrivatePgServer&) = delete;

    // "" when the server answers; else why it does not (not installed, its own words).
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    const std::string& Folder() const { return folder_; }
    // The libpq URI of `database` on this server, as its role, over TCP on loopback.
    std::string Uri(const std::string& database) const;

    // Leaves the cluster running when the object goes (StopCluster stops it later).
    void Keep() { kept_ = true; }
    // Stops the cluster in `folder` and removes the folder. Returns "" or why it failed.
    static std::string StopCluster(const std::string& folder);

private:
    void Start();

    std::string folder_;
    std::string error_;
    int port_ = 0;
    bool kept_ = true;
};

// The cluster the tests of this process use: the one that ctest started for the whole run (see
// testing/CMakeLists.txt), or, when a test program runs on its own, one started for this process.
PrivatePgServer& TestPgServer();

// A new, empty database on TestPgServer() for one test, dropped when the object goes.
class TempServerDatabase {
public:
    TempServerDatabase();
    ~TempServerDatabase();
    TempServerDatabase(const TempServerDatabase&) = delete;
    TempServerDatabase& operator=(const TempServerDatabase&) = delete;

    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }
    std::string Uri() const { return TestPgServer().Uri(name_); }

private:
    std::string name_;
    std::string error_;
};

// Runs plain PostgreSQL statements on the database `uri`; returns "" or the server's words.
std::string ServerExec(const std::string& uri, const std::string& sql);
// The first column of the first row of a plain PostgreSQL query as text ("" for none or Null);
// `error` receives the server's words when it fails.
std::string ServerScalar(const std::string& uri, const std::string& sql, std::string* error = nullptr);
