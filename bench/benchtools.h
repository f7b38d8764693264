#pragma once
// What the benchmarks share: best-of timing, our work and its baseline timed in turns, and
// running a statement the way a bare SQLite program would, to compare against.

#include <functional>
#include <sqlite3.h>
#include <string>

// A demo register of `assets` assets (the number on the command line, else `defaultAssets`) made
// as VELMOR.adb in `folder`; its path, or "" after saying why it could not be made.
std::string MakeBenchRegister(const std::string& folder, int argc, char** argv, int defaultAssets, int& assets);

// How long `work` takes, in seconds.
double Seconds(const std::function<void()>& work);

// The best of `runs` timings of `work`, in seconds; `setup` runs untimed before each.
double BestSeconds(
    int runs, const std::function<void()>& work, const std::function<void()>& setup = [] {});

// Our work against its baseline, timed in turns within one run so that the machine's load falls on
// both alike: the best time of each side, and the median of the rounds' ratios (ours / baseline).
struct Comparison {
    double ours = 0;
    double baseline = 0;
    double ratio = 0;
};

// `rounds` rounds, each timing both sides back to back (which goes first alternates); `setup` runs
// untimed before each side.
Comparison Interleaved(
    int rounds, const std::function<void()>& ours, const std::function<void()>& baseline,
    const std::function<void()>& setup = [] {});

// Prints "  WHAT: ours X ms, baseline Y ms, ratio R" (times in milliseconds).
void PrintComparison(const char* what, const Comparison& comparison);

// The most memory the process has held at once (resident, as the system counts it) while `work`
// ran, and what it held before, in MB. Memory freed before it began is handed back first, so
// that the peak is `work`'s.
struct MemoryPeak {
    double before = 0;
    double peak = 0;
};
MemoryPeak PeakMemoryOf(const std::function<void()>& work);
// Prints "  WHAT: at most X MB resident (Y MB before)".
void PrintMemoryPeak(const char* what, const MemoryPeak& memory);

// Prints what a baseline leaves out of the work it is compared with, so that a ratio reads fairly.
void PrintLeftOut(const char* what);

// The register opened exactly as the data layer opens a connection that may write (the same flags,
// busy timeout, pragmas and SQL functions), so that both sides pay the same for SQLite.
sqlite3* OpenPlain(const std::string& path);

// Prepares the statement (written in the windows' dialect, translated as the data layer translates
// it) and steps through every row, reading each column as text. Returns the number of rows.
long long StepThrough(sqlite3* db, const std::string& jetStatement);
