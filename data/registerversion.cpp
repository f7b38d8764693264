/*
 * Keeps the register's schema version in the file's user_version and raises an older register to
 * kRegisterVersion. UpgradeRegister reads the version, takes the write lock, reads it again,
 * copies the file with BackupRegister under a name BackupName finds free, then has RunSteps run
 * each step newer than the old version and stamp the newest, all in one transaction that is
 * committed whole or rolled back. ReadRegisterVersion answers the same question for a file or,
 * when the path names a server, asks the server. The static_assert ties the length of kSteps to
 * kRegisterVersion.
 */
#include "registerversion.h"

#include "openform.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"

#include <iterator>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Version 2: the file says it is a register.
int NameTheFileARegister(sqlite3* db)
{
    const std::string pragma = "PRAGMA application_id = " + std::to_string(kRegisterApplicationId);
    return sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

// Version 3: what the register and the accounts ledger last agreed on.
int RememberTheAccountsAgreement(sqlite3* db)
{
    return sqlite3_exec(db, kAccountsAgreedTable, nullptr, nullptr, nullptr);
}

// The step that makes version `kSteps[i].version` of the one before it.
struct Step {
    // The version this step produces; RunSteps runs it only when it is above the register's
    // version, so a register of version 2 runs only the step to 3.
    int version;
    int (*run)(sqlite3* db);
};

// Keep in ascending order of version: RunSteps runs the entries in array order.
constexpr Step kSteps[] = {
    {2, NameTheFileARegister},
    {3, RememberTheAccountsAgreement},
};

// With kRegisterVersion 3 there must be exactly two entries, one for version 2 and one for version
// 3.
static_assert(std::size(kSteps) == kRegisterVersion - 1, "a step for every version after the first");

int SetVersion(sqlite3* db, int version)
{
    const std::string pragma = "PRAGMA user_version = " + std::to_string(version);
    return sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

// A file name beside `path` for the copy made before upgrading from `version`, not yet taken.
std::string BackupName(const std::string& path, int version)
{
    const std::string name = path + ".before-upgrade-" + std::to_string(version);
    std::string candidate = name;
    // Tries NAME.before-upgrade-N, then NAME.before-upgrade-N.2, .3 and so on up to .999; past
    // that the last candidate is returned whether taken or not, and BackupRegister refuses an
    // existing file.
    for (int n = 2; ::access(candidate.c_str(), F_OK) == 0 && n < 1000; ++n)
        candidate = name + "." + std::to_string(n);
    return candidate;
}

// Uses the connection's own message only when its last error is this same code, otherwise the
// generic text for `rc`.
std::string Reason(sqlite3* db, int rc) { return sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// Runs the missing steps and stamps the new version. The caller holds the transaction.
int RunSteps(sqlite3* db, int from)
{
    // Once a step fails, `rc` keeps later steps from running and the version is not stamped.
    int rc = SQLITE_OK;
    for (const Step& step : kSteps)
        if (step.version > from && rc == SQLITE_OK)
            rc = step.run(db);
    return rc == SQLITE_OK ? SetVersion(db, kRegisterVersion) : rc;
}

} // namespace

int RegisterVersionOf(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    // An unstamped file reads as 0 and becomes 1; -1 from a failed read stays -1.
    return version == 0 ? 1 : version;
}

int ReadRegisterVersion(const std::string& path, std::string& error)
{
    if (NamesServer(path)) {
        DbError failure;
        const auto link = ServerLink::Open(path, failure);
        // On a server the version is read over the link; when the link cannot open, its failure
        // text becomes the error.
        const int version = link ? ServerRegisterVersion(*link, error) : -1;
        if (!link)
            error = failure.description;
        if (version < 0)
            error = "Cannot read the register " + path + ": " + error;
        return version;
    }
    sqlite3* db = nullptr;
    int version = -1;
    if (OpenForReading(path, &db) == SQLITE_OK)
        version = RegisterVersionOf(db);
    // `db` can be null only when opening could not allocate a connection.
    if (version < 0)
        error = "Cannot read the register " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return version;
}

int StampNewestVersion(sqlite3* db) { return SetVersion(db, kRegisterVersion); }

bool UpgradeRegister(sqlite3* db, const std::string& path, RegisterUpgrade& done, std::string& error)
{
    done = {};
    // from and to start equal so every early return reports no change.
    done.from = done.to = RegisterVersionOf(db);
    if (done.from < 0) {
        error = "Cannot read the version of the register " + path + ": " + sqlite3_errmsg(db);
        return false;
    }
    if (done.from >= kRegisterVersion)
        return true;
    // The write lock first, so that of two programs opening the register at once one upgrades it
    // and the other finds it upgraded.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Read again under the lock: another program may have upgraded between the first read and
    // BEGIN IMMEDIATE, and then no steps run and the empty transaction is committed.
    if (rc == SQLITE_OK)
        done.from = done.to = RegisterVersionOf(db);
    if (rc == SQLITE_OK && done.from < kRegisterVersion) {
        // The copy reads what is committed: the register as it is before this transaction.
        const std::string backup = BackupName(path, done.from);
        if (!BackupRegister(path, backup, error)) {
            // Ends the transaction so the write lock is released before returning.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            error = "The register " + path + " was not upgraded, because no copy of it could be made first: " + error;
            return false;
        }
        done.backup = backup;
        rc = RunSteps(db, done.from);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = "The register " + path + " could not be upgraded from version " + std::to_string(done.from) +
                " to version " + std::to_string(kRegisterVersion) + " and was left as it was: " + Reason(db, rc);
        // A failed COMMIT may already have ended the transaction; ROLLBACK is sent only while one
        // is still open.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        done.to = done.from;
        return false;
    }
    // Read back from the file, so `to` reports what was actually committed.
    done.to = RegisterVersionOf(db);
    return true;
}

std::string UpgradedText(const std::string& path, const RegisterUpgrade& done)
{
    return "The register " + path + " was upgraded from version " + std::to_string(done.from) + " to version " +
           std::to_string(done.to) + " for this program. A copy of it as it was is " + done.backup + ".";
}

std::string NewerRegisterText(const std::string& path, int version)
{
    return "The register " + path + " is of version " + std::to_string(version) +
           ", made by a newer program; this program knows registers up to version " + std::to_string(kRegisterVersion) +
           " and may only read it.";
}
