#pragma once
// tamberly-db check: lists what other programs wrote into a register that is not in its own
// form (a date-time cell a line: table, key, column, value, and how the register reads it) and
// runs SQLite's integrity check. It only reads the file.

#include <iosfwd>
#include <string>

// Returns the exit status: 0 when nothing was found, 1 when something was or the file cannot be
// read as a register.
int CheckCommand(const std::string& file, std::ostream& out, std::ostream& err);
