#include "auditrun.h"

#include "cado.h"
#include "jetdate.h"
#include "registry.h"
#include "softwarestatements.h"
#include "valuetext.h"

#include <algorithm>
#include <string_view>

std::string RegistryFailureText(long error)
{
    switch (error) {
    case RegError::kHandleEof:
        return "its registry cannot be read (export incomplete)";
    case RegError::kNotRegistryFile:
        return "its registry cannot be read (export unreadable)";
    case RegError::kFileNotFound:
        return "its registry cannot be read (its export holds no uninstall list)";
    default:
        return "";
    }
}

AuditRun::AuditRun(CADO& connection, AuditWatcher watcher, std::function<double()> clock)
    : connection_(connection), watcher_(std::move(watcher)), clock_(std::move(clock))
{
}

void AuditRun::ReadLive(std::shared_ptr<RemoteRegistrySource> source, int parallel, std::function<void()> fetched)
{
    source_ = std::move(source);
    parallel_ = parallel;
    fetched_ = std::move(fetched);
}

bool AuditRun::NextReady() const { return Done() || !prefetch_ || prefetch_->Fetched(next_); }

int AuditRun::Start()
{
    prefetch_.reset();
    computers_.clear();
    next_ = 0;
    stopped_ = false;
    summary_ = {};
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(ComputersToAuditQuery(), columns, rows);
    for (int r = 0; r < count; ++r)
        computers_.push_back({TextToInt(GetCellText(r, 0, rows)), GetCellText(r, 1, rows)});
    summary_.computers = static_cast<int>(computers_.size());
    titles_.Load(connection_);
    deferred_.emplace(connection_);
    if (source_ && !computers_.empty()) {
        std::vector<std::string> names;
        for (const Computer& computer : computers_)
            names.push_back(computer.netName);
        prefetch_ = std::make_unique<RegistryPrefetch>(source_->Login(), std::move(names), parallel_,
                                                       [fetched = fetched_](size_t) {
                                                           if (fetched)
                                                               fetched();
                                                       });
    }
    return count < 0 ? -1 : summary_.computers;
}

void AuditRun::Stop()
{
    if (!Done())
        summary_.stopped = true;
    stopped_ = true;
    prefetch_.reset();
}

// Hands the computer's fetch to the registry source, which the inventory's scan then reads.
void AuditRun::TakeFetch(const Computer& computer, ComputerAudit& audit)
{
    RemoteFetch fetch = prefetch_->Take(next_ - 1);
    if (fetch.result != FetchResult::Read)
        audit.reason = FetchFailureText(computer.netName, fetch, source_->Login());
    source_->Keep(computer.netName, std::move(fetch));
}

ComputerAudit AuditRun::AuditNext()
{
    const Computer& computer = computers_[next_++];
    ComputerAudit audit;
    audit.assetId = computer.assetId;
    audit.netName = computer.netName;
    if (prefetch_)
        TakeFetch(computer, audit);
    if (inventory_.Scan(computer.netName) == -1) {
        audit.outcome = AuditOutcome::Unreachable;
        if (audit.reason.empty())
            audit.reason = RegistryFailureText(inventory_.Failure());
        Count(audit);
        return audit;
    }
    audit.programs = inventory_.Count();
    if (watcher_.auditing)
        watcher_.auditing(computer.netName);

    const std::vector<std::string>& names = inventory_.Names();
    keys_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        MakeTitleKey(names[i], keys_[i]);
    const bool saved = connection_.BeginTransaction() == 1 && FindListedTitles(audit) && RemoveStale(audit) &&
                       RecordFound(audit) &&
                       connection_.ExecuteSQL(AuditStampStatement(computer.assetId, clock_())) == 1 &&
                       connection_.CommitTransaction() == 1;
    if (saved) {
        audit.outcome = AuditOutcome::Audited;
        titles_.Keep();
    } else {
        // A failed statement may already have ended the transaction; whatever ran of it is undone,
        // so that nothing of this computer is left half written.
        connection_.RollbackTransaction();
        titles_.Drop();
        audit.outcome = AuditOutcome::NotSaved;
        audit.recorded = audit.removed = audit.newTitles = 0;
    }
    Count(audit);
    return audit;
}

