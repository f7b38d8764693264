#pragma once
// A private Samba server for tests and benchmarks: smbd on loopback addresses and a port of its
// own, with its own configuration, password database and state, lock, cache and pid folders in
// a temporary folder, serving its registry through winreg RPC. It runs as the current user (root
// in CI: smbd needs it), who is given a password in its own database. Stopped, with the RPC
// helpers it started, and removed when the object goes.
//
//   PrivateSambaServer server;
//   ASSERT_EQ(server.Error(), "");
//   server.Registry({"createkey", "HKLM\\Software\\..."});
//
// Plain C++: the benchmark uses it too.

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class PrivateSambaServer {
public:
    struct Options {
        // The loopback addresses it answers on (any of 127.0.0.0/8).
        std::vector<std::string> addresses{"127.0.0.1"};
        // False: its RPC services are not started, so that the remote registry does not answer.
        bool rpcServices = true;
        std::string netbiosName = "TAMBERLYSRV";
        std::string serverString; // "" leaves Samba's own
        int port = 0;             // 0: a free port of its own
        // Accounts of this system (such as "daemon") also given a password in its database.
        std::vector<std::string> moreUsers;
    };

    PrivateSambaServer();
    explicit PrivateSambaServer(Options options);
    ~PrivateSambaServer();
    PrivateSambaServer(const PrivateSambaServer&) = delete;
    PrivateSambaServer& operator=(const PrivateSambaServer&) = delete;

    // "" when the server answers; else why it does not (smbd missing, not root, its own words).
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::string& Workgroup() const { return workgroup_; }
    const std::string& Folder() const { return folder_; }

    // Runs `net -s CONF registry ARGUMENTS...` on the server's registry. Returns "" when it
    // succeeded, else net's output.
    std::string Registry(const std::vector<std::string>& arguments) const;
    // Adds subkeys of the machine's uninstall key: key name and display name ("" writes none).
    // Returns "" when every one was written, else net's output.
    std::string AddUninstallEntries(const std::vector<std::pair<std::string, std::string>>& entries) const;

private:
    void Start(const Options& options);
    void Stop();

    std::string folder_;
    std::string user_;
    std::string password_ = "Corn'flower #7 [grün] \"x\"";
    std::string workgroup_ = "TAMBERLYTEST";
    std::string error_;
    int port_ = 0;
    int smbd_ = -1;
    int output_ = -1;
    std::thread drain_;
};

// Private servers on loopback addresses of their own that share one port, as the computers of a
// network do: each with its name and server string.
struct SambaHost {
    std::string address;
    std::string netbiosName;
    std::string serverString;
    bool rpcServices = true; // false: it answers the port but refuses the query
};

class PrivateSambaNetwork {
public:
    // Each server also knows `moreUsers` (accounts of this system) besides its user.
    explicit PrivateSambaNetwork(const std::vector<SambaHost>& hosts, const std::vector<std::string>& moreUsers = {});
    // "" when every server answers; else the first one's reason.
    std::string Error() const;
    int Port() const { return servers_.empty() ? 0 : servers_.front()->Port(); }
    const PrivateSambaServer& Server(size_t index) const { return *servers_[index]; }

private:
    std::vector<std::unique_ptr<PrivateSambaServer>> servers_;
};

// A port on 127.0.0.1 that takes connections and never answers, for the life of the object: a
// computer that hangs. The system completes the connections in the listening queue; nothing
// ever reads or writes them.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 that refuses connections for the life of the object: bound, never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The ids of the live children of `parent` (0: this process) running `program` (its name as
// /proc/PID/stat gives it).
std::vector<int> ChildProcesses(const std::string& program, int parent = 0);
// Whether the process has ended (gone, or ended and not yet reaped).
bool ProcessGone(int id);
