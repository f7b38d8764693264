#pragma once
// What `tamberly-db check` finds in a register file: the date-time cells that are not in the
// register's own form ("YYYY-MM-DD HH:MM:SS"), which other programs wrote (see storeddate.h),
// and the file's own damage, as SQLite's integrity check reports it. The file is only read.

#include <string>
#include <vector>

struct ForeignDateCell {
    std::string table;
    std::string key; // "Asset_ID=11"; "rowid=5" in a table without a key column
    std::string column;
    std::string value;   // as stored, numbers written as SQLite writes them
    std::string reading; // how the register reads it: "07 March 2004 14:30:00", or "" for no date
};

struct RegisterCheck {
    std::vector<ForeignDateCell> dates; // in table, then key order
    std::vector<std::string> integrity; // the integrity check's findings; none when it says "ok"
    // A register on a server: its date-times are typed, so none can be in another form, and its
    // storage is the server's to check; only that it holds a register is checked.
    bool onServer = false;
    bool Clean() const { return dates.empty() && integrity.empty(); }
};

// Checks the register `path`. Returns false with `error` when it cannot be read as a register.
bool CheckRegister(const std::string& path, RegisterCheck& check, std::string& error);
