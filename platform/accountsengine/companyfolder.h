#pragma once
// The stand-in accounts system's files. An accounts folder names its company in a small file
// COMPANY (one line: the company's folder, relative to the accounts folder or absolute). The
// company's folder holds
//
//   fixedassets.csv   the fixed-asset ledger: a CSV table (csvtable.h) whose header holds at least
//                     the field names of kLedgerFields, in any order; other columns are kept
//   users.csv         the company's users: header NAME,PASSWORD_HASH; the hash is libsodium's
//                     crypto_pwhash_str text, so no password is kept
//   fixedassets.lock  taken (flock) while the ledger is being written
//   .~lock.fixedassets.csv#  LibreOffice's lock, there while a spreadsheet has the ledger open:
//                     the ledger is then neither read nor written
//
// Rows of nothing but empty fields are dropped when the ledger is read; a ledger separated by
// semicolons is refused as such. Writing it keeps its permission bits, owner and group.
// A company without a ledger file has no fixed assets yet; its first write creates the file.

#include "csvtable.h"

#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

constexpr const char* kLedgerFields[] = {"ASSET_REF",     "ASSET_CAT",   "COST_PRICE",  "PURCHASE_DATE",
                                         "SERIAL_NUMBER", "DEP_TO_DATE", "DEPT_NUMBER", "DETAILS_1",
                                         "DETAILS_2",     "DETAILS_3",   "EMPLOYEE",    "PURCHASE_REF"};
constexpr const char kCompanyFile[] = "COMPANY";
constexpr const char kLedgerFile[] = "fixedassets.csv";
constexpr const char kUsersFile[] = "users.csv";
constexpr const char kLockFile[] = "fixedassets.lock";

// The company of an accounts folder: its COMPANY file's first line, joined to `folder` unless it
// is absolute. False with `error` when the file is missing or names nothing.
bool CompanyOfFolder(const std::string& folder, std::string& company, std::string& error);

// True when the company's users include `user` with that password. False with an `error` that
// names the company and the user, never the password.
bool CheckLogin(const std::string& company, const std::string& user, const std::string& password, std::string& error);

// The hash to keep in users.csv for a password (crypto_pwhash_str, interactive limits).
bool HashPassword(const std::string& password, std::string& hash);

// The fixed-asset ledger of one company, read once and written back whole.
class LedgerFile {
public:
    // Reads the company's ledger. False with `error` naming the file and line when it is not a
    // ledger (see ParseCsv; a missing field column is reported on line 1).
    bool Load(const std::string& company, std::string& error);
    // Writes the table back: takes the lock, refuses when another program holds it or has
    // changed the file since Load, then replaces the file through a temporary one. False with
    // `error` (the file is then as the other program left it).
    bool Save(std::string& error);

    CsvTable table;

private:
    struct Identity {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const Identity& o) const;
    };
    static Identity IdentityOf(const std::string& path);

    std::string company_;
    Identity read_;
};

// A company made from scratch (the demo's and the tests' ledgers): writes `accountsFolder`/COMPANY
// naming `companyFolder`, and in that folder the users and the ledger. `users` pairs names with
// passwords, which are kept hashed.
struct LedgerUser {
    std::string name;
    std::string password;
};
bool CreateCompany(const std::string& accountsFolder, const std::string& companyFolder,
                   const std::vector<LedgerUser>& users, const CsvTable& ledger, std::string& error);
