// The printed list, end to end: the job runs its dialogs through the test's answers, the report
// runs the query on its own connection, and the PDF is read back with pdftotext.

#include "capturefailures.h"
#include "listprintjob.h"
#include "printdialogs.h"
#include "printtesting.h"
#include "qtwarnings.h"
#include "tempregister.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The list the equipment window prints: the key first, which the report leaves out, then four
// columns under their headings; the SQL orders by tag, but the paper shows the last row of the
// result first.
const char* const kAssetQuery =
    "SELECT Asset.Asset_ID, Asset.Company_Asset_ID as [Asset], Asset.Description as [Description], "
    "Asset.Serial_Number as [Ser Nos], Asset.Date_Purchased as [Purchased] FROM Asset "
    "Order By Asset.Company_Asset_ID";

// Today's date in the system locale's short form, which the page header starts with.
QString Today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

// Tags found on a page, in reading order.
QStringList TagsOn(const QString& page)
{
    QStringList tags;
    // A T and exactly two digits standing as a whole word, the tags AddAssets makes: "T05"
    // matches, "T100" and "ST05" do not.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\bT\\d\\d\\b")).globalMatch(page);
    while (it.hasNext())
        tags << it.next().captured();
    return tags;
}

// Each test has a fresh temporary register, an output folder of its own, and the failures the
// connection reports captured, so a test can check that none came.
class ListPrintJobTest : public ::testing::Test {
protected:
    using Job = AnsweredJob<CListPrintJob>;

    // The equipment list's texts, and the output file `name` in a folder of the test's own.
    void Configure(Job& job, const std::string& query, const QString& name = QStringLiteral("list.pdf"))
    {
        job.SetConnectionText(register_.connectionText());
        job.SetQuery(query);
        job.SetListTitle("Equipment List");
        job.SetPageHeading("Equipment list .. all assets");
        job.SetFooterLeft("Assets");
        job.SetFooterMiddle("Gym Check");
        // The job's answers give this path to the file prompt; the tests then read the PDF back
        // from the same path.
        job.answers.file = output_.filePath(name);
    }

    void AddAssets(int count)
    {
        std::string sql;
        for (int i = 1; i <= count; ++i) {
            // Tags are zero-padded to two digits, so ordering by tag in the query is ordering by
            // number, e.g. T03 after T02 rather than after T29.
            const std::string tag = (i < 10 ? "T0" : "T") + std::to_string(i);
            // Keys are 9000 + i, so tag T03 has key 9003, which the row-order test relies on.
            sql += "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Serial_Number) VALUES (" +
                   std::to_string(9000 + i) + ", '" + tag + "', 'Bench', 'S" + std::to_string(i) + "');";
        }
        // All the inserts go as one batch through a single exec.
        register_.exec(sql);
    }

    TempRegister register_;
    QTemporaryDir output_;
    CaptureFailures failures_;
};

TEST_F(ListPrintJobTest, PrintsHeaderRowsAndFooterWithoutTheKeyColumn)
{
    // Two rows; the second has no serial number or purchase date, so its line holds only its tag
    // and description.
    register_.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Serial_Number, Date_Purchased) "
                   "VALUES (7001, 'GYM-001', 'Treadmill', 'SN-44', '2004-03-07 00:00:00');"
                   "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (7002, 'GYM-002', 'Rower');");
    Job job;
    Configure(job, kAssetQuery);
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<QString> lines = NonEmptyLines(pages[0]);
    ASSERT_EQ(lines.size(), 6u) << pages[0].toStdString(); // header, title, headings, two rows, footer

    const QString& header = lines.front();
    // The header starts with the date and ends with the page number, with the page heading
    // between.
    EXPECT_TRUE(header.startsWith(Today())) << header.toStdString();
    EXPECT_TRUE(header.endsWith(QStringLiteral("Page: 1"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("Equipment list .. all assets")));

    EXPECT_EQ(lines[1], QStringLiteral("Equipment List"));
    // simplified() folds the gaps between columns into single blanks, so the check does not depend
    // on column widths.
    EXPECT_EQ(lines[2].simplified(), QStringLiteral("Asset Description Ser Nos Purchased"));
    // The list window shows the last row of the result first; the paper does the same.
    EXPECT_EQ(lines[3].simplified(), QStringLiteral("GYM-002 Rower"));
    // The stored timestamp prints as a date with the month named and no time.
    EXPECT_EQ(lines[4].simplified(), QStringLiteral("GYM-001 Treadmill SN-44 07 March 2004"));
    // 7001 is the first row's key; it appears nowhere on the page.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("7001"))) << "the key column is not printed";

    const QString& footer = lines.back();
    // The footer reads left text, middle text, then the list title.
    EXPECT_TRUE(footer.startsWith(QStringLiteral("Assets"))) << footer.toStdString();
    EXPECT_TRUE(footer.endsWith(QStringLiteral("Equipment List"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains(QStringLiteral("Gym Check")));
    EXPECT_TRUE(failures_.messages().empty()) << failures_.all();
}

TEST_F(ListPrintJobTest, SixtyRowsRunOntoASecondPageWithItsOwnHeader)
{
    // Sixty rows are more than one page holds, so the rows must carry over onto a second page.
    AddAssets(60);
    Job job;
    Configure(job, kAssetQuery);
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 2u);
    QStringList tags;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const std::vector<QString> lines = NonEmptyLines(pages[p]);
        ASSERT_GE(lines.size(), 3u);
        // Every page has its own header with its own number, and its own footer ending in the list
        // title.
        EXPECT_TRUE(lines.front().endsWith(QStringLiteral("Page: %1").arg(p + 1))) << lines.front().toStdString();
        EXPECT_TRUE(lines.back().endsWith(QStringLiteral("Equipment List"))) << lines.back().toStdString();
        tags << TagsOn(pages[p]);
    }
    for (const QString& page : pages)
        EXPECT_EQ(NonEmptyLines(page).at(page == pages[0] ? 2 : 1).simplified(),
                  QStringLiteral("Asset Description Ser Nos Purchased"))
            << "headings at the top of every page";
    QStringList expected;
    // Descending, T60 first: the query orders by tag and the paper prints the result's last row
    // first.
    for (int i = 60; i >= 1; --i)
        expected << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(tags, expected);
    EXPECT_FALSE(TagsOn(pages[1]).isEmpty()) << "the rows continue on the second page";
}

