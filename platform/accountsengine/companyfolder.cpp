/*
 * Keeps a company's files in folders. A pointer file in the accounts folder names the company
 * folder. A users CSV holds names with libsodium password hashes, and a ledger CSV is read into
 * LedgerFile and written back. LedgerFile::Load records the ledger's identity (existence, inode,
 * size, modification time). Save writes only while the lock file is held, no spreadsheet lock
 * stands beside the ledger and that identity is unchanged, so Load must come before Save.
 * CreateCompany writes all three files for a new company.
 */
#include "companyfolder.h"

#include "files.h"
#include "locations.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An absolute name or an empty folder gives the name alone; otherwise one slash joins them: ("/a",
// "b") and ("/a/", "b") both give "/a/b".
std::string Join(const std::string& folder, const std::string& name)
{
    if (name.starts_with('/') || folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A spreadsheet that saves with semicolons (as many locales do) makes a ledger of one column.
bool SeparatedBySemicolons(std::string_view text)
{
    // Only the first line is examined: "DATE;AMOUNT" counts as semicolon-separated, but
    // "DATE;NOTE,AMOUNT" does not, since it also holds a comma.
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    return header.find(';') != std::string_view::npos && header.find(',') == std::string_view::npos;
}

// The rows of nothing but empty fields that spreadsheets leave after the last record.
void DropBlankRows(CsvTable& table)
{
    // all_of is true for a row with no fields too, so such rows are dropped as well.
    std::erase_if(table.rows, [](const std::vector<std::string>& row) {
        return std::all_of(row.begin(), row.end(), [](const std::string& field) { return field.empty(); });
    });
}

// LibreOffice keeps ".~lock.NAME#" beside a file it has open: one line of user name, host, system
// user, date and profile, parted by commas. Who holds it, in words; "" when there is no lock.
std::string SpreadsheetHolder(const std::string& company)
{
    std::string text;
    if (!ReadWholeFile(Join(company, std::string(".~lock.") + kLedgerFile + "#"), text))
        return "";
    std::vector<std::string> fields;
    // Only the text before the first semicolon or line break is split.
    std::string_view line = std::string_view(text).substr(0, text.find_first_of(";\r\n"));
    for (size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
        fields.emplace_back(line.substr(0, comma));
    fields.emplace_back(line);
    // Pads a short line with empty fields and drops any after the fourth: "A,H,S,T" gives "A (S on
    // H) since T", and ",H,," gives "someone (on H)".
    fields.resize(4);
    // When the name comes from the third field, that field equals it, so only the host is added.
    const std::string& name = !fields[0].empty() ? fields[0] : !fields[2].empty() ? fields[2] : "someone";
    std::string holder = name;
    if (!fields[2].empty() && fields[2] != name)
        holder += " (" + fields[2] + (fields[1].empty() ? "" : " on " + fields[1]) + ")";
    else if (!fields[1].empty())
        holder += " (on " + fields[1] + ")";
    return fields[3].empty() ? holder : holder + " since " + fields[3];
}

// True means the ledger must not be touched, and only then is error set.
bool OpenInASpreadsheet(const std::string& company, std::string& error)
{
    const std::string holder = SpreadsheetHolder(company);
    if (holder.empty())
        return false;
    error = "The ledger " + Join(company, kLedgerFile) + " is open in a spreadsheet by " + holder +
            ". Nothing was read or written: close it there (saving it as CSV), then synchronise again.";
    return true;
}

bool ReadTable(const std::string& path, CsvTable& table, std::string& error)
{
    std::string text;
    if (!ReadWholeFile(path, text, &error))
        return false;
    return ParseCsv(text, path, table, error);
}

// Holds the ledger's lock file locked while it lives.
class LedgerLock {
public:
    // O_CREAT makes the lock file on first use; LOCK_NB makes a lock held elsewhere fail at once
    // instead of waiting, and a failed open also leaves it unlocked.
    explicit LedgerLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~LedgerLock()
    {
        if (fd_ >= 0)
            close(fd_); // gives the lock back
    }
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;
    bool Locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

} // namespace

bool CompanyOfFolder(const std::string& folder, std::string& company, std::string& error)
{
    const std::string path = Join(folder, kCompanyFile);
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "There is no company in the folder " + folder + " (it holds no file " + kCompanyFile + ").";
        return false;
    }
    // The first line names the company folder, taken relative to this folder unless it is
    // absolute; a line break at the very start gives an empty name and an error.
    const std::string name = text.substr(0, text.find_first_of("\r\n"));
    if (name.empty()) {
        error = "The file " + path + " names no company folder.";
        return false;
    }
    company = Join(folder, name);
    return true;
}

bool CheckLogin(const std::string& company, const std::string& user, const std::string& password, std::string& error)
{
    CsvTable users;
    if (!ReadTable(Join(company, kUsersFile), users, error)) {
        error = "There is no company in " + company + ": " + error;
        return false;
    }
    const int nameColumn = users.ColumnOf("NAME");
    const int hashColumn = users.ColumnOf("PASSWORD_HASH");
    if (nameColumn < 0 || hashColumn < 0) {
        error = Join(company, kUsersFile) + ", line 1: the header must name NAME and PASSWORD_HASH.";
        return false;
    }
    // sodium_init returns below zero only on failure and may be called again after it has
    // succeeded.
    if (sodium_init() < 0) {
        error = "The encryption library cannot start.";
        return false;
    }
    // Names match without regard to case, and only the first matching row is tried: a wrong
    // password there ends the search, and an unknown user gets the same message.
    for (const auto& row : users.rows) {
        if (strcasecmp(row[static_cast<size_t>(nameColumn)].c_str(), user.c_str()) != 0)
            continue;
        // The stored hash text carries its own algorithm settings, which the check uses; 0 means
        // the password matches.
        if (crypto_pwhash_str_verify(row[static_cast<size_t>(hashColumn)].c_str(), password.data(), password.size()) ==
            0)
            return true;
        break;
    }
    error = "The user name or password is not correct: user \"" + user + "\" cannot log on to the company in " +
            company + ".";
    return false;
}

bool HashPassword(const std::string& password, std::string& hash)
{
    char text[crypto_pwhash_STRBYTES];
    // Interactive limits; the result is a NUL-terminated text that fits crypto_pwhash_STRBYTES and
    // is stored as it is in the users file.
    if (sodium_init() < 0 ||
        crypto_pwhash_str(text, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    hash = text;
    return true;
}

bool LedgerFile::Identity::operator==(const Identity& o) const
{
    // Equal only when existence, inode, size and modification time to the nanosecond all match;
    // two reads of a missing file both give the empty identity and compare equal.
    return exists == o.exists && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

LedgerFile::Identity LedgerFile::IdentityOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_ino, info.st_size, info.st_mtim};
}

bool LedgerFile::Load(const std::string& company, std::string& error)
{
    company_ = company;
    const std::string path = Join(company, kLedgerFile);
    read_ = IdentityOf(path);
    table = {};
    // A missing ledger loads as an empty table with the standard header, and read_ records it as
    // absent, so Save refuses if a file has appeared there since.
    if (!read_.exists) {
        table.header.assign(std::begin(kLedgerFields), std::end(kLedgerFields));
        return true;
    }
    if (OpenInASpreadsheet(company, error))
        return false;
    std::string text;
    if (!ReadWholeFile(path, text, &error))
        return false;
    // Checked before parsing, because a semicolon ledger would parse as a single column and be
    // reported only as a missing column.
    if (SeparatedBySemicolons(text)) {
        error = path + ", line 1: the fields are separated by semicolons; the ledger's separator must be a comma "
                       "(save it as CSV with the comma as the field separator).";
        return false;
    }
    if (!ParseCsv(text, path, table, error))
        return false;
    DropBlankRows(table);
    for (const char* field : kLedgerFields) {
        if (table.ColumnOf(field) < 0) {
            error = path + ", line 1: the column " + field + " is missing from the header.";
            return false;
        }
    }
    return true;
}

bool LedgerFile::Save(std::string& error)
{
    const std::string path = Join(company_, kLedgerFile);
    // The lock is taken first, so the spreadsheet check, the identity check and the write all
    // happen while no other holder of this lock file can write.
    const LedgerLock lock(Join(company_, kLockFile));
    if (!lock.Locked()) {
        error = "The ledger " + path +
                " is being written by another program. Nothing was written; "
                "synchronise again when it has finished.";
        return false;
    }
    if (OpenInASpreadsheet(company_, error))
        return false;
    if (!(IdentityOf(path) == read_)) {
        error = "The ledger " + path +
                " was changed by another program after it was read. Nothing was "
                "written, so that those changes are kept; synchronise again.";
        return false;
    }
    if (!WriteFileKeepingMode(path, FormatCsv(table), 0644, &error))
        return false;
    // Records the new identity so a second Save without a new Load is not refused.
    read_ = IdentityOf(path);
    return true;
}

bool CreateCompany(const std::string& accountsFolder, const std::string& companyFolder,
                   const std::vector<LedgerUser>& users, const CsvTable& ledger, std::string& error)
{
    const std::string company = Join(accountsFolder, companyFolder);
    if (!MakeFolders(company)) {
        error = "Cannot create the folder " + company + ".";
        return false;
    }
    CsvTable userTable{{"NAME", "PASSWORD_HASH"}, {}, false};
    // Every password is hashed before any file is written, so a hashing failure leaves only the
    // created folder.
    for (const auto& user : users) {
        std::string hash;
        if (!HashPassword(user.password, hash)) {
            error = "Cannot hash the password of the user " + user.name + ".";
            return false;
        }
        userTable.rows.push_back({user.name, hash});
    }
    // The pointer file names the company folder for CompanyOfFolder to read back; only the users
    // file gets mode 0600, and the writes stop at the first failure.
    return WriteFileReplacing(Join(accountsFolder, kCompanyFile), companyFolder + "\n", 0644, &error) &&
           WriteFileReplacing(Join(company, kUsersFile), FormatCsv(userTable), 0600, &error) &&
           WriteFileReplacing(Join(company, kLedgerFile), FormatCsv(ledger), 0644, &error);
}
