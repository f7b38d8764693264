// Data layer against plain SQLite on the same work:
//  1. the start-up query "Select * from Asset order by description" through GetADOData, against a
//     step loop that reads every column of every row;
//  2. bulk asset inserts in one transaction, as an import or an audit run does them, through
//     ExecuteSQLGetID, against the same statements (already in SQLite's dialect) each prepared,
//     stepped and finalized, then last_insert_rowid(), between BEGIN and COMMIT;
//  3. the same inserts as single saves, each its own transaction (a window's save), at most 500:
//     ours ends each with the checkpoint that puts the change into the register file, plain
//     SQLite leaves it in the write-ahead log;
//  4. the start-up query through GetADOData on a copy of the register whose dates another program
//     rewrote ("2004-03-07T14:30:00"), against the register's own form: what reading them costs.
// Usage: bench_data [assets]   (default 100000). Prints best-of-five (three) times and the ratios.

#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "jetdialect.h"
#include "registerfile.h"
#include "valuetext.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Last_Test in "Select * from Asset".
constexpr int kLastTestColumn = 13;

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
    QTemporaryDir dir;
    int assets = 0;
    const std::string demo = MakeBenchRegister(dir.path().toStdString(), argc, argv, 100000, assets);
    if (demo.empty())
        return 1;
    std::string error;
    const char* query = "Select * from Asset order by description";

    const double plainQuery = BestSeconds(5, [&] { PlainQuery(demo, query); });
    const double ourQuery = BestSeconds(5, [&] {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(demo));
        ColumnTable columns;
        ResultTable rows;
        if (ado.GetADOData(query, columns, rows) != assets)
            std::abort();
    });
    std::printf("start-up query, %d assets: GetADOData %.1f ms, plain step loop %.1f ms, ratio %.2f\n", assets,
                ourQuery * 1000, plainQuery * 1000, ourQuery / plainQuery);

    const std::string foreign = dir.path().toStdString() + "/foreign.adb";
    if (!BackupRegister(demo, foreign, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    sqlite3* rewrite = OpenPlain(foreign);
    sqlite3_exec(rewrite,
                 "UPDATE Asset SET Date_Purchased = replace(Date_Purchased, ' ', 'T'), Last_Devalue = "
                 "replace(Last_Devalue, ' ', 'T'), Last_Test = replace(Last_Test, ' ', 'T'), Last_Audit = "
                 "replace(Last_Audit, ' ', 'T')",
                 nullptr, nullptr, nullptr);
    sqlite3_close_v2(rewrite);
    const double foreignQuery = BestSeconds(5, [&] {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(foreign));
        ColumnTable columns;
        ResultTable rows;
        const int count = ado.GetADOData(query, columns, rows);
        const CellValue& lastTest = rows.at(kLastTestColumn, 0);
        if (count != assets || (!lastTest.isNull() && lastTest.kind() != CellValue::Kind::DateTime))
            std::abort();
    });
    std::printf("start-up query, dates another program wrote: GetADOData %.1f ms, own form %.1f ms, ratio %.2f\n",
                foreignQuery * 1000, ourQuery * 1000, foreignQuery / ourQuery);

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
    const auto plainInserts = [&](size_t count, bool oneTransaction) {
        sqlite3* db = OpenPlain(empty);
        if (oneTransaction)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        long long last = 0;
        for (size_t i = 0; i < count; ++i) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, translated[i].c_str(), static_cast<int>(translated[i].size()), &statement, nullptr);
            sqlite3_step(statement);
            sqlite3_finalize(statement);
            last = sqlite3_last_insert_rowid(db);
        }
        if (oneTransaction)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (last != static_cast<long long>(count))
            std::abort();
        sqlite3_close_v2(db);
    };
    const auto ourInserts = [&](size_t count, bool oneTransaction) {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(empty));
        if (oneTransaction && ado.BeginTransaction() != 1)
            std::abort();
        ResultTable id;
        for (size_t i = 0; i < count; ++i)
            if (ado.ExecuteSQLGetID(jet[i], id) != 1)
                std::abort();
        if (oneTransaction && ado.CommitTransaction() != 1)
            std::abort();
        if (TextToInt(GetCellText(0, 0, id)) != static_cast<int>(count))
            std::abort();
    };

    const size_t all = jet.size();
    const double plainBulk = BestSeconds(
        3, [&] { plainInserts(all, true); }, freshRegister);
    const double ourBulk = BestSeconds(
        3, [&] { ourInserts(all, true); }, freshRegister);
    std::printf("bulk inserts in one transaction, %zu rows: ExecuteSQLGetID %.1f ms, plain prepare/step/finalize "
                "%.1f ms, ratio %.2f\n",
                all, ourBulk * 1000, plainBulk * 1000, ourBulk / plainBulk);

    const size_t saves = std::min<size_t>(all, 500);
    const double plainSaves = BestSeconds(
        3, [&] { plainInserts(saves, false); }, freshRegister);
    const double ourSaves = BestSeconds(
        3, [&] { ourInserts(saves, false); }, freshRegister);
    std::printf("single saves, each its own transaction, %zu rows: ExecuteSQLGetID %.1f ms (%.2f ms a save), plain "
                "%.1f ms, ratio %.2f\n",
                saves, ourSaves * 1000, ourSaves * 1000 / static_cast<double>(saves), plainSaves * 1000,
                ourSaves / plainSaves);
    return 0;
}
