#pragma once
// Registry exports for the demo register's networked computers, in the "registry" folder beside
// it, so that an audit can run at once. Each computer lists most of the programs the register
// records for it; some have since dropped one or gained others (titles shared by several
// computers and titles of one computer alone, with apostrophes, "#", "[", "--" and letters beyond
// ASCII), one lists a recorded title with its letters' case changed, and the last computer has
// no export (it cannot be reached).

#include <string>

// Writes the exports for the computers of the demo register at `registerPath` into the folder
// "registry" beside it, made also when there are none. Returns the number of computers written,
// or -1 with `error`.
int WriteDemoRegistry(const std::string& registerPath, std::string& error);
