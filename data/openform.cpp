#include "openform.h"

#include "dateadd.h"
#include "storeddate.h"

#include <cctype>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

namespace {

// The file's name as a URI that opens it read-only (and immutable), every character that could
// change the URI's meaning percent-encoded.
std::string ReadOnlyUri(const std::string& path, bool immutable)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = !path.empty() && path.front() == '/' ? "file://" : "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // Example: a blank (0x20) becomes "%20", high nibble 2 then low nibble 0.
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

} // namespace

OpenForm ChooseOpenForm(const std::string& path, bool readOnlyAsked)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // The folder must be writable too, because WAL mode creates its "-wal" and "-shm" files beside
    // the database.
    if (!readOnlyAsked && access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0)
        return OpenForm::ReadWrite;
    // Immutable skips locking and ignores any log, so it is chosen only when no "-wal" file
    // exists.
    return access((path + "-wal").c_str(), F_OK) == 0 ? OpenForm::ReadOnly : OpenForm::Immutable;
}

std::string SqliteName(const std::string& path, OpenForm form)
{
    if (form != OpenForm::ReadWrite)
        return ReadOnlyUri(path, form == OpenForm::Immutable);
    // A name that looks like a URI is still a file name.
    return strncasecmp(path.c_str(), "file:", 5) == 0 ? "./" + path : path;
}

int SqliteFlags(OpenForm form)
{
    return SQLITE_OPEN_NOMUTEX |
           (form == OpenForm::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

int SetUpConnection(sqlite3* db, bool writable)
{
    const char* pragmas = !writable
                              ? "PRAGMA foreign_keys=OFF;"
                              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=1; "
                                "PRAGMA foreign_keys=OFF;";
    int rc = sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
    // Each step runs only if the previous one succeeded, so the first failing code is returned.
    if (rc == SQLITE_OK)
        rc = RegisterDateAdd(db);
    if (rc == SQLITE_OK)
        rc = RegisterStoredDate(db);
    return rc;
}

namespace {

int OpenAndReadHeader(const std::string& path, OpenForm form, sqlite3** db)
{
    int rc = sqlite3_open_v2(SqliteName(path, form).c_str(), db, SqliteFlags(form), nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_stmt* probe = nullptr;
    // Reading page_count forces SQLite to read the header, so an unreadable file fails here rather
    // than at a later query.
    rc = sqlite3_prepare_v2(*db, "PRAGMA page_count", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(*db);
    sqlite3_finalize(probe);
    return rc;
}

} // namespace

int OpenForReading(const std::string& path, sqlite3** db)
{
    const OpenForm form = ChooseOpenForm(path, true);
    const int rc = OpenAndReadHeader(path, form, db);
    // Only a failed ReadOnly open is retried; Immutable and ReadWrite results are returned as they
    // are.
    if (rc == SQLITE_OK || form != OpenForm::ReadOnly)
        return rc;
    // A log beside a register on a read-only medium cannot be read without its index file.
    sqlite3_close_v2(*db);
    return OpenAndReadHeader(path, OpenForm::Immutable, db);
}