TEST_F(ListPrintJobTest, KeyOnlyQueryPrintsHeaderAndFooterOnly)
{
    AddAssets(3);
    Job job;
    // With only the key column selected there is nothing to print: no headings and no rows, though
    // the query returns three rows.
    Configure(job, "SELECT Asset_ID FROM Asset");
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<QString> lines = NonEmptyLines(pages[0]);
    ASSERT_EQ(lines.size(), 3u) << pages[0].toStdString(); // header, title, footer
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Page: 1")));
    EXPECT_EQ(lines[1], QStringLiteral("Equipment List"));
    // The footer still ends with the list title when no rows are printed.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("Equipment List")));
}

TEST_F(ListPrintJobTest, EmptyTextsLeaveDateTimeAndPageNumberOnly)
{
    AddAssets(1);
    // No list title, page heading or footer texts are set, so the title above the table is empty
    // and the footer prints nothing.
    Job job;
    job.SetConnectionText(register_.connectionText());
    job.SetQuery("SELECT Asset_ID FROM Asset");
    job.answers.file = output_.filePath("blank.pdf");
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<QString> lines = NonEmptyLines(pages[0]);
    ASSERT_EQ(lines.size(), 1u) << "the footer is blank";
    const QString header = lines[0].simplified();
    ASSERT_TRUE(header.startsWith(Today() + QLatin1Char(' '))) << header.toStdString();
    ASSERT_TRUE(header.endsWith(QStringLiteral(" Page: 1"))) << header.toStdString();
    // The part between the date and " Page: 1", which must be the time alone.
    const QString time = header.mid(Today().size() + 1).chopped(QStringLiteral(" Page: 1").size());
    // The time in a 24-hour or 12-hour form, seconds optional: "9:05", "21:05:33" and "9:05 PM"
    // all match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d(:\\d\\d)?( ?[AaPp][Mm])?$")).match(time).hasMatch())
        << "only the time between date and page number: " << time.toStdString();
}

TEST_F(ListPrintJobTest, FailedQueryIsReportedAndPrintsHeaderAndFooterOnly)
{
    Job job;
    // The table does not exist, so the query fails; the job still prints its one page.
    Configure(job, "SELECT Nothing FROM Nowhere");
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    ASSERT_EQ(failures_.messages().size(), 1u);
    // Exactly one message, which starts with the connection's error prefix; rfind from position 0
    // tests for a prefix.
    EXPECT_EQ(failures_.messages()[0].rfind("GetADOData Error ...  ", 0), 0u) << failures_.all();
    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(NonEmptyLines(pages[0]).size(), 3u) << pages[0].toStdString(); // header, title, footer
}

