// The equipment list of a large register, against the same query read by a bare SQLite loop:
//  1. the list window opened on it and filled, then reloaded ("Refresh");
//  2. tamberly-db list's CSV, as the command writes it, and the writing of such a file alone.
// Usage: bench_lists [assets]   (default 100000). Runs offscreen; prints best-of-three times.

#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "csvexport.h"
#include "files.h"
#include "listqueries.h"
#include "listview.h"
#include "maintainlist.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

std::string WholeFile(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int assets = 0;
    const std::string path = MakeBenchRegister(dir.path().toStdString(), argc, argv, 100000, assets);
    if (path.empty())
        return 1;
    const std::string csvFile = dir.path().toStdString() + "/equipment.csv";
    ListConfig equipment;
    ListConfigFor(listcode::kAssets, {}, equipment);
    const std::string connectionText = ConnectionTextFor(path);

    sqlite3* db = OpenPlain(path);
    long long bareRows = 0;
    const double bare = BestSeconds(3, [&] { bareRows = StepThrough(db, equipment.query); });
    sqlite3_close_v2(db);

    int shown = 0;
    const double opened = BestSeconds(3, [&] {
        CMaintainList window;
        window.Configure(equipment, connectionText);
        window.EnsureInitialised();
        shown = window.List().ItemCount();
    });
    CMaintainList window;
    window.Configure(equipment, connectionText);
    window.EnsureInitialised();
    const double reloaded = BestSeconds(3, [&] { window.ReloadList(); });

    const double csv = BestSeconds(3, [&] {
        CADO connection;
        connection.SetConnection(connectionText);
        std::string problem;
        WriteShownListCsv(connection, equipment.query, csvFile, problem);
    });

    // Where the time goes: the query into a result table, then the list's texts.
    ColumnTable columns;
    ResultTable rows;
    const double fetched = BestSeconds(3, [&] {
        CADO connection;
        connection.SetConnection(connectionText);
        connection.GetADOData(equipment.query, columns, rows);
    });
    CListView view;
    const double filled = BestSeconds(3, [&] { FillListFromResult(columns, rows, view, "ASSETS:", false); });
    const std::string csvText = WholeFile(csvFile);
    const double csvWrite = BestSeconds(3, [&] {
        std::string problem;
        WriteTextFile(csvFile, csvText, problem);
    });

    std::printf("equipment list of %d assets (%lld rows, %d shown): bare query %.1f ms\n", assets, bareRows, shown,
                bare * 1000);
    std::printf("  list window opened and filled %.1f ms, ratio %.2f\n", opened * 1000, opened / bare);
    std::printf("  list window reloaded          %.1f ms, ratio %.2f\n", reloaded * 1000, reloaded / bare);
    std::printf("    of which the query into a result table %.1f ms, filling the list %.1f ms\n", fetched * 1000,
                filled * 1000);
    std::printf("  tamberly-db list to CSV       %.1f ms, ratio %.2f\n", csv * 1000, csv / bare);
    std::printf("    of which writing the file (%.1f MB) about %.1f ms\n", csvText.size() / 1e6, csvWrite * 1000);
    return 0;
}
