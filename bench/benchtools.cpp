#include "benchtools.h"

#include "dateadd.h"
#include "demoregister.h"
#include "jetdialect.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

std::string MakeBenchRegister(const std::string& folder, int argc, char** argv, int defaultAssets, int& assets)
{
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

sqlite3* OpenPlain(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; "
                 "PRAGMA mmap_size=268435456;",
                 nullptr, nullptr, nullptr);
    RegisterDateAdd(db);
    return db;
}

long long StepThrough(sqlite3* db, const std::string& jetStatement)
{
    std::string sql, error;
    if (!TranslateJetSql(jetStatement, sql, error)) {
        std::fprintf(stderr, "cannot translate: %s\n", error.c_str());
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
