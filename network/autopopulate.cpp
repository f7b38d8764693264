/*
 * Adds found computers as new assets inside one transaction. AddFoundComputers starts the
 * transaction, runs AddOne for each computer in order and tallies each outcome. It then rolls back
 * for a dry run or commits. AddOne looks the net name up before inserting, so a name inserted
 * earlier in the same transaction already counts as known.
 */
#include "autopopulate.h"

#include "netfindstatements.h"

namespace {

AddOutcome AddOne(CADO& ado, const FoundComputer& computer, const std::string& noteDate)
{
    ColumnTable columns;
    ResultTable rows;
    const int known = ado.GetADOData(KnownComputerQuery(computer.netName), columns, rows);
    // A positive result counts as already known and a negative one as failed; only 0 goes on to
    // the insert.
    if (known != 0)
        return known > 0 ? AddOutcome::AlreadyKnown : AddOutcome::Failed;
    ResultTable key;
    return ado.ExecuteSQLGetID(FoundComputerInsert(computer, noteDate), key) == 1 ? AddOutcome::Added
                                                                                  : AddOutcome::Failed;
}

// Marks every row failed; used when the transaction cannot start or cannot commit.
AddReport AllFailed(size_t count)
{
    AddReport report;
    report.outcomes.assign(count, AddOutcome::Failed);
    report.failed = static_cast<int>(count);
    return report;
}

} // namespace

AddReport AddFoundComputers(CADO& ado, const std::vector<FoundComputer>& computers, const std::string& noteDate,
                            AddMode mode)
{
    // An empty list returns an empty report without starting a transaction.
    if (computers.empty())
        return {};
    if (ado.BeginTransaction() != 1)
        return AllFailed(computers.size());
    AddReport report;
    for (const FoundComputer& computer : computers) {
        const AddOutcome outcome = AddOne(ado, computer, noteDate);
        report.outcomes.push_back(outcome);
        report.added += outcome == AddOutcome::Added;
        report.alreadyKnown += outcome == AddOutcome::AlreadyKnown;
        report.failed += outcome == AddOutcome::Failed;
    }
    if (mode == AddMode::DryRun) {
        // The rollback's result is not checked, because the report already holds what Keep would
        // give.
        ado.RollbackTransaction();
        return report;
    }
    return ado.CommitTransaction() == 1 ? report : AllFailed(computers.size());
}
