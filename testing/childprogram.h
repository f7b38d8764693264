#pragma once
// Running helper programs for the private test servers (Samba, PostgreSQL): plain C++, so that
// the benchmarks use them too.

#include <string>
#include <vector>

// Runs a program (`arguments` front is its path) to its end with `input` on its standard input.
// Returns "" on exit code 0, else what it wrote ("failed" when it wrote nothing).
std::string RunToEnd(const std::vector<std::string>& arguments, const std::string& input = "");

// Reads a descriptor to its end and closes it.
std::string ReadAllAndClose(int fd);

// A port on 127.0.0.1 that nothing listens on at the moment of asking (0 when none was found).
int FreeLoopbackPort();
