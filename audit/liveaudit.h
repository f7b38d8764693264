#pragma once
// Live reading for the audit: computers' uninstall lists fetched over the network (see
// remoteregistry.h) when the register's settings switch it on, several computers at once ahead
// of the audit, which still writes one computer after another in the register's order.
//
// Settings (rows of the Settings table; a missing or unreadable value takes its default):
//   LiveAudit          "Yes" (also On, True, 1, -1) reads computers live; anything else: exports only
//   LiveAuditUser      the user name the computers accept (an administrator of theirs)
//   LiveAuditDomain    that user's domain ("" for a computer's own accounts)
//   LiveAuditPassword  the password, sealed like the accounts password (tamberly-db set-secret)
//   LiveAuditTimeout   seconds a computer's whole fetch may take (1 to 600; 5)
//   LiveAuditPort      the port of the computers' file and RPC service (1 to 65535; 445)
//   LiveAuditParallel  how many computers are fetched at once (1 to 64; 8)

#include "remoteregistry.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern const char kLiveAuditSetting[];
extern const char kLiveAuditUserSetting[];
extern const char kLiveAuditDomainSetting[];
extern const char kLiveAuditPasswordSetting[];
extern const char kLiveAuditTimeoutSetting[];
extern const char kLiveAuditPortSetting[];
extern const char kLiveAuditParallelSetting[];

class SettingsStore;

struct LiveAuditSettings {
    bool enabled = false;
    RemoteRegistryLogin login;
    int parallel = 8;
};

// The settings of the register of `connectionText` (defaults when it cannot be opened).
LiveAuditSettings ReadLiveAuditSettings(const std::string& connectionText);
// The same from a settings store already connected.
LiveAuditSettings ReadLiveAuditSettings(SettingsStore& store);

// Writes them all (the password sealed) to the register of `connectionText`. Returns false when
// the register cannot be opened or a setting was not written (that has been reported).
bool WriteLiveAuditSettings(const std::string& connectionText, const LiveAuditSettings& settings);

// Why a fetch failed, in words for the operator: "login refused: ... [NT_STATUS_LOGON_FAILURE]".
std::string FetchFailureText(const std::string& computer, const RemoteFetch& fetch, const RemoteRegistryLogin& login);
// What a fetch came to: "12 programs read from GYM-PC01." or "GYM-PC01: " and why it failed.
// `programs` counts for Read only.
std::string FetchOutcomeText(const std::string& computer, const RemoteFetch& fetch, const RemoteRegistryLogin& login,
                             int programs);

// Test connection: fetches one computer's uninstall list and says what happened, reading the
// programs as the audit would. Returns whether they were read, with the words in `text`.
// The thread of the registry functions; a window fetches off its thread (FetchRemoteRegistry)
// and then describes the fetch with DescribeLiveConnection, which does not wait.
bool CheckLiveConnection(const LiveAuditSettings& settings, const std::string& computer, std::string& text);
bool DescribeLiveConnection(const LiveAuditSettings& settings, const std::string& computer, RemoteFetch fetch,
                            std::string& text);

// Makes a source the registry's first for the life of the object.
class RegistrySourceScope {
public:
    explicit RegistrySourceScope(std::shared_ptr<RegistrySource> source);
    ~RegistrySourceScope();
    RegistrySourceScope(const RegistrySourceScope&) = delete;
    RegistrySourceScope& operator=(const RegistrySourceScope&) = delete;

private:
    std::shared_ptr<RegistrySource> source_;
};

// When the register of `connectionText` switches live reading on, makes a live source the
// registry's first for the life of the returned object (computers read one by one as they are
// connected); nullptr when live reading is off.
std::unique_ptr<RegistrySourceScope> ReadLiveWhenOn(const std::string& connectionText);

// Fetches computers' registries on up to `parallel` threads at once, in list order, ahead of
// whoever takes them one by one. `fetched` is called on the fetching thread after each.
// Stopping or destroying it ends the fetches under way at once (their `net` killed) and starts
// no more.
class RegistryPrefetch {
public:
    RegistryPrefetch(RemoteRegistryLogin login, std::vector<std::string> computers, int parallel,
                     std::function<void(size_t index)> fetched = {});
    ~RegistryPrefetch();
    RegistryPrefetch(const RegistryPrefetch&) = delete;
    RegistryPrefetch& operator=(const RegistryPrefetch&) = delete;

    // Ends the fetches under way (they come in as Cancelled) and starts no more; returns at once.
    void Stop();
    bool Fetched(size_t index) const;
    // Waits until the computer at `index` is fetched and takes its fetch.
    RemoteFetch Take(size_t index);

private:
    void Work();

    RemoteRegistryLogin login_;
    std::vector<std::string> computers_;
    std::function<void(size_t)> fetched_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::vector<RemoteFetch> results_;
    std::vector<bool> ready_;
    size_t next_ = 0;
    bool stopping_ = false;
    Cancellation cancel_;
    std::vector<std::thread> threads_;
};
