#pragma once
// `tamberly-db netfind`: the network search from the command line. Lists the computers the
// search window would (the register's address ranges live, or the domain's browse list beside the
// register or under TAMBERLY_NETWORK_ROOT; see netsearch.h), or those answering in the ranges
// given with --scan, and adds those the register does not know, with the same code as the search
// window (every computer found is added).
//
// Standard output: a line of column names, then one line a computer found (net name, IP address,
// description, details and what became of it, tab-separated; a tab or line break inside a text is
// written \t or \n), then a summary. Progress and diagnostics go to standard error.

#include <iosfwd>
#include <string>
#include <vector>

struct NetFindRequest {
    std::string registerFile;
    std::string domain;
    std::string scanRanges; // --scan RANGES: "" for the register's own source
    bool dryRun = false;    // nothing is added: the outcome says what would be
};

// FILE DOMAIN [--dry-run] or FILE --scan RANGES [--dry-run] (argv[2] on); false when neither.
bool ReadNetFindArguments(int argc, char** argv, NetFindRequest& request);

// Returns 0, or 1 when the register did not open, the search failed or a computer could not be
// added.
int RunNetFind(const NetFindRequest& request, std::ostream& out, std::ostream& err);
