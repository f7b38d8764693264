// The engine's units: column geometry, page breaks, wrapped cells carried over to the next page,
// headings cut to their column, and the index target.

#include "gprintjob.h"
#include "gprintunit.h"
#include "printtesting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records the headers and footers it prints, with the page number each one carries.
class RecordingUnit : public GPrintUnit {
public:
    using GPrintUnit::GPrintUnit;
    // One entry per header or footer, in the order they were printed, such as "header 1".
    std::vector<QString> events;

    // The page number is read when the header is printed, so the entries show exactly when
    // StartPage, EndPage and page breaks happen.
    void PrintHeader() override { events.push_back(QStringLiteral("header %1").arg(Job().Info().currentPage)); }
    void PrintFooter() override { events.push_back(QStringLiteral("footer %1").arg(Job().Info().currentPage)); }
    // The tests take the line height from the painter's current font, so row heights match the
    // text they draw.
    void SetBodyLineHeight(int height) { metrics_.bodyLineHeight = height; }
};

// Four columns of 0.25 each on a 4800-pixel width get 1200 pixels each. Sixty W's are far wider
// than that, so every cell is cut.
TEST(PrintUnitColumns, FourQuarterColumnsKeepAGapAtTheirRight)
{
    QImage image = PrinterImage(4800, 200);
    std::vector<std::pair<int, int>> geometry;
    BodyJob job([&](GPrintJob& j) {
        RecordingUnit unit(j);
        j.Painter().setFont(QFont(QStringLiteral("Arial"), 9));
        unit.SetBodyLineHeight(j.Painter().fontMetrics().height());
        for (int c = 0; c < 4; ++c)
            unit.DefineColumn(c, QStringLiteral("Column %1").arg(c), 0.25);
        unit.Print();
        // The geometry is read after Print(), which is what lays out the defined columns.
        for (const PrintColumn& column : unit.ColumnSets().at(0))
            geometry.emplace_back(column.left, column.width);
        unit.StartPage();
        for (int c = 0; c < 4; ++c)
            unit.PrintCell(c, QString(60, QLatin1Char('W')), 0);
        unit.EndRow(false, 0);
        unit.EndPage();
    });
    // RenderDocument runs the body on the image rather than on a printer.
    ASSERT_TRUE(job.RenderDocument(image));

    const std::vector<std::pair<int, int>> expected = {{0, 1200}, {1200, 1200}, {2400, 1200}, {3600, 1200}};
    EXPECT_EQ(geometry, expected);
    // Each cell's text is cut 18 pixels (1.5 % of 1,200) before its column ends.
    const auto runs = InkRuns(image, 0, 200);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // For column 1 the cut is at 2400 - 18 = 2382; the text must end before it but within 40
        // pixels of it.
        const int cutAt = 1200 * (c + 1) - 18;
        int lastInk = -1;
        for (const auto& run : runs) {
            // A run belongs to the column in which it starts.
            if (run.first >= 1200 * c && run.first < 1200 * (c + 1))
                lastInk = run.second;
        }
        EXPECT_LT(lastInk, cutAt);
        EXPECT_GT(lastInk, cutAt - 40) << "the text reaches the cut";
    }
}

struct EnsureSpaceCase {
    const char* name;
    // Pixels between the cursor and the body's bottom before EnsureSpace asks for a 150-pixel row.
    int spaceLeftBelowCursor;
    bool breaksPage;
};

