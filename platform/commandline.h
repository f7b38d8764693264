#pragma once
// Command lines written for Windows, split into arguments by the Windows rules.

#include <string>
#include <vector>

// Splits a command line as the Windows start-up code does:
//  - the program name (first word) ends at the first space or tab, or, when it starts with a
//    double quote, at the next double quote; it takes no escapes;
//  - other arguments are separated by spaces and tabs; double quotes group and are removed;
//    two double quotes inside a quoted part stand for one;
//  - 2n backslashes before a double quote give n backslashes (the quote groups), 2n+1 give n
//    backslashes and a literal quote; backslashes before anything else stay as they are.
// An empty or blank line gives no arguments.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
