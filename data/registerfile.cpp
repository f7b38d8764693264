#include "registerfile.h"

#include "registercopy.h"
#include "serverlink.h"
#include "serverschema.h"

#include "openform.h"
#include "registerversion.h"
#include "sqliteerror.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace {

std::string AlreadyExists(const std::string& path)
{
    return "The file " + path + " already exists; a new register needs a new file name.";
}

// A new, empty file beside `path` to build the register in, made as a register file is made.
bool MakeWorkFile(const std::string& path, std::string& work, std::string& error)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".partial-%06x", static_cast<unsigned>(random() & 0xFFFFFF));
        work = path + suffix;
        const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = "Cannot create " + work + ": " + std::strerror(errno);
    return false;
}

// Renames the finished file to `path`, unless a file of that name has appeared meanwhile.
bool MoveIntoPlace(const std::string& work, const std::string& path, std::string& error)
{
    if (renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename without replacing: a hard link is just as exclusive.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(work.c_str(), path.c_str()) == 0) {
        ::unlink(work.c_str());
        return true;
    }
    error = errno == EEXIST ? AlreadyExists(path)
                            : "Cannot put the register in place as " + path + ": " + std::strerror(errno);
    return false;
}

// Runs one statement on `db`, keeping its first row's first column in `first`.
int RunPragma(sqlite3* db, const char* sql, std::string& first)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        first = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Reads the file alone, as its bytes stand (whatever may lie beside it), and checks that it holds
// a sound database: every page read and every table and index checked page by page. (The quick
// check leaves out matching each index against its table, which would make a backup of a large
// register take three times as long; a file cut short by a full disk breaks its pages.)
bool CheckFileAlone(const std::string& work, std::string& error)
{
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(SqliteName(work, OpenForm::Immutable).c_str(), &db, SqliteFlags(OpenForm::Immutable), nullptr);
    std::string verdict;
    if (rc == SQLITE_OK)
        rc = RunPragma(db, "PRAGMA quick_check(1)", verdict);
    if (rc != SQLITE_OK)
        error = DatabaseErrorText(db, rc);
    else if (verdict != "ok")
        error = "it does not read back whole (" + verdict + ")";
    sqlite3_close_v2(db);
    return rc == SQLITE_OK && verdict == "ok";
}

// Copies what the finished work file still holds in its write-ahead log into the file itself, and
// checks the file, before it takes the register's name. Closing the last connection copies the
// log too, but says nothing when the disk is full: the log would then be left beside a file that
// lacks part of the register, and only the file is renamed.
bool SealWorkFile(const std::string& path, const std::string& work, std::string& error)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(work.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A connection finds the log only when it first reads the file: until then it has none to copy.
    std::string version;
    if (rc == SQLITE_OK)
        rc = RunPragma(db, "PRAGMA schema_version", version);
    int logFrames = 0, copiedFrames = 0;
    if (rc == SQLITE_OK)
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc == SQLITE_OK && logFrames != copiedFrames)
        rc = SQLITE_BUSY; // another program is reading the unfinished file
    std::string why;
    if (rc != SQLITE_OK)
        why = DatabaseErrorText(db, rc);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK && CheckFileAlone(work, why))
        return true;
    error = "Cannot finish the register " + path + ": " + why + "; nothing was put in place as " + path + ".";
    return false;
}

void RemoveWorkFile(const std::string& work)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((work + suffix).c_str());
}

// Copies every page of the register `source`, as one read of it, into the empty file `work`.
bool CopyWithBackup(const std::string& source, const std::string& work, std::string& error)
{
    const OpenForm form = ChooseOpenForm(source, false);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(SqliteName(source, form).c_str(), &from, SqliteFlags(form), nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(work.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr);
    int pages = 0;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, 5000);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
        pages = backup ? sqlite3_backup_pagecount(backup) : 0;
        if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE)
            rc = sqlite3_errcode(to);
    }
    const bool copied = rc == SQLITE_DONE && pages > 0;
    if (!copied)
        error = "Cannot copy the register " + source + ": " +
                (rc == SQLITE_DONE                        ? "the file is empty; it holds no register"
                 : to && sqlite3_errcode(to) != SQLITE_OK ? DatabaseErrorText(to, sqlite3_errcode(to))
                                                          : sqlite3_errmsg(from));
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    return copied;
}

} // namespace

bool BuildRegisterFile(const std::string& path, const RegisterFiller& fill, std::string& error)
{
    if (::access(path.c_str(), F_OK) == 0) {
        error = AlreadyExists(path);
        return false;
    }
    std::string work;
    if (!MakeWorkFile(path, work, error))
        return false;
    if (fill(work, error) && SealWorkFile(path, work, error) && MoveIntoPlace(work, path, error))
        return true;
    RemoveWorkFile(work);
    return false;
}

bool UseWorkRegister(const std::string& path, const RegisterFiller& fill, const RegisterFiller& use, std::string& error)
{
    std::string work;
    if (!MakeWorkFile(path, work, error))
        return false;
    const bool used = fill(work, error) && use(work, error);
    RemoveWorkFile(work);
    return used;
}

bool WriteRegisterSchema(const std::string& file, std::string& error)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN;", nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, RegisterSchemaSql(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        rc = StampNewestVersion(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = "Cannot write the register's tables: " +
                (message && !IsDiskFull(db, rc) ? std::string(message) : DatabaseErrorText(db, rc));
    sqlite3_free(message);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

bool CreateRegister(const std::string& path, std::string& error)
{
    if (NamesServer(path))
        return CreateServerRegister(path, error);
    return BuildRegisterFile(path, WriteRegisterSchema, error);
}

bool BackupRegister(const std::string& source, const std::string& copy, std::string& error)
{
    // A register on a server is backed up into a register file, checked table by table.
    if (NamesServer(source))
        return CopyRegister(
            source, copy, [](const std::string&) {}, error);
    return BuildRegisterFile(
        copy, [&source](const std::string& work, std::string& e) { return CopyWithBackup(source, work, e); }, error);
}
