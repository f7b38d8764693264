/*
 * Stores and reads a register's live-reading settings, describes remote-fetch outcomes in words,
 * and fetches remote registries ahead of an audit. Each setting is checked against a range with a
 * fallback. RegistrySourceScope registers a source only for its own lifetime. RegistryPrefetch
 * starts worker threads that claim computers by index under one mutex, fetch outside it and store
 * each result; Take waits for a result and Fetched tells whether it is in.
 */
#include "liveaudit.h"

#include "settingsstore.h"
#include "softwareinventory.h"
#include "trace.h"
#include "wholenumber.h"

#include <algorithm>
#include <strings.h>

const char kLiveAuditSetting[] = "LiveAudit";
const char kLiveAuditUserSetting[] = "LiveAuditUser";
const char kLiveAuditDomainSetting[] = "LiveAuditDomain";
const char kLiveAuditPasswordSetting[] = "LiveAuditPassword";
const char kLiveAuditTimeoutSetting[] = "LiveAuditTimeout";
const char kLiveAuditPortSetting[] = "LiveAuditPort";
const char kLiveAuditParallelSetting[] = "LiveAuditParallel";

namespace {

bool IsOn(const std::string& text)
{
    // Matched without regard to case, so "YES", "On" and "-1" switch live reading on; any other
    // text leaves it off.
    for (const char* on : {"yes", "on", "true", "1", "-1"})
        if (strcasecmp(text.c_str(), on) == 0)
            return true;
    return false;
}

// A whole number in [lowest, highest], else `fallback`.
int NumberSetting(const std::string& text, int lowest, int highest, int fallback)
{
    return ReadWholeNumber(text, lowest, highest).value_or(fallback);
}

// "1 second", "5 seconds".
std::string Seconds(int seconds) { return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds"); }

std::string Why(FetchResult result, const std::string& computer, const RemoteRegistryLogin& login)
{
    const std::string port = std::to_string(login.port);
    switch (result) {
    case FetchResult::Read:
        // A read fetch has no failure to describe; it falls through to the empty text after the
        // switch.
        break;
    case FetchResult::NotAComputerName:
        return "not a computer name that can be reached over the network";
    case FetchResult::HostNotFound:
        return "host not found: no address is known for " + computer;
    case FetchResult::ConnectionRefused:
        return "connection refused: nothing answers on port " + port +
               " (is the firewall rule for remote administration on?)";
    case FetchResult::NoAnswer:
        return "connection timed out: no answer on port " + port + " within " + Seconds(login.timeoutSeconds) +
               " (is the computer switched on and reachable?)";
    case FetchResult::Silent:
        return "connected, but no answer within " + Seconds(login.timeoutSeconds) +
               " (the computer took the connection on port " + port + " and then sent nothing)";
    case FetchResult::Cancelled:
        return "cancelled";
    case FetchResult::LoginRefused:
        return "login refused: the user name, domain or password of live reading was not accepted";
    case FetchResult::NoRemoteRegistry:
        return "remote registry not running: the computer's Remote Registry service does not answer";
    case FetchResult::AccessDenied:
        return "access denied: the user may not read the computer's registry (an administrator of it is needed)";
    case FetchResult::NoUninstallList:
        return "the computer's registry has no uninstall list";
    case FetchResult::BadLogin:
        return "the user name, domain or password of live reading holds a line break, or the password begins with a "
               "space, which cannot be handed to Samba's net";
    case FetchResult::NoNetProgram:
        return "Samba's net program cannot be run (install samba-common-bin)";
    case FetchResult::Failed:
        return "the registry could not be read";
    }
    return "";
}

} // namespace

LiveAuditSettings ReadLiveAuditSettings(const std::string& connectionText)
{
    SettingsStore store;
    // A register whose settings store cannot be opened gives default-constructed settings, without
    // the fallbacks applied below.
    if (store.Connect(connectionText) != 1)
        return {};
    return ReadLiveAuditSettings(store);
}

LiveAuditSettings ReadLiveAuditSettings(SettingsStore& store)
{
    LiveAuditSettings settings;
    settings.enabled = IsOn(store.GetSetting(kLiveAuditSetting));
    settings.login.user = store.GetSetting(kLiveAuditUserSetting);
    settings.login.domain = store.GetSetting(kLiveAuditDomainSetting);
    settings.login.password = store.GetSetting(kLiveAuditPasswordSetting);
    // A number outside its range takes the fallback rather than the nearest bound: a timeout of
    // 900 is outside 1 to 600, so 5 seconds is used. The port falls back to 445 within 1 to 65535,
    // and parallel falls back to 8 within 1 to 64.
    settings.login.timeoutSeconds = NumberSetting(store.GetSetting(kLiveAuditTimeoutSetting), 1, 600, 5);
    settings.login.port = NumberSetting(store.GetSetting(kLiveAuditPortSetting), 1, 65535, 445);
    settings.parallel = NumberSetting(store.GetSetting(kLiveAuditParallelSetting), 1, 64, 8);
    return settings;
}

bool WriteLiveAuditSettings(const std::string& connectionText, const LiveAuditSettings& settings)
{
    SettingsStore store;
    if (store.Connect(connectionText) != 1)
        return false;
    // On and off are written as "Yes" or "No", which IsOn reads back as on and off.
    const std::pair<const char*, std::string> values[] = {
        {kLiveAuditSetting, settings.enabled ? "Yes" : "No"},
        {kLiveAuditUserSetting, settings.login.user},
        {kLiveAuditDomainSetting, settings.login.domain},
        {kLiveAuditPasswordSetting, settings.login.password},
        {kLiveAuditTimeoutSetting, std::to_string(settings.login.timeoutSeconds)},
        {kLiveAuditPortSetting, std::to_string(settings.login.port)},
        {kLiveAuditParallelSetting, std::to_string(settings.parallel)}};
    bool written = true;
    for (const auto& [name, value] : values)
        written = store.SetSetting(name, value) == 1 && written;
    return written;
}

std::string FetchFailureText(const std::string& computer, const RemoteFetch& fetch, const RemoteRegistryLogin& login)
{
    const std::string why = Why(fetch.result, computer, login);
    // The fetch's own status, when it has one, follows the words in brackets.
    return fetch.status.empty() ? why : why + " [" + fetch.status + "]";
}

std::string FetchOutcomeText(const std::string& computer, const RemoteFetch& fetch, const RemoteRegistryLogin& login,
                             int programs)
{
    // Singular only for exactly one: 1 gives "1 program read from X.", while 3 gives "3 programs
    // read from X.".
    if (fetch.result == FetchResult::Read)
        return std::to_string(programs) + (programs == 1 ? " program" : " programs") + " read from " + computer + ".";
    return computer + ": " + FetchFailureText(computer, fetch, login) + ".";
}

RegistrySourceScope::RegistrySourceScope(std::shared_ptr<RegistrySource> source) : source_(std::move(source))
{
    // The source is added on construction and removed in the destructor, so it is consulted only
    // while this object lives.
    AddRegistrySource(source_);
}

RegistrySourceScope::~RegistrySourceScope() { RemoveRegistrySource(source_); }

std::unique_ptr<RegistrySourceScope> ReadLiveWhenOn(const std::string& connectionText)
{
    const LiveAuditSettings settings = ReadLiveAuditSettings(connectionText);
    if (!settings.enabled)
        return nullptr;
    return std::make_unique<RegistrySourceScope>(std::make_shared<RemoteRegistrySource>(settings.login));
}

bool DescribeLiveConnection(const LiveAuditSettings& settings, const std::string& computer, RemoteFetch fetch,
                            std::string& text)
{
    int programs = 0;
    // A successful fetch is not enough. It is kept in a source of its own and scanned, so a
    // registry without a readable uninstall list is reported as NoUninstallList and the check
    // returns false.
    if (fetch.result == FetchResult::Read) {
        auto source = std::make_shared<RemoteRegistrySource>(settings.login);
        source->Keep(computer, fetch);
        const RegistrySourceScope scope(source);
        CSoftwareInventory inventory;
        if (inventory.Scan(computer) == -1)
            fetch = {FetchResult::NoUninstallList, "", nullptr};
        programs = inventory.Count();
    }
    text = FetchOutcomeText(computer, fetch, settings.login, programs);
    Trace("Test connection: %s", text.c_str());
    return fetch.result == FetchResult::Read;
}

bool CheckLiveConnection(const LiveAuditSettings& settings, const std::string& computer, std::string& text)
{
    return DescribeLiveConnection(settings, computer, FetchRemoteRegistry(settings.login, computer), text);
}

RegistryPrefetch::RegistryPrefetch(RemoteRegistryLogin login, std::vector<std::string> computers, int parallel,
                                   std::function<void(size_t)> fetched)
    : login_(std::move(login)), computers_(std::move(computers)), fetched_(std::move(fetched)),
      results_(computers_.size()), ready_(computers_.size(), false)
{
    // One thread per computer, up to `parallel` and at least one: 3 computers with parallel 8
    // start 3 threads, and parallel 0 starts 1. results_ and ready_ are sized before any thread
    // runs.
    const size_t threads = std::min(computers_.size(), static_cast<size_t>(std::max(parallel, 1)));
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back(&RegistryPrefetch::Work, this);
}

RegistryPrefetch::~RegistryPrefetch()
{
    // Stop comes first, so no worker claims another computer and running fetches are asked to
    // cancel; join then waits for each worker to return.
    Stop();
    for (auto& thread : threads_)
        thread.join();
}

void RegistryPrefetch::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancel_.Cancel();
}