// A text wider than its column wraps within its cell: the row grows, nothing is cut, and the
// columns beside it keep their whole texts.
TEST_F(ListPrintJobTest, ALongTextWrapsWithinItsCellAndNothingIsCut)
{
    // Eighty distinct words make a description far wider than any column, so it has to wrap onto
    // many lines.
    QStringList words;
    for (int i = 1; i <= 80; ++i)
        words << QStringLiteral("word%1").arg(i);
    register_.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Serial_Number) VALUES "
                   "(7001, 'RSC-00001', '" +
                   words.join(' ').toStdString() +
                   "', 'SN-1'), "
                   "(7002, 'RSC-00002', 'Rower', 'SN-2')");
    Job job;
    Configure(job, kAssetQuery);
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);

    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    const QString& page = pages[0];
    QStringList found;
    // Every word in reading order; a word cut or repeated where the cell wraps would show as a
    // missing or doubled entry.
    for (QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\bword\\d+\\b")).globalMatch(page);
         it.hasNext();)
        found << it.next().captured();
    EXPECT_EQ(found, words) << "every word, once, in order:\n" << page.toStdString();
    // More than the six lines of header, title, headings, two rows and footer: the long
    // description took extra lines.
    EXPECT_GT(NonEmptyLines(page).size(), 8u) << "the row grew";
    EXPECT_TRUE(page.contains(QStringLiteral("RSC-00001"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("SN-1"))) << page.toStdString();
}

// The window hands the keys of its rows as it shows them (sorted by a heading, say); the paper
// follows them, and rows the window did not name come after.
TEST_F(ListPrintJobTest, RowsPrintInTheOrderTheWindowShowsThem)
{
    AddAssets(5);
    Job job;
    Configure(job, kAssetQuery);
    // Keys 9003, 9001 and 9005 are T03, T01 and T05; T04 and T02 are not named and follow in the
    // list's own order, last row first.
    job.SetRowOrder({9003, 9001, 9005});
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);
    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TagsOn(pages[0]), (QStringList{"T03", "T01", "T05", "T04", "T02"}));
}

// `columns` is how many copies of the description the query selects; `landscape` is whether the
// page must come out wider than tall.
struct OrientationCase {
    const char* name;
    int columns;
    bool landscape;
};

// A list whose columns do not fit portrait at the body font turns the page; one that fits stays.
TEST_F(ListPrintJobTest, ColumnsThatDoNotFitPortraitTurnThePage)
{
    register_.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES "
                   "(7001, 'RSC-00001', 'Treadmill with incline')");
    // Four copies of the description fit portrait; eight do not and turn the page.
    for (const OrientationCase& c : {OrientationCase{"four columns", 4, false}, OrientationCase{"eight", 8, true}}) {
        SCOPED_TRACE(c.name);
        std::string query = "SELECT Asset_ID";
        for (int i = 1; i <= c.columns; ++i)
            query += ", Description as [Column " + std::to_string(i) + "]";
        Job job;
        Configure(job, query + " FROM Asset", QString::fromUtf8(c.name) + ".pdf");
        ASSERT_EQ(job.Print(), GPrintJob::kPrinted);
        const QSizeF size = PdfPageSize(job.answers.file);
        EXPECT_EQ(size.width() > size.height(), c.landscape) << size.width() << " x " << size.height();
        const std::vector<QString> pages = PdfPages(job.answers.file);
        ASSERT_EQ(pages.size(), 1u);
        // In either orientation, each column prints the whole description once.
        EXPECT_EQ(pages[0].count(QStringLiteral("Treadmill with incline")), c.columns) << pages[0].toStdString();
    }
}

// Characters the body font lacks are drawn from the fallback font, and read back as themselves.
TEST_F(ListPrintJobTest, CharactersTheBodyFontLacksComeFromTheFallbackFont)
{
    register_.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES "
                   "(7001, 'RSC-00001', 'Checked \u2713 \u2192 Łódź')");
    Job job;
    Configure(job, kAssetQuery);
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);
    const std::vector<QString> pages = PdfPages(job.answers.file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Checked \u2713 \u2192 Łódź"))) << pages[0].toStdString();
    // PdfFonts lists the fonts the PDF names; DejaVuSans among them shows the fallback font was
    // used.
    EXPECT_TRUE(PdfFonts(job.answers.file).contains(QStringLiteral("DejaVuSans")))
        << PdfFonts(job.answers.file).toStdString();
}

// `dialog` is the print dialog's answer, `acceptFile` whether the file prompt is accepted,
// `result` what Print must return, and `fileAsked` whether the file prompt must have been reached.
struct OutcomeCase {
    const char* name;
    PrintDialogChoice dialog;
    bool acceptFile;
    const char* file; // relative to the test's folder
    int result;
    bool fileAsked;
};

