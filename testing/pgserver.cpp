/*
 * Gives tests a PostgreSQL server of their own. PrivatePgServer either makes a cluster in a
 * temporary folder and starts it on a free loopback port, or attaches to one whose folder and port
 * were written to PG_CLUSTER_FILE. TestPgServer holds one server per process and prefers the
 * shared cluster; TempServerDatabase makes a uniquely named database on it and drops it again.
 * Failures are kept as text, not thrown, so each user checks Error() before using the server.
 * ServerExec and ServerScalar open a new libpq connection for each statement.
 */
#include "pgserver.h"

#include "childprogram.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// The role initdb makes as superuser and each Uri connects as; with "--auth=trust" it needs no
// password.
constexpr const char* kRole = "tamberly";

// The bin folder of the newest installed server (/usr/lib/postgresql/NN/bin).
std::string ServerBinFolder()
{
    glob_t found{};
    std::string newest;
    int newestVersion = 0;
    // Each match ends in /NN/bin/pg_ctl; atoi reads NN and stops at the slash, so with 14 and 16
    // installed, 16's bin folder wins.
    if (glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string path = found.gl_pathv[i];
            const int version = std::atoi(path.c_str() + std::strlen("/usr/lib/postgresql/"));
            if (version > newestVersion) {
                newestVersion = version;
                newest = path.substr(0, path.size() - std::strlen("/pg_ctl"));
            }
        }
    }
    globfree(&found);
    return newest;
}

