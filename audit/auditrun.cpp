#include "auditrun.h"

#include "cado.h"
#include "jetdate.h"
#include "registry.h"
#include "softwarestatements.h"
#include "valuetext.h"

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

    // Each name's key serves both the comparison and the look-up of its title.
    std::vector<std::string> keys;
    keys.reserve(inventory_.Names().size());
    for (const std::string& name : inventory_.Names())
        keys.push_back(TitleKey(name));
    std::unordered_set<int> installed;
    const bool saved = connection_.BeginTransaction() == 1 && RemoveStale(audit, keys, installed) &&
                       RecordFound(audit, keys, installed) &&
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

// Deletes the recorded installations whose title the computer no longer lists, comparing titles
// as the database does (without regard to the case of letters): a title whose case changed
// between versions is the same installation and keeps its state and note. Fills `installed` with
// the titles still recorded.
bool AuditRun::RemoveStale(ComputerAudit& audit, const std::vector<std::string>& keys,
                           std::unordered_set<int>& installed)
{
    const std::unordered_set<std::string_view> listed(keys.begin(), keys.end());
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(RecordedTitleIdsQuery(audit.assetId), columns, rows);
    if (count < 0)
        return false;
    std::optional<std::string> key;
    for (int r = 0; r < count; ++r) {
        const int titleId = CellToInt(rows.at(0, r));
        if (!titles_.KeyOf(connection_, titleId, key))
            return false;
        if (!key) // an installation of no title is no installation (no title names it)
            continue;
        if (listed.count(*key)) {
            installed.insert(titleId);
            continue;
        }
        if (connection_.ExecuteSQL(InstallationDeleteStatement(audit.assetId, titleId)) != 1)
            return false;
        ++audit.removed;
    }
    return true;
}

// Records every listed title the asset has no installation of, adding titles never seen before.
// The asset's installations were all read by RemoveStale inside this transaction, so whether one
// is recorded needs no query of its own; a name listed twice is recorded once. The new
// installations go in with one statement.
bool AuditRun::RecordFound(ComputerAudit& audit, const std::vector<std::string>& keys,
                           std::unordered_set<int>& installed)
{
    const std::vector<std::string>& names = inventory_.Names();
    if (watcher_.namesCounted)
        watcher_.namesCounted(static_cast<int>(names.size()));
    std::vector<int> newlyInstalled;
    for (size_t i = 0; i < names.size(); ++i) {
        bool added = false;
        const int titleId = titles_.FindOrAdd(connection_, names[i], keys[i], &added);
        if (titleId <= 0)
            return false;
        audit.newTitles += added;
        if (installed.insert(titleId).second)
            newlyInstalled.push_back(titleId);
        if (watcher_.nameDone)
            watcher_.nameDone(static_cast<int>(i));
    }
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