// Finds the title of every name the computer lists, adding titles never seen before.
bool AuditRun::FindListedTitles(ComputerAudit& audit)
{
    const std::vector<std::string>& names = inventory_.Names();
    if (watcher_.namesCounted)
        watcher_.namesCounted(static_cast<int>(names.size()));
    listed_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        bool added = false;
        listed_[i] = titles_.FindOrAdd(connection_, names[i], keys_[i], &added);
        if (listed_[i] <= 0)
            return false;
        audit.newTitles += added;
        if (watcher_.nameDone)
            watcher_.nameDone(static_cast<int>(i));
    }
    listedInOrder_ = listed_;
    std::sort(listedInOrder_.begin(), listedInOrder_.end());
    listedKeys_.clear();
    return true;
}

// Deletes the recorded installations whose title the computer no longer lists, comparing titles
// as the database does (without regard to the case of letters): a title whose case changed
// between versions is the same installation and keeps its state and note. A recorded title that
// is one of the listed titles is still listed; any other (one the database holds twice under
// names that differ only in case, say) is compared by its name.
bool AuditRun::RemoveStale(ComputerAudit& audit)
{
    installed_.clear();
    if (connection_.ReadKeys(RecordedTitleIdsQuery(audit.assetId), recorded_) < 0)
        return false;
    std::optional<std::string> key;
    for (const int titleId : recorded_) {
        if (std::binary_search(listedInOrder_.begin(), listedInOrder_.end(), titleId)) {
            installed_.push_back(titleId);
            continue;
        }
        if (!titles_.KeyOf(connection_, titleId, key))
            return false;
        if (!key) // an installation of no title is no installation (no title names it)
            continue;
        if (KeyListed(*key)) {
            installed_.push_back(titleId);
            continue;
        }
        if (connection_.ExecuteSQL(InstallationDeleteStatement(audit.assetId, titleId)) != 1)
            return false;
        ++audit.removed;
    }
    std::sort(installed_.begin(), installed_.end());
    return true;
}

bool AuditRun::KeyListed(const std::string& key)
{
    if (listedKeys_.empty())
        listedKeys_.insert(keys_.begin(), keys_.end());
    return listedKeys_.count(key) > 0;
}

// Records every listed title the asset has no installation of. The asset's installations were
// all read by RemoveStale inside this transaction, so whether one is recorded needs no query of
// its own; a title listed twice is recorded once. The new installations go in with one statement.
bool AuditRun::RecordFound(ComputerAudit& audit)
{
    std::vector<int> newlyInstalled;
    std::unordered_set<int> seen;
    for (const int titleId : listed_)
        if (!std::binary_search(installed_.begin(), installed_.end(), titleId) && seen.insert(titleId).second)
            newlyInstalled.push_back(titleId);
    if (newlyInstalled.empty())
        return true;
    if (connection_.ExecuteSQL(InstallationsInsertStatement(audit.assetId, newlyInstalled, kAuditState, kAuditNote)) !=
        1)
        return false;
    audit.recorded = static_cast<int>(newlyInstalled.size());
    return true;
}

void AuditRun::Count(const ComputerAudit& audit)
{
    switch (audit.outcome) {
    case AuditOutcome::Audited:
        ++summary_.audited;
        break;
    case AuditOutcome::Unreachable:
        ++summary_.unreachable;
        break;
    case AuditOutcome::NotSaved:
        ++summary_.notSaved;
        break;
    }
    if (watcher_.computerDone)
        watcher_.computerDone(audit);
}

AuditSummary AuditAll(CADO& connection, const AuditWatcher& watcher, std::function<double()> clock)
{
    AuditRun run(connection, watcher, std::move(clock));
    if (run.Start() < 0) {
        AuditSummary failed;
        failed.computers = -1;
        return failed;
    }
    return RunToEnd(run);
}

AuditSummary RunToEnd(AuditRun& run)
{
    while (!run.Done())
        run.AuditNext();
    return run.Summary();
}

LiveRun::LiveRun(AuditRun& run, const LiveAuditSettings& settings, std::function<void()> fetched)
{
    if (!settings.enabled)
        return;
    source_ = std::make_shared<RemoteRegistrySource>(settings.login);
    scope_ = std::make_unique<RegistrySourceScope>(source_);
    run.ReadLive(source_, settings.parallel, std::move(fetched));
}
