/*
 * Builds a demo register for the benchmarks and times work in two ways: best of several runs, or
 * interleaved rounds against a baseline. It also measures peak resident memory through /proc and
 * runs translated statements on a plain SQLite connection. Interleaved times each side with
 * Seconds, running setup untimed before each side. PeakMemoryOf reads /proc/self/status through
 * StatusMegabytes. StepThrough is meant for a connection from OpenPlain.
 */
#include "benchtools.h"

#include "demoregister.h"
#include "jetdialect.h"
#include "openform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

std::string MakeBenchRegister(const std::string& folder, int argc, char** argv, int defaultAssets, int& assets)
{
    // atoi gives 0 for a non-numeric argument, so "abc" asks for zero assets, not the default.
    assets = argc > 1 ? std::atoi(argv[1]) : defaultAssets;
    const std::string path = folder + "/VELMOR.adb";
    std::string error;
    if (!CreateDemoRegister(path, {assets, "2026-12-16"}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    return path;
}

double BestSeconds(int runs, const std::function<void()>& work, const std::function<void()>& setup)
{
    // With runs of zero or less, this starting value of 1e9 seconds is returned.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

Comparison Interleaved(int rounds, const std::function<void()>& ours, const std::function<void()>& baseline,
                       const std::function<void()>& setup)
{
    Comparison best{1e9, 1e9, 0};
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        double oursTime = 0;
        double baselineTime = 0;
        for (int side = 0; side < 2; ++side) {
            setup();
            // On even rounds side 0 times ours; on odd rounds it times the baseline, so the first
            // slot alternates. For example, i=1, side 0 gives false==true and times the baseline.
            if ((side == 0) == (i % 2 == 0))
                oursTime = Seconds(ours);
            else
                baselineTime = Seconds(baseline);
        }
        best.ours = std::min(best.ours, oursTime);
        best.baseline = std::min(best.baseline, baselineTime);
        ratios.push_back(oursTime / baselineTime);
    }
    std::sort(ratios.begin(), ratios.end());
    // The median ratio of the sorted rounds: with 5 rounds it is index 2, and with 4 rounds index
    // 2, the upper of the middle pair.
    best.ratio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    return best;
}

void PrintComparison(const char* what, const Comparison& comparison)
{
    std::printf("  %s: ours %.1f ms, baseline %.1f ms, ratio %.2f\n", what, comparison.ours * 1000,
                comparison.baseline * 1000, comparison.ratio);
}

void PrintLeftOut(const char* what) { std::printf("    (the baseline leaves out %s)\n", what); }

namespace {

// A line of /proc/self/status, such as "VmHWM:", in MB; 0 when it cannot be read.
double StatusMegabytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0)
            kilobytes = std::atof(line + length);
    std::fclose(status);
    // The file counts in kB, so 2048 kB gives 2 MB.
    return kilobytes / 1024;
}

} // namespace

MemoryPeak PeakMemoryOf(const std::function<void()>& work)
{
    // Hands freed heap back to the system first, so that the "before" figure and the peak leave it
    // out.
    malloc_trim(0);
    // Writing 5 sets the high-water mark back to what is resident now.
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    MemoryPeak memory;
    memory.before = StatusMegabytes("VmRSS:");
    work();
    // If the clear_refs write failed, this is the peak over the whole process so far, not only
    // during work.
    memory.peak = StatusMegabytes("VmHWM:");
    return memory;
}

void PrintMemoryPeak(const char* what, const MemoryPeak& memory)
{
    std::printf("  %s: at most %.0f MB resident (%.0f MB before)\n", what, memory.peak, memory.before);
}

sqlite3* OpenPlain(const std::string& path)
{
    sqlite3* db = nullptr;
    // Takes the same file name and flags that the data layer chooses for a writable open.
    sqlite3_open_v2(SqliteName(path, OpenForm::ReadWrite).c_str(), &db, SqliteFlags(OpenForm::ReadWrite), nullptr);
    sqlite3_busy_timeout(db, 5000);
    // Plain primary result codes, matching CADO::OpenFile.
    sqlite3_extended_result_codes(db, 0);
    SetUpConnection(db, true);
    return db;
}

long long StepThrough(sqlite3* db, const std::string& jetStatement)
{
    std::string sql, error;
    if (!TranslateJetSql(jetStatement, sql, error)) {
        std::fprintf(stderr, "cannot translate: %s\n", error.c_str());
        // -1 keeps a failure apart from a query that returns zero rows.
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    const int columns = sqlite3_column_count(statement);
    long long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(statement, c);
    }
    sqlite3_finalize(statement);
    return rows;
}
