/*
 * Makes a version-1 register at `path` by running the schema file VERSION1_SCHEMA through SQLite
 * in one transaction in WAL mode.
 */
#include "olderregister.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

void MakeVersion1Register(const std::string& path)
{
    std::ifstream file(VERSION1_SCHEMA);
    std::stringstream schema;
    schema << file.rdbuf();
    // An unreadable or empty schema ends the function here with a fatal failure.
    ASSERT_FALSE(schema.str().empty()) << "cannot read " << VERSION1_SCHEMA;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL; BEGIN; " + schema.str() + " COMMIT;").c_str(), nullptr,
                                nullptr, &message);
    // Copied before sqlite3_free, and the database is closed before the assertion so a failure
    // leaves nothing open.
    const std::string said = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << said;
}
