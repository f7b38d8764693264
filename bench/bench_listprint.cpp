// The printed equipment list (13 columns) to PDF: the time to print it (query, measuring the
// columns, layout with wrapping, drawing, writing) against the equal-width print the list had
// before (the same query, fonts, rows and page breaks, each cell cut at its column's edge, no
// measuring), and the peak memory beyond running the query alone. Each measurement runs in a
// process of its own so that peak memory belongs to it. Printing at two sizes shows whether memory
// grows with the pages: the PDF writer must stream every finished page to the file. Then 1,000
// asset labels with their QR codes.
//
// Usage: bench_listprint [assets]   (default 10000). Prints times, peak memory and ratios.
// (Internally: bench_listprint --run query|print|equal|labels REGISTER LIMIT PDF, one measurement.)

#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "fontselector.h"
#include "gprintunit.h"
#include "labelprintjob.h"
#include "listprintjob.h"
#include "listqueries.h"
#include "pdffilejob.h"
#include "valuetext.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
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

// The list as it printed before it measured its columns: every column the same share of the page,
// each cell drawn on one line and cut at its edge, the headings on the first page only.
class EqualWidthUnit : public GPrintUnit {
public:
    EqualWidthUnit(GPrintJob& job, std::string connection, std::string query)
        : GPrintUnit(job), connection_(std::move(connection)), query_(std::move(query))
    {
    }

    bool Print() override
    {
        GPrintUnit::Print();
        StartPage();
        {
            CFontSelector heading(Painter(), heading_);
            PrintHeadings(0, 0);
            EndRow(false, 40);
        }
        CFontSelector body(Painter(), body_);
        for (int r = rows_.rowCount() - 1; r >= 0; --r) {
            EnsureSpace(150);
            for (int k = 1; k <= rows_.lastColumn(); ++k)
                PrintCell(k - 1, QString::fromStdString(ListCellText(rows_.at(k, r))), 0);
            EndRow(false, 40);
        }
        EndPage();
        return true;
    }
    void MeasureFonts() override
    {
        CFontSelector body(Painter(), body_);
        metrics_.bodyLineHeight = metrics_.headingRowHeight = Painter().fontMetrics().height();
        metrics_.headerAreaHeight = metrics_.footerAreaHeight = 2 * metrics_.bodyLineHeight;
        ComputeBodyArea();
    }
    void CompleteColumns() override
    {
        CADO connection;
        connection.SetConnection(connection_);
        connection.GetADOData(query_, columns_, rows_);
        for (int k = 1; k <= rows_.lastColumn(); ++k)
            DefineColumn(k - 1, QString::fromStdString(ValueToText(columns_.at(0, k))), 1.0 / rows_.lastColumn(), 0);
        GPrintUnit::CompleteColumns();
    }

private:
    std::string connection_, query_;
    QFont body_{QStringLiteral("Arial"), 9};
    QFont heading_{QStringLiteral("Arial"), 9, QFont::Bold};
    ColumnTable columns_;
    ResultTable rows_;
};

class EqualWidthJob : public GPrintJob {
public:
    void Set(std::string connection, std::string query)
    {
        connection_ = std::move(connection);
        query_ = std::move(query);
    }

protected:
    void PrintBody() override
    {
        EqualWidthUnit unit(*this, connection_, query_);
        unit.Print();
    }

private:
    std::string connection_, query_;
};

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
    } else if (what == "equal") {
        PdfFileJob<EqualWidthJob> job(QString::fromLocal8Bit(argv[5]));
        job.Set(connection, Query(limit));
        outcome = job.Print();
    } else if (what == "labels") {
        PdfFileJob<CLabelPrintJob> job(QString::fromLocal8Bit(argv[5]));
        job.SetConnectionText(connection);
        job.SetQuery(Query(limit));
        outcome = job.Print();
    } else {
        PdfFileJob<CListPrintJob> job(QString::fromLocal8Bit(argv[5]));
        job.SetConnectionText(connection);
        job.SetQuery(Query(limit));
        job.SetTitle("Equipment List");
        job.SetListTitle("Equipment List");
        job.SetPageHeading("Equipment list .. ");
        job.SetFooterLeft("Assets");
        job.SetFooterMiddle("Gym Check");
        outcome = job.Print();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long long bytes = what == "query" ? 0 : QFileInfo(QString::fromLocal8Bit(argv[5])).size();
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

    std::printf("Printed equipment list to PDF (demo register of %d assets, 13 columns, best of %d runs, own "
                "process each)\n",
                assets, kRuns);
    std::printf("%8s %9s %10s %9s %11s %9s %9s %15s\n", "rows", "query s", "equal s", "print s", "print/equal",
                "query MB", "print MB", "print-query MB");
    long extra[2] = {0, 0};
    const int sizes[2] = {assets / 10, assets};
    for (int i = 0; i < 2; ++i) {
        const Figures query = Measure(argv[0], "query", registerFile, sizes[i], pdf, kRuns);
        const Figures equal = Measure(argv[0], "equal", registerFile, sizes[i], pdf, kRuns);
        const Figures print = Measure(argv[0], "print", registerFile, sizes[i], pdf, kRuns);
        if (print.outcome != GPrintJob::kPrinted || equal.outcome != GPrintJob::kPrinted) {
            std::fprintf(stderr, "printing failed with result %ld / %ld\n", print.outcome, equal.outcome);
            return 1;
        }
        extra[i] = print.peakKb - query.peakKb;
        std::printf("%8ld %9.3f %10.3f %9.3f %11.2f %9.1f %9.1f %15.1f   (PDF %.1f MB)\n", query.outcome, query.seconds,
                    equal.seconds, print.seconds, print.seconds / equal.seconds, query.peakKb / 1024.0,
                    print.peakKb / 1024.0, extra[i] / 1024.0, print.pdfBytes / 1048576.0);
    }
    std::printf("Printing's memory beyond the query, %d rows against %d rows: %.2f times "
                "(pages streamed to the file keep it near 1; pages held would make it near 10)\n",
                sizes[1], sizes[0], extra[0] > 0 ? static_cast<double>(extra[1]) / extra[0] : 0.0);
    PrintLeftOut("measuring the columns, wrapping wide cells, the title and the headings on every page; it cuts "
                 "each cell at an equal-width column's edge");

    const int labelCount = std::min(1000, assets);
    const Figures labels = Measure(argv[0], "labels", registerFile, labelCount, pdf, kRuns);
    if (labels.outcome != GPrintJob::kPrinted) {
        std::fprintf(stderr, "printing the labels failed with result %ld\n", labels.outcome);
        return 1;
    }
    std::printf("%d labels with QR codes (L7160, %d pages): %.3f s, %.2f ms a label, peak %.1f MB (PDF %.1f MB)\n",
                labelCount, (labelCount + 20) / 21, labels.seconds, 1000 * labels.seconds / labelCount,
                labels.peakKb / 1024.0, labels.pdfBytes / 1048576.0);
    return 0;
}
