#pragma once
// Computers' registries read live over the network, through Samba's client:
//   net rpc registry export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' FILE
//       --server=NAME --ipaddress=ADDRESS --port=PORT --authentication-file=/dev/fd/3
// reads a Windows computer's uninstall list through its remote registry service (winreg RPC) and
// writes it as a registry export file, which the export reader (regfile.h) reads.
//
// Each computer's last good export is kept in a private folder of its own (mode 0700) under the
// cache root; a failed fetch never replaces it. The password reaches `net` only through an
// anonymous memory file it inherits (sambalogin.h): never a file on disk, a command line, the
// environment, or any text this file returns. `net` runs in a process group of its own that is
// killed at the fetch's deadline, on cancellation, and with the thread that started it.

#include "pipedprogram.h"
#include "registry.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// How computers are reached and where their exports are kept.
struct RemoteRegistryLogin {
    std::string user;
    std::string domain;
    std::string password;
    int port = 445;
    int timeoutSeconds = 5; // the whole fetch of one computer (and a margin of 2 s for `net`)
    std::string netProgram; // Samba's `net`; "" finds it on PATH
    std::string cacheRoot;  // "" uses RemoteRegistryCacheRoot()
};

// Why a fetch gave what it gave.
enum class FetchResult {
    Read,              // the uninstall list was read and kept
    NotAComputerName,  // the name cannot name a computer on the network
    HostNotFound,      // the name resolves to no address
    ConnectionRefused, // nothing answers on the port
    NoAnswer,          // connecting timed out, or the host cannot be reached
    Silent,            // connected, but the export did not end within the timeout
    LoginRefused,      // the user name, domain or password was refused
    NoRemoteRegistry,  // the computer's remote registry service does not answer
    AccessDenied,      // the user may not read the registry
    NoUninstallList,   // the registry has no uninstall key
    BadLogin,          // a login text holds a line break, or the password begins with a blank:
                       // the authentication file cannot carry them
    NoNetProgram,      // Samba's net cannot be found or started
    Cancelled,         // the caller cancelled the fetch: `net` was ended
    Failed,            // anything else (the status says what)
};

struct RemoteFetch {
    FetchResult result = FetchResult::Failed;
    // The NT status `net` reported (such as NT_STATUS_LOGON_FAILURE), or the system's reason.
    std::string status;
    // The registry read, when result is Read.
    std::shared_ptr<const RegistryTree> tree;
};

// The key that is fetched.
extern const char kRemoteUninstallKey[];

// TAMBERLY_REGISTRY_CACHE when set, else $XDG_CACHE_HOME/tamberly/remote-registry
// ($XDG_CACHE_HOME defaulting to ~/.cache).
std::string RemoteRegistryCacheRoot();
// The file that holds the computer's last good export.
std::string RemoteExportFile(const std::string& cacheRoot, const std::string& computer);

// Fetches the computer's uninstall list now, blocking for as long as that takes: at most the
// login's timeout (plus the margin) for a computer that does not answer, and a moment after
// `cancel` (when given) is cancelled. May run on any thread, several at once.
RemoteFetch FetchRemoteRegistry(const RemoteRegistryLogin& login, const std::string& computer,
                                const Cancellation* cancel = nullptr);

// What `net`'s output (its standard output and error together) says about a failed call; puts
// the first NT status it names into `status`.
FetchResult ClassifyNetFailure(const std::string& output, std::string& status);

// A registry source (registry.h) that reads computers live. It answers for every computer: one it
// cannot read gives kBadNetPath, whatever export files there are for it, so that the result is
// the same as a computer that cannot be reached.
class RemoteRegistrySource : public RegistrySource {
public:
    explicit RemoteRegistrySource(RemoteRegistryLogin login);

    // Keeps a fetch made ahead (on any thread) for the next Load of that computer.
    void Keep(const std::string& computer, RemoteFetch fetch);
    // Takes the fetch kept for the computer, or fetches now when there is none.
    std::shared_ptr<const RegistryTree> Load(const std::string& computer, long& failure) override;
    bool AnswersForAll() const override { return true; }

    const RemoteRegistryLogin& Login() const { return login_; }

private:
    RemoteRegistryLogin login_;
    std::mutex mutex_;
    std::map<std::string, RemoteFetch> kept_; // by folded computer name
};
