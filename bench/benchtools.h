#pragma once
// What the benchmarks share: best-of timing, and running a statement the way a bare SQLite
// program would, to compare against.

#include <functional>
#include <sqlite3.h>
#include <string>

// A demo register of `assets` assets (the number on the command line, else `defaultAssets`) made
// as VELMOR.adb in `folder`; its path, or "" after saying why it could not be made.
std::string MakeBenchRegister(const std::string& folder, int argc, char** argv, int defaultAssets, int& assets);

// The best of `runs` timings of `work`, in seconds; `setup` runs untimed before each.
double BestSeconds(
    int runs, const std::function<void()>& work, const std::function<void()>& setup = [] {});

// The register opened as the data layer opens its connections, so that both sides read it alike.
sqlite3* OpenPlain(const std::string& path);

// Prepares the statement (written in the windows' dialect, translated as the data layer translates
// it) and steps through every row, reading each column as text. Returns the number of rows.
long long StepThrough(sqlite3* db, const std::string& jetStatement);
