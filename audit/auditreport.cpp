/*
 * Prints the software audit. For each asset with a network name it prints a heading line and that
 * asset's recorded programs, then a summary of licences against installations.
 * CAuditReportJob::BeforeDocument reads the three tables into data_ over its own connection.
 * PrintBody hands data_ to a CAuditReportUnit, prints, then clears it. The unit fills GPrintUnit's
 * font, measurement, column and header hooks. It defines two column sets, one for programs and one
 * for licences, and each block of headings selects its set first. Programs are matched to a
 * computer through Asset_ID, column 0 of both tables.
 */
#include "auditreport.h"

#include "cado.h"
#include "fontselector.h"
#include "gprintunit.h"
#include "softwarestatements.h"
#include "valuetext.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <utility>

namespace {

constexpr int kRowGap = 20;          // printer pixels below every row
constexpr int kSectionGap = 80;      // above each computer and the summary
constexpr int kRowSpaceNeeded = 150; // as the printed lists keep

// Set numbers passed both to DefineColumn and to SetActiveSet. Each set numbers its own columns
// from 0.
enum ColumnSetNumber { kProgramColumns = 0, kLicenceColumns = 1 };
// The licence summary's columns (key first, as the licence list selects them).
enum LicenceColumn { kLicenceTitle = 1, kLicenceInstallations = 2, kLicenceCount = 4 };

QString Cell(const ResultTable& rows, int column, int row)
{
    // ResultTable::at takes the column first, then the row.
    return QString::fromStdString(ListCellText(rows.at(column, row)));
}

class CAuditReportUnit : public GPrintUnit {
public:
    CAuditReportUnit(GPrintJob& job, const AuditReportData& data) : GPrintUnit(job), data_(data) {}

    bool Print() override
    {
        // The base Print runs first. After it, one StartPage and one EndPage frame the whole
        // report, and page breaks within it come from EnsureSpace and the text-block and
        // wrapped-row calls.
        GPrintUnit::Print();
        StartPage();
        PrintLine(QStringLiteral("Software Audit"), titleFont_);
        for (int c = 0; c < data_.computers.rowCount(); ++c)
            PrintComputer(c);
        // With no computers, this one line stands in their place, and the licence summary still
        // follows.
        if (data_.computers.rowCount() == 0)
            PrintLine(QStringLiteral("No computer has a network name."), bodyFont_);
        PrintLicences();
        EndPage();
        return true;
    }

    void CreateFonts() override
    {
        titleFont_ = QFont(QStringLiteral("Arial"), 12, QFont::Bold);
        sectionFont_ = QFont(QStringLiteral("Arial"), 10, QFont::Bold);
        bodyFont_ = QFont(QStringLiteral("Arial"), 9);
        headingFont_ = QFont(QStringLiteral("Arial"), 9, QFont::Bold);
        headerFont_ = QFont(QStringLiteral("Verdana"), 11);
    }

    void MeasureFonts() override
    {
        // Selecting the body font first makes Painter().fontMetrics() measure it. The header font
        // is measured against the painter's device so that its height uses the printer's
        // resolution.
        CFontSelector body(Painter(), bodyFont_);
        metrics_.bodyLineHeight = Painter().fontMetrics().height();
        metrics_.headingRowHeight = metrics_.bodyLineHeight;
        metrics_.headerLineHeight = QFontMetrics(headerFont_, Painter().device()).height();
        // Header and footer areas are each two header lines high. They must be set before
        // ComputeBodyArea, which lays out the body between them.
        metrics_.headerAreaHeight = 2 * metrics_.headerLineHeight;
        metrics_.footerLineHeight = metrics_.headerLineHeight;
        metrics_.footerAreaHeight = metrics_.headerAreaHeight;
        ComputeBodyArea();
    }

    void CompleteColumns() override
    {
        // The widths are fractions of the body, and each set adds up to 1: 0.45 + 0.2 + 0.35 for
        // programs, and 0.55 + 3 × 0.15 for licences.
        DefineColumn(0, QStringLiteral("Program"), 0.45, kProgramColumns);
        DefineColumn(1, QStringLiteral("Approval"), 0.2, kProgramColumns);
        DefineColumn(2, QStringLiteral("Note"), 0.35, kProgramColumns);
        DefineColumn(0, QStringLiteral("Title"), 0.55, kLicenceColumns);
        DefineColumn(1, QStringLiteral("Licences"), 0.15, kLicenceColumns);
        DefineColumn(2, QStringLiteral("Installations"), 0.15, kLicenceColumns);
        DefineColumn(3, QStringLiteral("Over-use"), 0.15, kLicenceColumns);
        GPrintUnit::CompleteColumns();
    }

    void PrintHeader() override
    {
        CFontSelector header(Painter(), headerFont_);
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        // The TextBlockCode markers split one string into three parts: date and time on the left,
        // the title centred, and the page number on the right.
        PrintHeaderText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        locale.toString(now.time(), QLocale::ShortFormat) + TextBlockCode::kCentre +
                        QStringLiteral("Software Audit") + TextBlockCode::kRight +
                        QStringLiteral("Page: %1").arg(Job().Info().currentPage));
    }

private:
    void PrintLine(const QString& text, const QFont& font)
    {
        // The font stays selected while the CFontSelector lives, so the line and its height use
        // `font`.
        CFontSelector selected(Painter(), font);
        const DeviceRect& body = Job().BodyRect();
        EnsureSpace(kSectionGap + 3 * metrics_.bodyLineHeight); // never a heading alone at a page's foot
        PrintTextBlock(TextBlock{text, 0, body.left, Job().Cursor().y(), body.right, Painter().fontMetrics().height(),
                                 TextBlock::kEnsureFits | TextBlock::kAdvanceCursor});
        // The row gap is added below every single line, as below table rows.
        EndRow(false, kRowGap);
    }

