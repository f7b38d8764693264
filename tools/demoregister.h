#pragma once
// A demo register for a sports club: departments, people, suppliers, equipment types, and a
// number of assets with tests due, overdue and recent, certificates, maintenance visits and,
// for the networked computers, installed software. The same count and day give the same file.

#include <string>

struct DemoOptions {
    int assets = 500;
    // The day the tests are due around, "YYYY-MM-DD"; empty for today.
    std::string today;
};

// The name of the demo's club, in the register's company row 1.
extern const char kDemoClubName[];

// False with `error` when the options cannot make a demo (a day that is no date, a negative count).
bool CheckDemoOptions(const DemoOptions& options, std::string& error);

// Writes the demo's tables and rows into `file`, a new, empty database file (a RegisterFiller).
bool WriteDemoRegister(const std::string& file, const DemoOptions& options, std::string& error);

// Creates the register `path` alone (which must not exist), as BuildRegisterFile does. Returns
// false with `error` on failure. `tamberly-db demo` makes the whole demo (see demo.h).
bool CreateDemoRegister(const std::string& path, const DemoOptions& options, std::string& error);
