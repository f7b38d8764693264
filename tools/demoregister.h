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

// Creates `path` (which must not exist) and fills it, working under a temporary name and
// renaming the file into place once complete (see BuildRegisterFile). Returns false with `error`
// on failure.
bool CreateDemoRegister(const std::string& path, const DemoOptions& options, std::string& error);
