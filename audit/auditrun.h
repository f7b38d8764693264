#pragma once
// The audit run: brings the register's record of installed software up to date for every asset
// with a network name. For each computer, in the order the database lists them, it reads the
// computer's programs (CSoftwareInventory) and, when they could be read, in one transaction:
//   1. finds the title of each name it lists, adding each title never seen before to the master
//      software list,
//   2. deletes the recorded installations no longer present,
//   3. records each installation not recorded before, with state "Audit" and note "Group Audit",
//   4. stamps the asset's Last_Audit with the time.
// Recorded installations still present keep their state and note. A computer whose registry
// cannot be read is skipped and keeps its Last_Audit. A computer is either audited whole or left
// untouched: any statement that fails rolls its transaction back, and the run goes on.
//
// With live reading (ReadLive) the computers' registries are fetched over the network several at
// once ahead of the run, which still writes them one after another in the same order.
//
// The run goes one computer a call, so that a window can stay responsive and stop between
// computers; AuditAll runs it to the end at once.

#include "cado.h"
#include "jetdate.h"
#include "liveaudit.h"
#include "softwareinventory.h"
#include "softwaretitles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

enum class AuditOutcome {
    Audited,     // the computer's installations are up to date and it is stamped
    Unreachable, // its registry or uninstall list could not be read: nothing changed
    NotSaved,    // the register refused a change: its transaction was rolled back, nothing changed
};

struct ComputerAudit {
    int assetId = 0;
    std::string netName;
    AuditOutcome outcome = AuditOutcome::Unreachable;
    int programs = 0;   // names the inventory listed
    int recorded = 0;   // installations recorded by this audit
    int removed = 0;    // installations deleted as no longer present
    int newTitles = 0;  // titles added to the master software list
    std::string reason; // unreachable: why, in words, when more is known than "no export found"
};

struct AuditSummary {
    int computers = 0; // with a network name
    int audited = 0;
    int unreachable = 0;
    int notSaved = 0;
    bool stopped = false; // stopped before the last computer
};

// What a run tells whoever watches it, as it goes; any of them may be left empty.
struct AuditWatcher {
    // The computer's programs were read; its database work begins.
    std::function<void(const std::string& netName)> auditing;
    // Before the computer's names are recorded, and after each (its zero-based position).
    std::function<void(int names)> namesCounted;
    std::function<void(int position)> nameDone;
    // The computer is done, whatever the outcome.
    std::function<void(const ComputerAudit&)> computerDone;
};

// Why a computer's registry cannot be read, in words, for the registry's error (registry.h) when
// it says more than that there is no export of it (a damaged export, or one without the
// uninstall list); "" otherwise.
std::string RegistryFailureText(long error);

class AuditRun {
public:
    // Runs on `connection`, stamping computers with the time `clock` gives.
    explicit AuditRun(CADO& connection, AuditWatcher watcher = {}, std::function<double()> clock = LocalNowDayCount);

    // Reads the computers through `source` (which the registry must be asking), fetching up to
    // `parallel` at once ahead of the run; `fetched` is called on a fetching thread after each
    // computer. Call before Start.
    void ReadLive(std::shared_ptr<RemoteRegistrySource> source, int parallel, std::function<void()> fetched = {});
    // Whether AuditNext can go on at once, without waiting for a computer's registry.
    bool NextReady() const;

    // Reads the computers to audit. Returns how many, or -1 when the query failed (the failure
    // has been reported; the run then has none).
    int Start();
    // Whether every computer has been handled, or the run was stopped.
    bool Done() const { return stopped_ || next_ >= computers_.size(); }
    // Audits the next computer; call only while not Done.
    ComputerAudit AuditNext();
    // Ends the run before the next computer.
    void Stop();
    const AuditSummary& Summary() const { return summary_; }

private:
    struct Computer {
        int assetId;
        std::string netName;
    };

    bool FindListedTitles(ComputerAudit& audit);
    bool RemoveStale(ComputerAudit& audit);
    bool RecordFound(ComputerAudit& audit);
    bool KeyListed(const std::string& key);
    void Count(const ComputerAudit& audit);

    void TakeFetch(const Computer& computer, ComputerAudit& audit);

    CADO& connection_;
    // A run commits a computer at a time; the file itself takes the run's changes at its end.
    std::optional<DeferredCheckpoints> deferred_;
    AuditWatcher watcher_;
    std::shared_ptr<RemoteRegistrySource> source_;
    int parallel_ = 1;
    std::function<void()> fetched_;
    std::unique_ptr<RegistryPrefetch> prefetch_;
    std::function<double()> clock_;
    CSoftwareInventory inventory_;
    TitleCache titles_;
    std::vector<Computer> computers_;
    // The computer being audited: the TitleKeys of the names it lists and their titles, in the
    // same order; the titles in order of key; its recorded titles, and those still listed (in
    // order of key). Kept from one computer to the next, so that their room is used again.
    std::vector<std::string> keys_;
    std::vector<int> listed_;
    std::vector<int> listedInOrder_;
    std::vector<int> recorded_;
    std::vector<int> installed_;
    std::unordered_set<std::string_view> listedKeys_; // made only when a title must be compared by name
    size_t next_ = 0;
    bool stopped_ = false;
    AuditSummary summary_;
};

// Live reading for one run, when `settings` switch it on: the live source is the registry's first
// for the life of the object, and the run fetches through it. `fetched` as for ReadLive.
class LiveRun {
public:
    LiveRun(AuditRun& run, const LiveAuditSettings& settings, std::function<void()> fetched = {});
    bool On() const { return source_ != nullptr; }

private:
    std::shared_ptr<RemoteRegistrySource> source_;
    std::unique_ptr<RegistrySourceScope> scope_;
};

// Runs a started run to its end and gives its summary.
AuditSummary RunToEnd(AuditRun& run);

// Runs the whole audit on `connection`. The summary's computers is -1 when the computers could
// not be read.
AuditSummary AuditAll(CADO& connection, const AuditWatcher& watcher = {},
                      std::function<double()> clock = LocalNowDayCount);
