#pragma once
// A connection text: "key=value;" pairs such as "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=VELMOR.adb".
// Keys are read without regard to case or surrounding blanks; a value may be enclosed in double
// or single quotes (doubled inside) so that it can hold ";".

#include <map>
#include <string>

std::map<std::string, std::string> ParseConnectionText(const std::string& text);

// The connection text for a database file, quoting the name when it needs it.
std::string ConnectionTextFor(const std::string& databaseFile);