void RegistryPrefetch::Work()
{
    for (;;) {
        size_t index = 0;
        {
            // Computers are claimed in index order under the lock, so fetches start in the run's
            // order; the fetch itself runs unlocked, so the workers overlap.
            const std::lock_guard lock(mutex_);
            if (stopping_ || next_ >= computers_.size())
                return;
            index = next_++;
        }
        RemoteFetch fetch = FetchRemoteRegistry(login_, computers_[index], &cancel_);
        {
            const std::lock_guard lock(mutex_);
            // Result and flag are set together under the lock, so Fetched never reports an index
            // whose result is not yet stored.
            results_[index] = std::move(fetch);
            ready_[index] = true;
        }
        done_.notify_all();
        // Called on the worker thread after the result is stored, so a listener that checks
        // Fetched(index) finds it ready.
        if (fetched_)
            fetched_(index);
    }
}

bool RegistryPrefetch::Fetched(size_t index) const
{
    const std::lock_guard lock(mutex_);
    return index < ready_.size() && ready_[index];
}

RemoteFetch RegistryPrefetch::Take(size_t index)
{
    std::unique_lock lock(mutex_);
    // Blocks until a worker has stored this index's result. `index` must be below the number of
    // computers, because this wait checks no bound.
    done_.wait(lock, [&] { return ready_[index]; });
    RemoteFetch fetch = std::move(results_[index]);
    lock.unlock();
    const std::string outcome =
        fetch.result == FetchResult::Read ? "read" : FetchFailureText(computers_[index], fetch, login_);
    Trace("Live reading of %s: %s", computers_[index].c_str(), outcome.c_str());
    return fetch;
}
