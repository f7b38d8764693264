#pragma once
// Browse lists: the computers and user accounts of one Windows domain or workgroup, as a text
// file of our own, "DOMAIN.browse". A browse list stands in for what the domain's master browser
// and its domain controller tell a Windows computer (see netapi.h).
//
// One entry a line, fields separated by tabs; the comment is the rest of the line and may be
// empty. Numbers are decimal, or hexadecimal after "0x"; a type may be negative (signed).
//
//   # lines starting with "#" and blank lines are passed over
//   computer  NAME  PLATFORM  MAJOR  MINOR  TYPE  COMMENT
//   user      NAME  FULL NAME  FLAGS  USER ID  COMMENT
//
// The file may be UTF-8 (with or without a byte-order mark), UTF-16LE with its mark (Windows'
// "Unicode"), or Windows-1252; texts are held as UTF-8. A byte file is decoded line by line: a
// line that is UTF-8 is read as UTF-8, any other as Windows-1252, and a diagnostic line names it.
// A line that cannot be read is skipped and named in a diagnostic line; the rest of the file is
// read.

#include <cstdint>
#include <string>
#include <vector>

struct BrowseComputer {
    std::string name; // as the browser reports it, sometimes with two leading backslashes
    uint32_t platformId = 500;
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t type = 0; // server-type flags
    std::string comment;
};

struct BrowseUser {
    std::string name;
    std::string fullName;
    uint32_t flags = 0;
    uint32_t userId = 0;
    std::string comment;
};

struct BrowseList {
    std::vector<BrowseComputer> computers; // in file order
    std::vector<BrowseUser> users;         // in file order
    // One a skipped line, or a line read as Windows-1252: "<source> line N: <why>".
    std::vector<std::string> diagnostics;
};

// Reads the bytes of a browse list; `source` names it in the diagnostics.
BrowseList ParseBrowseList(const std::string& bytes, const std::string& source);

// The lines that ParseBrowseList reads back as the same entry (tabs and line breaks inside a
// text, which a line cannot hold, become spaces).
std::string BrowseListLine(const BrowseComputer& computer);
std::string BrowseListLine(const BrowseUser& user);

// "DOMAIN.browse", the file name of a domain's browse list.
std::string BrowseListFileName(const std::string& domain);