// Under root the server's programs run as the package's account: the server refuses root.
std::vector<std::string> AsServerAccount(std::vector<std::string> command)
{
    if (geteuid() != 0)
        return command;
    // setpriv runs the command as postgres with its supplementary groups cleared; Start gives the
    // folder to that account first.
    std::vector<std::string> wrapped{"/usr/bin/setpriv", "--reuid=postgres", "--regid=postgres", "--clear-groups"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Not kept: the destructor stops and removes the cluster it started.
PrivatePgServer::PrivatePgServer() : kept_(false) { Start(); }

// Attaching starts nothing; a server that does not answer sets error_, and TestPgServer then
// starts a fresh cluster instead.
PrivatePgServer::PrivatePgServer(std::string folder, int port) : folder_(std::move(folder)), port_(port)
{
    const std::string uri = Uri("postgres");
    if (PQping(uri.c_str()) != PQPING_OK)
        error_ = "the private PostgreSQL server in " + folder_ + " does not answer on port " + std::to_string(port_);
}

PrivatePgServer::~PrivatePgServer()
{
    // An empty folder_ means Start failed before making one, so there is nothing to stop.
    if (!kept_ && !folder_.empty())
        StopCluster(folder_);
}

std::string PrivatePgServer::Uri(const std::string& database) const
{
    return "postgresql://" + std::string(kRole) + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

// Each step returns on failure with error_ set; once folder_ is set, the destructor still removes
// it.
void PrivatePgServer::Start()
{
    const std::string bin = ServerBinFolder();
    if (bin.empty()) {
        error_ =
            "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl: scripts/install-deps.sh installs it)";
        return;
    }
    // Checked before any folder is made, so this failure leaves nothing to clean up.
    if (geteuid() == 0 && !getpwnam("postgres")) {
        error_ = "running as root, but there is no account \"postgres\" to run the server as";
        return;
    }
    // Short: the server's socket lives in it, and a socket's path is limited to 108 bytes.
    char pattern[] = "/tmp/tamberly-pg.XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    folder_ = pattern;
    if (geteuid() == 0) {
        const passwd* account = getpwnam("postgres");
        // account was checked to exist above, under the same root condition.
        if (chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
            error_ = "cannot give " + folder_ + " to postgres: " + std::strerror(errno);
            return;
        }
    }
    // "--no-sync" here and fsync=off below give up durability for speed; StopCluster removes the
    // data anyway.
    if (std::string failed = RunToEnd(
            AsServerAccount({bin + "/initdb", "--pgdata=" + folder_ + "/data", "--username=" + std::string(kRole),
                             "--auth=trust", "--encoding=UTF8", "--locale=C.UTF-8", "--no-sync"}));
        !failed.empty()) {
        error_ = "initdb failed: " + failed;
        return;
    }
    // The port is free only when asked; if something takes it first, the start fails with the
    // server log appended.
    port_ = FreeLoopbackPort();
    const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " + folder_ +
                                " -c fsync=off -c full_page_writes=off -c max_connections=60";
    if (std::string failed =
            RunToEnd(AsServerAccount({bin + "/pg_ctl", "--pgdata=" + folder_ + "/data",
                                      "--log=" + folder_ + "/server.log", "--wait", "--options=" + options, "start"}));
        !failed.empty()) {
        error_ = "the server did not start on 127.0.0.1 port " + std::to_string(port_) + ": " + failed +
                 ReadFile(folder_ + "/server.log");
        return;
    }
    // citext made in template1 is copied into every database created later from it, those of
    // TempServerDatabase included.
    if (std::string failed = ServerExec(Uri("template1"), "CREATE EXTENSION IF NOT EXISTS citext"); !failed.empty())
        error_ = "the server started, but the citext extension could not be made: " + failed;
}

// Stops the server only while postmaster.pid exists, then removes the folder whatever happened; a
// failed removal is ignored and only pg_ctl's text is returned.
std::string PrivatePgServer::StopCluster(const std::string& folder)
{
    const std::string bin = ServerBinFolder();
    std::string failed;
    if (std::filesystem::exists(folder + "/data/postmaster.pid"))
        failed = RunToEnd(AsServerAccount({bin + "/pg_ctl", "--pgdata=" + folder + "/data", "--mode=fast", "stop"}));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failed;
}

PrivatePgServer& TestPgServer()
{
    // Made on first use and kept until the process exits; a shared cluster that does not answer is
    // dropped and a private one started instead.
    static std::unique_ptr<PrivatePgServer> server = [] {
        std::ifstream shared(PG_CLUSTER_FILE);
        std::string folder;
        int port = 0;
        if (shared >> folder >> port) {
            auto attached = std::make_unique<PrivatePgServer>(folder, port);
            if (attached->Error().empty())
                return attached;
        }
        return std::make_unique<PrivatePgServer>();
    }();
    return *server;
}

TempServerDatabase::TempServerDatabase()
{
    static std::atomic<int> counter{0};
    // Process id and counter keep names apart between processes and between tests in one process:
    // t4321_1, t4321_2.
    name_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    error_ = TestPgServer().Error();
    if (error_.empty())
        error_ = ServerExec(TestPgServer().Uri("postgres"), "CREATE DATABASE " + name_);
}

TempServerDatabase::~TempServerDatabase()
{
    // WITH (FORCE) ends sessions still connected, so the drop is not refused.
    if (TestPgServer().Error().empty())
        ServerExec(TestPgServer().Uri("postgres"), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

namespace {

// Each connection is finished when its scope ends, on every return path of the functions below.
struct Connection {
    explicit Connection(const std::string& uri) : handle(PQconnectdb(uri.c_str())) {}
    ~Connection() { PQfinish(handle); }
    PGconn* handle;
};

struct Result {
    explicit Result(PGresult* r) : handle(r) {}
    ~Result() { PQclear(handle); }
    PGresult* handle;
};

} // namespace

std::string ServerExec(const std::string& uri, const std::string& sql)
{
    Connection connection(uri);
    if (PQstatus(connection.handle) != CONNECTION_OK)
        return PQerrorMessage(connection.handle);
    Result result(PQexec(connection.handle, sql.c_str()));
    const auto status = PQresultStatus(result.handle);
    // Both command and row-returning statements count as success; any other status returns the
    // connection's error message.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQerrorMessage(connection.handle);
}

std::string ServerScalar(const std::string& uri, const std::string& sql, std::string* error)
{
    Connection connection(uri);
    std::string failed;
    std::string value;
    if (PQstatus(connection.handle) != CONNECTION_OK) {
        failed = PQerrorMessage(connection.handle);
    } else {
        Result result(PQexec(connection.handle, sql.c_str()));
        // Only a row-returning statement succeeds; no rows or no columns give an empty value with
        // no error.
        if (PQresultStatus(result.handle) != PGRES_TUPLES_OK)
            failed = PQerrorMessage(connection.handle);
        else if (PQntuples(result.handle) > 0 && PQnfields(result.handle) > 0)
            value = PQgetvalue(result.handle, 0, 0);
    }
    // A null `error` means the caller cannot tell an empty value from a failure.
    if (error)
        *error = failed;
    return value;
}
