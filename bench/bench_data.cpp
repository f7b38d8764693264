// Data layer against plain SQLite on the same work:
//  1. the start-up query "Select * from Asset order by description" through GetADOData, against a
//     step loop that reads every column of every row;
//  2. bulk asset inserts in one transaction, as an import or an audit run does them, through
//     ExecuteSQLGetID, against the same statements (already in SQLite's dialect) each prepared,
//     stepped and finalized, then last_insert_rowid(), between BEGIN and COMMIT;
//  3. the same inserts as single saves, each its own transaction (a window's save), at most 500;
//     both sides open the register alike, so each save ends with the checkpoint that puts the
//     change into the register file;
//  4. the start-up query through GetADOData on a copy of the register whose dates another program
//     rewrote ("2004-03-07T14:30:00"), against the register's own form: what reading them costs.
// Usage: bench_data [assets] [--query]   (default 100000; --query: the start-up query alone, as for
// valgrind --tool=callgrind --toggle-collect='CADO::GetADOData*' or '*PlainQuery*'). Times the two sides of each in
// turns (five rounds, three for the inserts) and prints the best times and the median ratio.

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
#include <malloc.h>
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

    const auto ourQuery = [&](const std::string& path) {
        CADO ado;
        ado.SetConnection(ConnectionTextFor(path));
        ColumnTable columns;
        ResultTable rows;
        const int count = ado.GetADOData(query, columns, rows);
        const CellView lastTest = rows.at(kLastTestColumn, 0);
        if (count != assets || (!lastTest.isNull() && lastTest.kind() != CellValue::Kind::DateTime))
            std::abort();
    };
    if (argc > 2 && std::string(argv[2]) == "--query") { // once each, for counting instructions
        ourQuery(demo);
        PlainQuery(demo, query);
        return 0;
    }
    std::printf("data layer, %d assets\n", assets);
    PrintComparison("start-up query, GetADOData against a plain step loop",
                    Interleaved(
                        5, [&] { ourQuery(demo); }, [&] { PlainQuery(demo, query); }));
    PrintLeftOut("keeping the rows: it reads each cell once and drops it, where GetADOData holds every row as "
                 "values (dates as day counts, amounts as fixed-point) in a result table");
    {
        // What the rows hold once the connection (and with it SQLite's cache) is gone.
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        ResultTable rows;
        {
            CADO ado;
            ado.SetConnection(ConnectionTextFor(demo));
            ColumnTable columns;
            ado.GetADOData(query, columns, rows);
        }
        const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        std::printf("  the rows held: %.0f bytes an asset (%d columns)\n", static_cast<double>(after - before) / assets,
                    rows.columnCount());
    }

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
    PrintComparison("start-up query, dates another program wrote against the register's own form",
                    Interleaved(
                        5, [&] { ourQuery(foreign); }, [&] { ourQuery(demo); }));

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
    const std::string bulk = "bulk inserts in one transaction, " + std::to_string(all) +
                             " rows, ExecuteSQLGetID against plain prepare/step/finalize";
    PrintComparison(bulk.c_str(),
                    Interleaved(
                        3, [&] { ourInserts(all, true); }, [&] { plainInserts(all, true); }, freshRegister));
    PrintLeftOut("translating the statements from the windows' dialect: they are translated before it runs");

    const size_t saves = std::min<size_t>(all, 500);
    const std::string single = "single saves, each its own transaction, " + std::to_string(saves) + " rows";
    PrintComparison(single.c_str(),
                    Interleaved(
                        3, [&] { ourInserts(saves, false); }, [&] { plainInserts(saves, false); }, freshRegister));
    return 0;
}
