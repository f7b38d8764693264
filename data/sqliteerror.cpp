/*
 * Turns a failed SQLite result into the words shown to the user, naming a full disk by one fixed
 * text whether SQLite reports SQLITE_FULL or an I/O error whose system errno is ENOSPC or EDQUOT.
 */
#include "sqliteerror.h"

#include <cerrno>
#include <sqlite3.h>

const char kDiskFullText[] = "the disk is full";

bool IsDiskFull(sqlite3* db, int resultCode)
{
    const int primary = resultCode & 0xFF;
    if (primary == SQLITE_FULL)
        return true;
    if (primary != SQLITE_IOERR || !db)
        return false;
    const int system = sqlite3_system_errno(db);
    return system == ENOSPC || system == EDQUOT;
}

std::string DatabaseErrorText(sqlite3* db, int resultCode)
{
    if (IsDiskFull(db, resultCode))
        return kDiskFullText;
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
}