TEST(PrintUnitPages, EnsureSpaceBreaksThePageOnlyWhenTheRowPassesTheBottom)
{
    // A 150-pixel row with 150 pixels left ends exactly on the bottom and fits; with 149 left it
    // passes the bottom by one and forces a break.
    const std::vector<EnsureSpaceCase> cases = {
        {"row ends exactly at the bottom", 150, false},
        {"row passes the bottom by one pixel", 149, true},
    };
    for (const EnsureSpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = PrinterImage(400, 1000);
        bool broke = false;
        int cursorAfter = -1;
        std::vector<QString> events;
        BodyJob job([&](GPrintJob& j) {
            RecordingUnit unit(j);
            unit.StartPage();
            j.Cursor().setY(j.BodyRect().bottom - c.spaceLeftBelowCursor);
            broke = unit.EnsureSpace(150);
            cursorAfter = j.Cursor().y();
            unit.EndPage();
            events = unit.events;
        });
        ASSERT_TRUE(job.RenderDocument(image));
        EXPECT_EQ(broke, c.breaksPage);
        if (c.breaksPage) {
            // A break closes page 1 with its footer and opens page 2 with its header; the last
            // footer comes from EndPage.
            EXPECT_EQ(events, (std::vector<QString>{"header 1", "footer 1", "header 2", "footer 2"}));
            EXPECT_EQ(cursorAfter, 0) << "the new page starts at the body's top";
        } else {
            EXPECT_EQ(events, (std::vector<QString>{"header 1", "footer 1"}));
        }
    }
}

TEST(PrintUnitPages, StartingAnOpenPageIsRefused)
{
    QImage image = PrinterImage(400, 400);
    bool second = true;
    std::vector<QString> events;
    BodyJob job([&](GPrintJob& j) {
        RecordingUnit unit(j);
        unit.StartPage();
        // A second StartPage on an open page returns false and prints no second header, and the
        // extra EndPage prints no second footer.
        second = unit.StartPage();
        unit.EndPage();
        unit.EndPage();
        events = unit.events;
    });
    ASSERT_TRUE(job.RenderDocument(image));
    EXPECT_FALSE(second);
    EXPECT_EQ(events, (std::vector<QString>{"header 1", "footer 1"}));
}

// A wrapped cell that starts a few lines above the page's bottom: what does not fit continues on
// the next page, and no word is lost or printed twice.
TEST(PrintUnitCells, WrappedCellContinuesOnTheNextPage)
{
    QTemporaryDir folder;
    QStringList words;
    // The words run from w001 to w400, zero-padded to three digits, so each is distinct; any lost
    // or repeated word shows in the final comparison.
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    int bodyLine = 0;
    int firstPageRow = 0;
    AnsweredJob<BodyJob> job([&](GPrintJob& j) {
        RecordingUnit unit(j);
        const QFont font(QStringLiteral("Arial"), 9);
        j.Painter().setFont(font);
        bodyLine = j.Painter().fontMetrics().height();
        unit.SetBodyLineHeight(bodyLine);
        unit.DefineColumn(0, QStringLiteral("Notes"), 0.5);
        unit.ColumnAt(0, 0)->flags |= PrintColumn::kWrapText;
        unit.Print();
        unit.StartPage();
        // The cursor is put 3.5 lines above the bottom, which leaves room for two or three whole
        // lines on the first page.
        j.Cursor().setY(j.BodyRect().bottom - 3 * bodyLine - bodyLine / 2);
        unit.PrintCell(0, words.join(QLatin1Char(' ')), 0);
        firstPageRow = unit.RowHeight();
        unit.EndRow(true, 0);
        unit.EndPage();
    });
    job.answers.file = folder.filePath("wrapped.pdf");
    // With the default answers, the job chooses Print and the file prompt accepts the name set
    // above, so the output goes to that PDF.
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 2u);
    const auto firstPageLines = static_cast<int>(NonEmptyLines(pages[0]).size());
    EXPECT_GE(firstPageLines, 2);
    EXPECT_LE(firstPageLines, 3);
    EXPECT_GE(firstPageRow, firstPageLines * bodyLine) << "the row is as tall as the lines kept";
    EXPECT_LE(firstPageRow, 3 * bodyLine + bodyLine / 2) << "and stays above the page's bottom";
    QStringList printed;
    for (const QString& page : pages)
        printed << page.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(printed, words);
}

