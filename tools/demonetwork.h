#pragma once
// The demo club's network: a browse list of its domain (see browselist.h) beside the demo
// register, so that a network search finds computers at once. Its computers are this machine
// under the names that resolve anywhere ("localhost" and its own name) and one name that never
// resolves; its user accounts are the club's staff.

#include <string>

// Writes "RIVERSIDE.browse" beside the register at `registerFile` unless a browse list of that
// name is there already (it is kept). Returns false with `error` when it cannot be written;
// `path` receives its path.
bool WriteDemoBrowseList(const std::string& registerFile, std::string& path, std::string& error);