TEST_F(ListPrintJobTest, DialogAnswersGiveTheirResults)
{
    AddAssets(2);
    // A cancelled print dialog ends before the file prompt; a cancelled file prompt has a result
    // of its own; a file in a folder that does not exist passes the prompt, but the printer cannot
    // open it, so the job fails.
    const std::vector<OutcomeCase> cases = {
        {"printed", PrintDialogChoice::Print, true, "printed.pdf", GPrintJob::kPrinted, true},
        {"print dialog cancelled", PrintDialogChoice::Cancel, true, "cancelled.pdf", GPrintJob::kCancelled, false},
        {"file prompt cancelled", PrintDialogChoice::Print, false, "no-file.pdf", GPrintJob::kFileCancelled, true},
        {"output folder missing", PrintDialogChoice::Print, true, "missing/folder.pdf", GPrintJob::kFailed, true},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        Configure(job, kAssetQuery, QString::fromUtf8(c.file));
        job.answers.printDialog = {c.dialog};
        job.answers.acceptFile = c.acceptFile;
        std::optional<ExpectQtWarning> refused; // the printer cannot open its file
        // Only the failing case expects Qt's QPainter::begin warning, which it raises when the
        // printer cannot open the file in the missing folder.
        if (c.result == GPrintJob::kFailed)
            refused.emplace("QPainter::begin(): Returned false");
        EXPECT_EQ(job.Print(), c.result);
        // fileAsks counts how often the job reached the file prompt.
        EXPECT_EQ(job.fileAsks > 0, c.fileAsked);
        const QFileInfo written(job.answers.file);
        // A file with content exists only when the job printed; cancelled and failed runs leave
        // none.
        EXPECT_EQ(written.exists() && written.size() > 0, c.result == GPrintJob::kPrinted);
    }
}

// `dialog` holds the print dialog's answers, one for each time it is shown; `printFromPreview` is
// whether the preview's own print is used.
struct PreviewCase {
    const char* name;
    std::deque<PrintDialogChoice> dialog;
    bool printFromPreview;
    int result;
};

// The preview draws every page of the report; the user prints from it, or closes it and then
// decides in the print dialog.
TEST_F(ListPrintJobTest, PreviewShowsEveryPageBeforePrinting)
{
    AddAssets(60);
    // Each case opens the preview first. Closing it returns to the print dialog, whose next answer
    // decides; printing from it ends the job without a second dialog.
    const std::vector<PreviewCase> cases = {
        {"closed, then cancelled",
         {PrintDialogChoice::Preview, PrintDialogChoice::Cancel},
         false,
         GPrintJob::kCancelled},
        {"closed, then printed", {PrintDialogChoice::Preview, PrintDialogChoice::Print}, false, GPrintJob::kPrinted},
        {"printed from the preview", {PrintDialogChoice::Preview}, true, GPrintJob::kPrinted},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        Configure(job, kAssetQuery, QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        job.answers.printDialog = c.dialog;
        int previewPages = 0;
        // The preview answer builds the real CDocumentPreview but never shows it, and drives its
        // preview widget directly.
        job.answers.preview = [&](GPrintJob& self, QPrinter& printer) {
            CDocumentPreview preview(self, printer, nullptr);
            auto* widget = preview.Dialog().findChild<QPrintPreviewWidget*>();
            // updatePreview draws every page through the job into the preview's picture engine, so
            // pageCount gives the two pages that sixty rows need.
            widget->updatePreview();
            previewPages = widget->pageCount();
            EXPECT_FALSE(preview.Printed()) << "previewing prints nothing";
            if (c.printFromPreview) {
                // Printing from the preview writes the job's output file, which is read back
                // below; its engine is not the picture engine, so Printed() turns true.
                printer.setOutputFileName(job.answers.file);
                widget->print();
            }
            // Tells the job whether the document was printed from the preview.
            return preview.Printed();
        };
        EXPECT_EQ(job.Print(), c.result);
        // Every case previewed both pages, whatever came after.
        EXPECT_EQ(previewPages, 2);
        const std::vector<QString> printed = PdfPages(job.answers.file);
        // Two pages when printed, whether from the preview or from the dialog after closing it; no
        // pages when cancelled.
        EXPECT_EQ(printed.size(), c.result == GPrintJob::kPrinted ? 2u : 0u);
    }
}

TEST(PrintToFile, TheFileNamedInThePrintDialogIsTakenWithoutAskingAgain)
{
    QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A printer set to PDF with a file already named, as the print dialog's file option leaves it.
    printer.setOutputFileName(folder.filePath("named in the dialog.pdf"));
    // A job whose body prints nothing; only its output file name is checked.
    BodyJob job([](GPrintJob&) {});
    EXPECT_TRUE(AskJobOutputFile(job, printer, nullptr)); // no second prompt comes up
    EXPECT_EQ(job.OutputFileName(), folder.filePath("named in the dialog.pdf"));
}

TEST(PrintChoiceDialog, PreviewButtonClosesTheDialogAskingForThePreview)
{
    QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("choice.pdf"));
    CPrintChoiceDialog dialog(&printer, nullptr);
    // The constructor names the button "preview"; it would be missing if the dialog had no Qt
    // button box.
    auto* preview = dialog.findChild<QPushButton*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), QStringLiteral("Pre&view"));

    // A click runs ChoosePreview, which accepts the dialog; once accepted, PreviewChosen stays
    // true.
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.PreviewChosen());
}

} // namespace
