// The equipment list of a large register, against the same query read by a bare SQLite loop:
//  1. the list window opened on it and filled, then reloaded ("Refresh");
//  2. tamberly-db list's CSV, as the command writes it, and the writing of such a file alone.
// Usage: bench_lists [assets]   (default 100000). Runs offscreen; times each side against the bare
// query in turns (three rounds) and prints the best times and the median ratio, and the most memory
// the process held while the window first opened.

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
    const auto bare = [&] { bareRows = StepThrough(db, equipment.query); };

    int shown = 0;
    const auto open = [&] {
        CMaintainList window;
        window.Configure(equipment, connectionText);
        window.EnsureInitialised();
        shown = window.List().ItemCount();
    };
    const MemoryPeak openedMemory = PeakMemoryOf(open);
    const Comparison opened = Interleaved(3, open, bare);
    CMaintainList window;
    window.Configure(equipment, connectionText);
    window.EnsureInitialised();
    const Comparison reloaded = Interleaved(
        3, [&] { window.ReloadList(); }, bare);
    const Comparison csv = Interleaved(
        3,
        [&] {
            CADO connection;
            connection.SetConnection(connectionText);
            std::string problem;
            WriteShownListCsv(connection, equipment.query, csvFile, problem);
        },
        bare);

    // Where the time goes: the query into a result table, then the list's texts.
    ColumnTable columns;
    ResultTable rows;
    const Comparison fetched = Interleaved(
        3,
        [&] {
            CADO connection;
            connection.SetConnection(connectionText);
            connection.GetADOData(equipment.query, columns, rows);
        },
        bare);
    sqlite3_close_v2(db);
    CListView view;
    const double filled = BestSeconds(3, [&] { FillListFromResult(columns, rows, view, "ASSETS:", false); });
    const std::string csvText = WholeFile(csvFile);
    const double csvWrite = BestSeconds(3, [&] {
        std::string problem;
        WriteTextFile(csvFile, csvText, problem);
    });

    std::printf("equipment list of %d assets (%lld rows, %d shown), each against the bare query\n", assets, bareRows,
                shown);
    PrintComparison("list window opened and filled", opened);
    PrintMemoryPeak("memory of the process while the list window opened and filled", openedMemory);
    PrintComparison("list window reloaded", reloaded);
    PrintComparison("  of which the query into a result table", fetched);
    std::printf("    filling the list from it alone %.1f ms\n", filled * 1000);
    PrintLeftOut("holding the rows and the list's texts: it reads each cell once as text and drops it");
    PrintComparison("tamberly-db list to CSV", csv);
    std::printf("    of which writing the file (%.1f MB) about %.1f ms\n", csvText.size() / 1e6, csvWrite * 1000);
    PrintLeftOut("the cells' display texts and writing the file");
    return 0;
}
