#pragma once
// Moving a whole register between its two homes, a file and a PostgreSQL server, either way
// (`tamberly-db copy FROM TO`). Each is named as a connection names it: a register file, or a
// libpq URI or connection string (serverlink.h).
//
// The receiving side is written in one transaction (a file is built under a temporary name and
// renamed into place, see registerfile.h), so that it holds the whole register or nothing. A
// target that already holds a register (an existing file, a database holding tables) is refused.
// Afterwards the row count and the keys of every table are compared on both sides; a difference
// is reported as a failure.

#include <functional>
#include <string>
#include <vector>

// The register's tables, in the schema's order.
std::vector<std::string> RegisterTables();

using CopyProgress = std::function<void(const std::string& line)>;

bool CopyRegister(const std::string& from, const std::string& to, const CopyProgress& progress, std::string& error);