    void PrintHeadings(int set)
    {
        // The active set must be chosen before the headings print, because the base class prints
        // the headings of that set.
        SetActiveSet(set);
        CFontSelector heading(Painter(), headingFont_);
        GPrintUnit::PrintHeadings(0, 0);
        EndRow(false, kRowGap);
    }

    void PrintComputer(int c)
    {
        EndRow(false, kSectionGap);
        const QString lastAudit = Cell(data_.computers, 3, c);
        // The line reads Net_Name, the asset reference and the last audit date, for example "PC1
        // Asset T-10    Last audit: never" when column 3 is empty.
        PrintLine(Cell(data_.computers, 1, c) + QStringLiteral("    Asset ") + Cell(data_.computers, 2, c) +
                      QStringLiteral("    Last audit: ") + (lastAudit.isEmpty() ? QStringLiteral("never") : lastAudit),
                  sectionFont_);
        const int assetId = CellToInt(data_.computers.at(0, c));
        bool any = false;
        // Every program row is scanned for each computer, and rows of other assets are skipped.
        for (int p = 0; p < data_.programs.rowCount(); ++p) {
            if (CellToInt(data_.programs.at(0, p)) != assetId)
                continue;
            // Headings come just before the first matching program, so a computer with no programs
            // gets only the "No programs recorded." line.
            if (!any)
                PrintHeadings(kProgramColumns);
            any = true;
            CFontSelector body(Painter(), bodyFont_);
            SetWrapFont(bodyFont_);
            PrintWrappedRow({Cell(data_.programs, 1, p), Cell(data_.programs, 2, p), Cell(data_.programs, 3, p)},
                            kRowGap, kRowSpaceNeeded);
        }
        if (!any)
            PrintLine(QStringLiteral("No programs recorded."), bodyFont_);
    }

    void PrintLicences()
    {
        EndRow(false, kSectionGap);
        PrintLine(QStringLiteral("Licence summary"), sectionFont_);
        // The licence columns are positions in the SoftwareLicenceListQuery result (title 1,
        // installations 2, count 4). The printed order is title, licences, installations,
        // over-use.
        PrintHeadings(kLicenceColumns);
        CFontSelector body(Painter(), bodyFont_);
        SetWrapFont(bodyFont_);
        for (int r = 0; r < data_.licences.rowCount(); ++r) {
            const int installations = CellToInt(data_.licences.at(kLicenceInstallations, r));
            const int licences = CellToInt(data_.licences.at(kLicenceCount, r));
            // Five licences with seven installations print "Over by 2". Seven licences with five
            // installations leave the last cell empty.
            PrintWrappedRow({Cell(data_.licences, kLicenceTitle, r), QString::number(licences),
                             QString::number(installations),
                             QString::fromStdString(OverUseText(licences, installations))},
                            kRowGap, kRowSpaceNeeded);
        }
    }

    // A reference to the job's data_. PrintBody clears data_ only after Print returns, so the
    // reference stays valid while the unit prints.
    const AuditReportData& data_;
    QFont titleFont_, sectionFont_, bodyFont_, headingFont_, headerFont_;
};

} // namespace

std::string AuditedComputersQuery()
{
    // Only assets with a network name that is neither Null nor empty are listed, ordered by name
    // and then by key.
    return "SELECT Asset_ID, Net_Name, Company_Asset_ID, Last_Audit FROM Asset "
           "WHERE Net_Name Is Not Null AND Net_Name <> '' ORDER BY Net_Name, Asset_ID";
}

std::string RecordedProgramsQuery()
{
    // Rows are grouped by asset and sorted by program description within each asset. The report
    // reads columns 0 to 3 in this order.
    return "SELECT Installed_Software_XRef.Asset_ID, Master_Software.Description, Installed_Software_XRef.Approved, "
           "Installed_Software_XRef.Description FROM Installed_Software_XRef INNER JOIN Master_Software ON "
           "Master_Software.Master_Software_ID = Installed_Software_XRef.Master_Software_ID "
           "ORDER BY Installed_Software_XRef.Asset_ID, Master_Software.Description";
}

std::string OverUseText(int licences, int installations)
{
    // The over-use is shown only when installations exceed licences, and is empty otherwise.
    return installations > licences ? "Over by " + std::to_string(installations - licences) : "";
}

CAuditReportJob::CAuditReportJob() { SetDocumentTitle(QStringLiteral("Software Audit")); }

void CAuditReportJob::BeforeDocument()
{
    // data_ is cleared before connecting. If the connection does not return 1, the report prints
    // empty tables, that is, the "No computer" line and a licence summary with no rows.
    data_ = AuditReportData{};
    CADO connection;
    if (connection.SetConnection(connectionText_) != 1)
        return;
    ColumnTable columns;
    connection.GetADOData(AuditedComputersQuery(), columns, data_.computers);
    connection.GetADOData(RecordedProgramsQuery(), columns, data_.programs);
    connection.GetADOData(SoftwareLicenceListQuery(), columns, data_.licences);
}

void CAuditReportJob::PrintBody()
{
    CAuditReportUnit report(*this, data_);
    report.Print();
    // After printing, the tables are released, so the next document reads them afresh in
    // BeforeDocument.
    data_ = AuditReportData{};
}
