#pragma once
// `tamberly-db netfind`: the network search from the command line. Lists the computers of a
// domain found beside the register (or under TAMBERLY_NETWORK_ROOT) and adds those the register
// does not know, with the same code as the search window (every computer found is added).
//
// Standard output: a line of column names, then one line a computer found (net name, IP address,
// description, details and what became of it, tab-separated; a tab or line break inside a text is
// written \t or \n), then a summary. Progress and diagnostics go to standard error.

#include <iosfwd>
#include <string>

// With `dryRun` nothing is added: the outcome says what would be. Returns 0, or 1 when the
// register did not open, the search failed or a computer could not be added.
int RunNetFind(const std::string& registerFile, const std::string& domain, bool dryRun, std::ostream& out,
               std::ostream& err);
