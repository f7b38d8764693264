#pragma once
// The register's schema version, kept in the file's header (PRAGMA user_version), and the
// upgrade of an older register.
//
// The contract of a version:
//  - Version 1 is every register made before the version was kept: user_version 0 reads as 1.
//  - kRegisterVersion is the newest version, the one this program makes and writes: schema.sql
//    holds a register of that version, and `tamberly-db create` and `demo` stamp it.
//  - Step N turns a register of version N - 1 into one of version N, as schema.sql would make it
//    (a test compares the two), keeping every row. A new version is one step function and one
//    line in the table of steps (registerversion.cpp), and the same change in schema.sql.
//  - Opening an older register for writing upgrades it: first a copy of it as it is, made with
//    SQLite's online backup, goes beside it as NAME.before-upgrade-N (N the version it had; a
//    name taken already gets ".2", ".3" ...); then every missing step runs, in order, in one
//    transaction that also stamps the new version, so the register is upgraded whole or not at
//    all. Two programs opening it at once upgrade it once.
//  - A register of a newer version than this program's is never written: opening it for writing
//    is refused with a message naming both versions; it may be opened for reading (Mode=Read).
//  - A register opened for reading is read as it is, whatever its version.
//
// Versions and their steps:
//   1  the register as the first programs made it
//   2  the file says it is a register (PRAGMA application_id "TAMB"), so that a program can tell
//      it from any other SQLite file
//   3  the table Accounts_Agreed: per asset tag, the values of the fields exchanged with the
//      accounts ledger as both sides held them after the last synchronisation

#include <cstdint>
#include <string>

struct sqlite3;

constexpr int kRegisterVersion = 3;
// The file's application id from version 2 on: "TAMB" in ASCII.
constexpr int32_t kRegisterApplicationId = 0x54414D42;

// The table of version 3, as schema.sql makes it.
constexpr char kAccountsAgreedTable[] = "CREATE TABLE Accounts_Agreed (\n"
                                        "    Company_Asset_ID TEXT(20) COLLATE NOCASE PRIMARY KEY,\n"
                                        "    Cost_Price       TEXT,\n"
                                        "    Purchase_Date    TEXT,\n"
                                        "    Serial_Number    TEXT,\n"
                                        "    Dep_To_Date      TEXT,\n"
                                        "    Dept_Number      TEXT,\n"
                                        "    Details_1        TEXT,\n"
                                        "    Details_3        TEXT,\n"
                                        "    Employee         TEXT,\n"
                                        "    Purchase_Ref     TEXT\n"
                                        ");";

// The version of the open register: 1 when it was never stamped; -1 when it cannot be read.
int RegisterVersionOf(sqlite3* db);

// The version of the register file `path`, or of the register on the server it names, read
// without changing anything; -1 with `error` when it cannot be read as a register.
int ReadRegisterVersion(const std::string& path, std::string& error);

// Stamps the newest version on a new register being made (inside its transaction). Returns an
// SQLite result code.
int StampNewestVersion(sqlite3* db);

struct RegisterUpgrade {
    int from = 0;       // the version the register had
    int to = 0;         // the version it has now (from, when nothing was to be done)
    std::string backup; // the copy made before upgrading; "" when none was made
};

// Upgrades the open, writable register `db`, whose file is `path`, to kRegisterVersion as
// described above; a register of that version or a newer one is left alone. Returns false with
// `error` when the copy or a step failed: the register is then left as it was.
bool UpgradeRegister(sqlite3* db, const std::string& path, RegisterUpgrade& done, std::string& error);

// What the user is told.
std::string UpgradedText(const std::string& path, const RegisterUpgrade& done);
std::string NewerRegisterText(const std::string& path, int version);
