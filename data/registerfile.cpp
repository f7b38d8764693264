#include "registerfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

bool CreateRegister(const std::string& path, std::string& error)
{
    // Creating the file exclusively is the refusal of an existing one, without a race.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        error = errno == EEXIST ? "The file " + path + " already exists; a new register needs a new file name."
                                : "Cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN;", nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, RegisterSchemaSql(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = "Cannot create the register " + path + ": " + (message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        sqlite3_close_v2(db);
        ::unlink(path.c_str());
        return false;
    }
    sqlite3_close_v2(db);
    return true;
}