TEST(FitHeading, CutsAtTheEndUntilTheHeadingFits)
{
    QImage image = PrinterImage(100, 100);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Arial"), 9));
    const QFontMetrics metrics = painter.fontMetrics();
    const QString heading = QStringLiteral("Description");
    const int fullWidth = metrics.horizontalAdvance(heading);

    // At the full width the heading is unchanged, at half width it is cut to a prefix that fits,
    // and at zero width it is empty.
    EXPECT_EQ(FitHeading(heading, metrics, fullWidth), heading);
    const QString cut = FitHeading(heading, metrics, fullWidth / 2);
    EXPECT_TRUE(heading.startsWith(cut));
    EXPECT_LE(metrics.horizontalAdvance(cut), fullWidth / 2);
    // One more character than the cut keeps would no longer fit, so the heading was cut no shorter
    // than needed.
    EXPECT_GT(metrics.horizontalAdvance(heading.left(cut.size() + 1)), fullWidth / 2) << "cut no further than needed";
    EXPECT_EQ(FitHeading(heading, metrics, 0), QString());
}

TEST(IndexTarget, EntriesGoToTheTargetOnlyWhileOneIsSet)
{
    BodyJob job([](GPrintJob&) {});
    // This entry comes before any target is set, so it reaches neither list.
    job.AddIndexEntry(IndexEntry{"before", 0, {}, 1});
    IndexList outer;
    {
        IndexTargetScope collecting(job, outer);
        job.AddIndexEntry(IndexEntry{"outer", 0, {}, 1});
        IndexList inner;
        {
            // The nested scope sends entries to inner. When it ends, outer is the target again,
            // which is why "outer again" lands in outer.
            IndexTargetScope nested(job, inner);
            job.AddIndexEntry(IndexEntry{"inner", 3, {}, 2});
        }
        job.AddIndexEntry(IndexEntry{"outer again", 0, {}, 3});
        ASSERT_EQ(inner.size(), 1u);
        EXPECT_EQ(inner[0].text, "inner");
        EXPECT_EQ(inner[0].page, 2);
    }
    // Once the outer scope has ended, entries no longer go to outer, so it keeps only its two.
    job.AddIndexEntry(IndexEntry{"after", 0, {}, 4});
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0].text, "outer");
    EXPECT_EQ(outer[1].text, "outer again");
}

} // namespace

namespace {

// A job that prints without its print dialog, on the printer kept by SetUpPrinter.
class SilentJob : public AnsweredJob<BodyJob> {
public:
    using AnsweredJob<BodyJob>::AnsweredJob;

protected:
    // With no print dialog, Print can only use a printer that was set up beforehand.
    PrintDialogSettings* GetPrintDialog() override { return nullptr; }
};

TEST(PrintJobWithoutDialog, PrintsOnlyOnAPrinterSetUpBeforehand)
{
    QTemporaryDir folder;
    const auto body = [](GPrintJob& j) { j.Painter().drawText(QPoint(100, 200), QStringLiteral("Kept printer")); };
    for (const bool setUp : {false, true}) {
        SCOPED_TRACE(setUp ? "printer set up" : "no printer");
        SilentJob job(body);
        job.answers.file = folder.filePath(setUp ? "kept.pdf" : "none.pdf");
        if (setUp) {
            ASSERT_TRUE(job.SetUpPrinter());
        }
        // Without SetUpPrinter the job fails and writes no PDF, so no pages are read back; with
        // it, one page holds the drawn text.
        EXPECT_EQ(job.Print(), setUp ? GPrintJob::kPrinted : GPrintJob::kFailed);
        const std::vector<QString> pages = PdfPages(job.answers.file);
        ASSERT_EQ(pages.size(), setUp ? 1u : 0u);
        if (setUp) {
            EXPECT_EQ(NonEmptyLines(pages[0]), std::vector<QString>{QStringLiteral("Kept printer")});
        }
    }
}

} // namespace
