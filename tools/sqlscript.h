#pragma once
// `tamberly-db sql`: statements from a stream, one a line, run in order on one connection.
// A Select prints a line of column names and a line a row (cells separated by tabs, written as
// the windows show them; a tab or line break inside a cell is written \t, \n or \r); an Insert
// prints the new key on its own line; every statement is followed by "-- N" with the
// operation's result (for an Update or Delete, the number of rows it changed). Failure messages
// go to the failure sink.

#include <iosfwd>
#include <string>

// One cell of tab-separated output: a tab or line break inside the text is written \t, \n or \r.
std::string TabField(const std::string& text);

// Returns 0 when every statement succeeded, 1 when any failed or the database did not open.
int RunSqlScript(const std::string& connectionText, std::istream& in, std::ostream& out);
