// Data layer against plain SQLite on the same work:
//  1. the start-up query "Select * from Asset order by description" through GetADOData, against a
//     step loop that reads every column of every row;
//  2. single-row asset inserts through ExecuteSQLGetID, against the same statements (already in
//     SQLite's dialect) each prepared, stepped and finalized, then last_insert_rowid().
// Usage: bench_data [assets]   (default 100000). Prints best-of-five times and the ratios.

#include "cado.h"
#include "connectiontext.h"
#include "demoregister.h"
#include "jetdialect.h"
#include "registerfile.h"
#include "valuetext.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

double BestSeconds(int runs, const std::function<void()>& setup, const std::function<void()>& work)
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
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; PRAGMA mmap_size=268435456;", nullptr, nullptr,
                 nullptr);
    return db;
}

long long PlainQuery(const std::string& path, const char* sql)
{
    sqlite3* db = OpenPlain(path);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    long long touched = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                touched += sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                touched += static_cast<long long>(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                touched += sqlite3_column_text(statement, c)[0];
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return touched;
}

std::vector<std::string> InsertStatements(int count)
{
    std::vector<std::string> statements;
    statements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        statements.push_back(
            "Insert into Asset (Company_Asset_ID,Department_ID, Asset_Status_ID, Person_ID,Description,Serial_Number,"
            "Date_Purchased,Purchase_Value, Current_Value, Last_Devalue, Test_Valid_Period, Last_Test,  Supplier_ID, "
            "Notes, Asset_Type_ID, Group_Manager_ID ) Values ( " +
            SQLText("B-" + IntToText(i)) + ", 1, 1, 1," + SQLText("Bench asset " + IntToText(i)) + "," +
            SQLText("SN" + IntToText(i)) + ",#07/Mar/2004 14:30:00#," + NumberToText(1234.5 + i) + "," +
            NumberToText(1000) + ",#07/Mar/2004 00:00:00#,365,#01/Jan/2005 00:00:00#, 1," + SQLText("O'Neil's") +
            ", 1, 0)");
    return statements;
}

} // namespace

int main(int argc, char** argv)
{
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const std::string demo = dir.path().toStdString() + "/demo.adb";
    std::string error;
    if (!CreateDemoRegister(demo, {assets, "2026-12-16"}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const char* query = "Select * from Asset order by description";

    const double plainQuery = BestSeconds(5, [] {}, [&] { PlainQuery(demo, query); });
    const double ourQuery = BestSeconds(5, [] {}, [&] {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(demo));
        ColumnTable columns;
        ResultTable rows;
        if (ado.GetADOData(query, columns, rows) != assets)
            std::abort();
    });
    std::printf("start-up query, %d assets: GetADOData %.1f ms, plain step loop %.1f ms, ratio %.2f\n", assets,
                ourQuery * 1000, plainQuery * 1000, ourQuery / plainQuery);

    const std::vector<std::string> jet = InsertStatements(assets);
    std::vector<std::string> translated(jet.size());
    for (size_t i = 0; i < jet.size(); ++i)
        TranslateJetSql(jet[i], translated[i], error);
    const std::string empty = dir.path().toStdString() + "/inserts.adb";
    auto freshRegister = [&] {
        std::remove(empty.c_str());
        std::remove((empty + "-wal").c_str());
        std::remove((empty + "-shm").c_str());
        CreateRegister(empty, error);
    };
    const double plainInserts = BestSeconds(3, freshRegister, [&] {
        sqlite3* db = OpenPlain(empty);
        long long last = 0;
        for (const std::string& sql : translated) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
            sqlite3_step(statement);
            sqlite3_finalize(statement);
            last = sqlite3_last_insert_rowid(db);
        }
        if (last != assets)
            std::abort();
        sqlite3_close_v2(db);
    });
    const double ourInserts = BestSeconds(3, freshRegister, [&] {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(empty));
        ResultTable id;
        for (const std::string& sql : jet)
            if (ado.ExecuteSQLGetID(sql, id) != 1)
                std::abort();
        if (TextToInt(GetCellText(0, 0, id)) != assets)
            std::abort();
    });
    std::printf("single-row inserts, %d rows: ExecuteSQLGetID %.1f ms, plain prepare/step/finalize %.1f ms, "
                "ratio %.2f\n",
                assets, ourInserts * 1000, plainInserts * 1000, ourInserts / plainInserts);
    return 0;
}
