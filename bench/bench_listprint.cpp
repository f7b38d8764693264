// The printed equipment list against its query alone: the time to print the list to a PDF file
// (query, layout, drawing, writing) and the peak memory, against running the same query through
// GetADOData. Each measurement runs in a process of its own so that peak memory belongs to it.
// Printing at two sizes shows whether memory grows with the pages: the PDF writer must stream
// every finished page to the file, never holding more than one page's drawing.
//
// Usage: bench_listprint [assets]   (default 10000). Prints times, peak memory and ratios.
// (Internally: bench_listprint --run query|print REGISTER LIMIT PDF, one measurement.)

#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "listprintjob.h"
#include "listqueries.h"
#include "pdffilejob.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

std::string Query(int limit) { return EquipmentListQuery("Asset.Asset_ID <= " + std::to_string(limit)); }

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One measurement in this process; prints "seconds peak-kB rows-or-result pdf-bytes".
int RunOne(int argc, char** argv)
{
    const std::string what = argv[2];
    const std::string connection = ConnectionTextFor(argv[3]);
    const int limit = std::atoi(argv[4]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const auto start = std::chrono::steady_clock::now();
    long outcome = 0;
    if (what == "query") {
        CADO db;
        db.SetConnection(connection);
        ColumnTable columns;
        ResultTable rows;
        outcome = db.GetADOData(Query(limit), columns, rows);
    } else {
        PdfFileJob<CListPrintJob> job(QString::fromLocal8Bit(argv[5]));
        job.SetConnectionText(connection);
        job.SetQuery(Query(limit));
        job.SetListTitle("Equipment List");
        job.SetPageHeading("Equipment list .. ");
        job.SetFooterLeft("Assets");
        job.SetFooterMiddle("Gym Check");
        outcome = job.Print();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long long bytes = what == "print" ? QFileInfo(QString::fromLocal8Bit(argv[5])).size() : 0;
    std::printf("%.4f %ld %ld %lld\n", elapsed.count(), PeakKilobytes(), outcome, bytes);
    return 0;
}

struct Figures {
    double seconds = 0;
    long peakKb = 0;
    long outcome = 0;
    long long pdfBytes = 0;
};

// Best time of `runs` separate processes, with the peak memory of that run.
Figures Measure(const char* self, const char* what, const std::string& registerFile, int limit, const std::string& pdf,
                int runs)
{
    Figures best;
    best.seconds = 1e9;
    const std::string command = std::string("'") + self + "' --run " + what + " '" + registerFile + "' " +
                                std::to_string(limit) + " '" + pdf + "'";
    for (int i = 0; i < runs; ++i) {
        FILE* child = popen(command.c_str(), "r");
        Figures f;
        if (!child || std::fscanf(child, "%lf %ld %ld %lld", &f.seconds, &f.peakKb, &f.outcome, &f.pdfBytes) != 4) {
            std::fprintf(stderr, "measurement failed: %s\n", command.c_str());
            std::exit(1);
        }
        pclose(child);
        if (f.seconds < best.seconds)
            best = f;
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && std::string(argv[1]) == "--run")
        return RunOne(argc, argv);

    QTemporaryDir folder;
    int assets = 0;
    const std::string registerFile = MakeBenchRegister(folder.path().toStdString(), argc, argv, 10000, assets);
    if (registerFile.empty())
        return 1;
    const std::string pdf = folder.filePath("list.pdf").toStdString();
    constexpr int kRuns = 3;

    std::printf("Printed equipment list to PDF (demo register of %d assets, best of %d runs, own process each)\n",
                assets, kRuns);
    std::printf("%8s %10s %12s %12s %9s %10s %14s\n", "rows", "query s", "print s", "print/query", "query MB",
                "print MB", "print-query MB");
    long extra[2] = {0, 0};
    const int sizes[2] = {assets / 10, assets};
    for (int i = 0; i < 2; ++i) {
        const Figures query = Measure(argv[0], "query", registerFile, sizes[i], pdf, kRuns);
        const Figures print = Measure(argv[0], "print", registerFile, sizes[i], pdf, kRuns);
        if (print.outcome != GPrintJob::kPrinted) {
            std::fprintf(stderr, "printing failed with result %ld\n", print.outcome);
            return 1;
        }
        extra[i] = print.peakKb - query.peakKb;
        std::printf("%8ld %10.3f %12.3f %12.1f %9.1f %10.1f %14.1f   (PDF %.1f MB)\n", query.outcome, query.seconds,
                    print.seconds, print.seconds / query.seconds, query.peakKb / 1024.0, print.peakKb / 1024.0,
                    extra[i] / 1024.0, print.pdfBytes / 1048576.0);
    }
    std::printf("Printing's memory beyond the query, %d rows against %d rows: %.2f times "
                "(pages streamed to the file keep it near 1; pages held would make it near 10)\n",
                sizes[1], sizes[0], extra[0] > 0 ? static_cast<double>(extra[1]) / extra[0] : 0.0);
    return 0;
}
