// tamberly-db list, run as a script would run it.

#include "demoregister.h"
#include "pdftext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What one run of the tool left behind: its exit code and all of its standard output and error,
// read after the process ended.
struct ToolRun {
    int exitCode;
    std::string out, err;
};

// Puts "list" before `arguments`, so callers pass only the register, the list name and the
// options. It writes nothing to the tool's standard input and waits up to two minutes for it.
ToolRun List(const QStringList& arguments)
{
    QProcess tool;
    tool.start(TAMBERLY_DB, QStringList{"list"} + arguments);
    tool.waitForFinished(120000);
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}

// Each test gets a fresh temporary folder holding a 40-asset demo register made for a fixed day.
// SetUp stops the test with the maker's error if the register cannot be made.
class ListCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CreateDemoRegister(file.toStdString(), {40, "2026-12-16"}, error)) << error;
    }
    // Reads a file from the test folder. A missing or unreadable file reads as empty, so a
    // comparison with the expected text fails rather than the test stopping.
    QByteArray Read(const QString& name) const
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // `dir` is declared before `file`, so it is already made when `file` is built from its path.
    QTemporaryDir dir;
    QString file = dir.path() + "/club.adb";
};

TEST_F(ListCommand, WritesAListAsCsvWithTheRowsTheWindowShows)
{
    // The list name ends in a colon, as every list name in these tests does. The CSV lines end in
    // CR LF.
    const ToolRun run = List({file, "STATUS:", "--csv", dir.path() + "/statuses.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Read("statuses.csv"),
              "Description\r\nDisposed\r\nUnder Repair\r\nFound on Network\r\nIn Store\r\nIn Use\r\n");
    // The file has six lines, the heading and five statuses, but the summary on standard output
    // counts only the five rows.
    EXPECT_NE(run.out.find("5 rows"), std::string::npos) << run.out;

    // The search condition matches a single asset, so the file ends up with exactly two line ends.
    ASSERT_EQ(List({file, "ASSETS:", "--search", "Asset.Asset_ID = 7", "--csv", dir.path() + "/one.csv"}).exitCode, 0);
    EXPECT_EQ(Read("one.csv").count("\r\n"), 2); // headings and the one asset
    EXPECT_TRUE(Read("one.csv").startsWith("Asset,Description,Ser Nos,Purchased,Last,Period,Due,Status,"));

    // An asset key with no certificates still gives a file, holding just the headings line, rather
    // than an empty or missing file.
    ASSERT_EQ(List({file, "CERTCTE:", "--asset", "999", "--csv", dir.path() + "/none.csv"}).exitCode, 0);
    EXPECT_EQ(Read("none.csv"), "Description,Number,Date,Validation,Supplier\r\n");
}

TEST_F(ListCommand, TextsASpreadsheetWouldRunGoOutBehindAnApostropheUnlessRaw)
{
    QProcess sql;
    sql.start(TAMBERLY_DB, {"sql", file});
    // The doubled quotes are SQL's way of writing a single quote inside a literal, so the stored
    // description is =cmd|' /C calc'!A0, a text a spreadsheet would take as a formula.
    sql.write("Update Asset_Status Set Description = '=cmd|'' /C calc''!A0' Where Asset_Status_ID = 5\n");
    sql.closeWriteChannel();
    ASSERT_TRUE(sql.waitForFinished(120000));
    // Standard input is closed first, so the sql command sees the end of its script and exits.
    ASSERT_EQ(sql.exitCode(), 0) << sql.readAllStandardError().toStdString();

    ASSERT_EQ(List({file, "STATUS:", "--csv", dir.path() + "/guarded.csv"}).exitCode, 0);
    // The export puts one apostrophe before a text that starts with '='. A spreadsheet takes the
    // apostrophe as a mark to show the cell as text. The quotes inside the text stay as they were
    // stored.
    EXPECT_TRUE(Read("guarded.csv").startsWith("Description\r\n'=cmd|' /C calc'!A0\r\n"))
        << Read("guarded.csv").toStdString();
    // With --raw the same text is written exactly as stored, with no apostrophe added.
    const ToolRun raw = List({file, "STATUS:", "--csv", dir.path() + "/raw.csv", "--raw"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_TRUE(Read("raw.csv").startsWith("Description\r\n=cmd|' /C calc'!A0\r\n")) << Read("raw.csv").toStdString();
}

// A link planted where a fixed temporary name (out.csv.part) used to be written is neither followed
// nor left in the output's place.
TEST_F(ListCommand, ALinkPlantedBesideTheOutputIsNotFollowed)
{
    const QString victim = dir.path() + "/victim.txt";
    // victim.txt is made empty, so any byte written through the planted link would show up in it.
    QFile(victim).open(QIODevice::WriteOnly);
    // out.csv.part is a symbolic link to victim.txt, placed before the export runs.
    ASSERT_TRUE(QFile::link(victim, dir.path() + "/out.csv.part"));
    const ToolRun run = List({file, "STATUS:", "--csv", dir.path() + "/out.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Read("victim.txt"), "");
    // The output path holds a plain file, not the planted link moved into place.
    EXPECT_FALSE(QFileInfo(dir.path() + "/out.csv").isSymLink());
    EXPECT_TRUE(Read("out.csv").startsWith("Description\r\nDisposed\r\n"));
    // The folder holds four entries: the register, victim.txt, the planted link and out.csv. A
    // temporary file left behind by the export would raise the count. Hidden and System are
    // included so that dot files and broken links are counted too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4) // no temporary left
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
}

TEST_F(ListCommand, PrintsAListToPdfThroughThePrintJob)
{
    const QString pdf = dir.path() + "/people.pdf";
    const ToolRun run = List({file, "PERSON:", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // PdfPages gives the text of each page in order, and the first page must exist before it is
    // indexed.
    const std::vector<QString> pages = PdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].contains("Employee No")) << pages[0].toStdString();
    // The first non-empty line is not checked; only the line after it must be the title.
    EXPECT_EQ(NonEmptyLines(pages[0]).at(1), "People") << "the list's title above the table";
    EXPECT_EQ(PdfTitle(pdf), "People");
}

// The fields of one CSV line (quoted fields may hold commas and doubled quotes).
QStringList CsvFields(const QString& line)
{
    // Starts with one empty field. An empty line therefore gives one empty field, and a trailing
    // comma gives an empty last field.
    QStringList fields{QString()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes, two quotes in a row stand for one literal quote: the second is appended
        // and ++i skips past it. For example, "a""b",c gives a"b and c. Quote marks are never
        // copied into a field, they only switch the quoted state.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields << QString();
        else
            fields.back() += c;
    }
    return fields;
}

// The 13-column equipment list of the demo register can be read on paper: every cell whole in its
// column and row (wrapped within its cell where it is wider than the column), in the window's order
// (the CSV export writes the rows as the window shows them), and the headings at the top of every
// page.
TEST_F(ListCommand, PrintedEquipmentListShowsEveryCellWholeWithHeadingsOnEveryPage)
{
    const QString pdf = dir.path() + "/equipment.pdf";
    ASSERT_EQ(List({file, "ASSETS:", "--pdf", pdf}).exitCode, 0);
    // The CSV is written with --raw, so no apostrophe is added to any cell. It gives the expected
    // cells in the order the window shows them.
    ASSERT_EQ(List({file, "ASSETS:", "--csv", dir.path() + "/equipment.csv", "--raw"}).exitCode, 0);
    // SkipEmptyParts drops the empty piece after the last CR LF. That leaves the headings line
    // followed by one line per asset.
    QStringList csv = QString::fromUtf8(Read("equipment.csv")).split("\r\n", Qt::SkipEmptyParts);
    const QStringList headings = CsvFields(csv.takeFirst());
    ASSERT_EQ(headings.size(), 13);
    ASSERT_EQ(csv.size(), 40);

    const std::vector<QString> pages = PdfPages(pdf);
    // Forty rows of thirteen columns must need more than one page; otherwise the headings check
    // below would prove nothing about later pages.
    ASSERT_GE(pages.size(), 2u) << "enough rows for a second page";
    EXPECT_EQ(PdfTitle(pdf), "Equipment List");
    std::vector<QStringList> printed;
    for (size_t p = 0; p < pages.size(); ++p) {
        // In reading order: the headings' line as one line of the page's text.
        const std::vector<QString> lines = NonEmptyLines(pages[p]);
        // simplified() turns every run of white space into a single blank, so the printed headings
        // line is compared with the headings joined by single blanks.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const QString& line) { return line.simplified() == headings.join(' '); }),
                  lines.end())
            << "page " << p + 1 << " has its headings\n"
            << pages[p].toStdString();
        // Pages are counted from 1 here, while the loop counts them from 0.
        const std::vector<QStringList> rows = PrintedTableRows(pdf, static_cast<int>(p + 1), headings);
        EXPECT_FALSE(rows.empty()) << "page " << p + 1;
        // Rows from every page are collected in page order, so a row that is lost, repeated or
        // split across pages changes the count checked next.
        printed.insert(printed.end(), rows.begin(), rows.end());
    }
    ASSERT_EQ(printed.size(), static_cast<size_t>(csv.size()));
    for (qsizetype r = 0; r < csv.size(); ++r) {
        QStringList expected = CsvFields(csv[r]);
        // Each expected cell is simplified in the same way, because a cell wrapped inside its
        // column prints its text over several lines.
        for (QString& cell : expected)
            cell = cell.simplified();
        // Cells are joined with " | " so a failure shows the whole row, and a cell moved into the
        // next column shows up as a different string.
        EXPECT_EQ(printed[static_cast<size_t>(r)].join(" | ").toStdString(), expected.join(" | ").toStdString())
            << "row " << r + 1;
    }
}

// The print engine takes no widget: the command line prints without Qt's widgets (and so without
// a display's libraries) being loaded.
TEST(ListCommandProgram, LinksNoQtWidgets)
{
    QProcess ldd;
    // ldd lists the shared libraries the program loads, including those pulled in by its own
    // libraries.
    ldd.start("ldd", {TAMBERLY_DB});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = ldd.readAllStandardOutput();
    // Qt Core must appear first. Otherwise an empty or failed ldd output would pass both absence
    // checks below.
    ASSERT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libQt6Widgets")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libQt6PrintSupport")) << libraries.toStdString();
}

// One wrong command line. It holds the arguments, the exit status expected (2 for a usage mistake,
// 1 for a failure while running, in the cases below) and a piece of text standard error must
// contain.
struct Mistake {
    const char* name;
    QStringList arguments; // "FILE" and "DIR" stand for the register and its folder
    int exitCode;
    const char* said;
};

// Google Test uses this to print a parameter, so a failing case is shown by its name and not as
// raw bytes.
void PrintTo(const Mistake& c, std::ostream* os) { *os << c.name; }

// Inherits ListCommand, so every case runs against its own fresh demo register and folder.
class ListMistakes : public ListCommand, public ::testing::WithParamInterface<Mistake> {};

TEST_P(ListMistakes, AreSaidWithTheirExitStatus)
{
    QStringList arguments;
    // The loop variable is a copy so that replace can change it. FILE is replaced before DIR, so
    // "DIR/x.csv" becomes x.csv inside the test folder.
    for (QString argument : GetParam().arguments)
        arguments << argument.replace("FILE", file).replace("DIR", dir.path());
    const ToolRun run = List(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
}

// The last argument names each case by its `name`, so a run shows as
// ListCommand/ListMistakes.AreSaidWithTheirExitStatus/no_output.
INSTANTIATE_TEST_SUITE_P(
    ListCommand, ListMistakes,
    ::testing::Values(
        Mistake{"unknown_list", {"FILE", "NOPE:", "--csv", "DIR/x.csv"}, 2, "There is no list NOPE:"},
        Mistake{"no_output", {"FILE", "PERSON:"}, 2, "Give one of --csv OUT and --pdf OUT"},
        Mistake{"asset_not_a_key", {"FILE", "CERTCTE:", "--asset", "ten", "--csv", "DIR/x.csv"}, 2, "whole number"},
        Mistake{"missing_register", {"DIR/missing.adb", "PERSON:", "--csv", "DIR/x.csv"}, 1, "SetConnection"},
        Mistake{"unwritable_output", {"FILE", "PERSON:", "--csv", "DIR/no/such/folder/x.csv"}, 1, "Cannot write"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

} // namespace
