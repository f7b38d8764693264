#include "listreportunit.h"

#include "cado.h"
#include "fontselector.h"
#include "gprintjob.h"
#include "valuetext.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <utility>

namespace {

constexpr int kRowGap = 40;          // printer pixels below every row
constexpr int kRowSpaceNeeded = 150; // less than this above the footer starts a new page
constexpr int kHeadingWeight = 700;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

int TextHeight(QPainter& painter, const QFont& font)
{
    CFontSelector selected(painter, font);
    return painter.fontMetrics().height();
}

} // namespace

CListReportUnit::CListReportUnit(GPrintJob& job, ListReportTexts texts) : GPrintUnit(job), texts_(std::move(texts)) {}

void CListReportUnit::CreateFonts()
{
    // Point sizes: the painter scales them to the printer's resolution.
    bodyFont_ = QFont(QStringLiteral("Arial"), 9);
    headingFont_ = QFont(QStringLiteral("Arial"), 9, kHeadingWeight);
    headerFont_ = QFont(QStringLiteral("Verdana"), 11);
    footerFont_ = QFont(QStringLiteral("Trebuchet"), 10);
}

void CListReportUnit::MeasureFonts()
{
    QPainter& painter = Painter();
    metrics_.headerLineHeight = TextHeight(painter, headerFont_);
    metrics_.headerAreaHeight = 2 * metrics_.headerLineHeight;
    metrics_.footerLineHeight = TextHeight(painter, footerFont_);
    metrics_.footerAreaHeight = 2 * metrics_.footerLineHeight;
    metrics_.bodyLineHeight = TextHeight(painter, bodyFont_);
    metrics_.headingRowHeight = metrics_.bodyLineHeight;
    ComputeBodyArea();
}

void CListReportUnit::CompleteColumns()
{
    RunQuery();
    DefineQueryColumns();
    GPrintUnit::CompleteColumns();
}

void CListReportUnit::RunQuery()
{
    CADO connection;
    connection.SetConnection(texts_.connectionText);
    connection.GetADOData(texts_.query, columns_, rows_);
}

void CListReportUnit::DefineQueryColumns()
{
    const int lastQueryColumn = rows_.lastColumn(); // -1 without rows: no columns at all
    for (int k = 1; k <= lastQueryColumn; ++k) {
        const QString name = columns_.contains(0, k) ? Text(ValueToText(columns_.at(0, k))) : QString();
        DefineColumn(k - 1, name, 1.0 / lastQueryColumn, 0);
    }
}

bool CListReportUnit::Print()
{
    GPrintUnit::Print();
    StartPage();
    AddIndexEntry(IndexEntry{Text(texts_.listTitle),
                             IndexEntry::kDotLeader | IndexEntry::kShowPage,
                             {},
                             static_cast<int16_t>(Job().Info().currentPage)});
    {
        CFontSelector heading(Painter(), headingFont_);
        PrintHeadings(0, 0);
        EndRow(false, kRowGap);
    }
    {
        CFontSelector body(Painter(), bodyFont_);
        SetWrapFont(bodyFont_);
        PrintRows();
    }
    EndPage();
    return true;
}

void CListReportUnit::PrintRows()
{
    const int lastQueryColumn = rows_.lastColumn();
    for (int r = 0; r < rows_.rowCount(); ++r) {
        EnsureSpace(kRowSpaceNeeded);
        for (int k = 1; k <= lastQueryColumn; ++k)
            PrintCell(k - 1, Text(ListCellText(rows_.at(k, r))), 0);
        EndRow(false, kRowGap);
    }
}

void CListReportUnit::PrintHeader()
{
    CFontSelector header(Painter(), headerFont_);
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString text = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::ShortFormat) + TextBlockCode::kCentre +
                         Text(texts_.pageHeading) + TextBlockCode::kRight +
                         QStringLiteral("Page: %1").arg(Job().Info().currentPage);
    PrintHeaderText(text);
}

void CListReportUnit::PrintFooter()
{
    CFontSelector footer(Painter(), footerFont_);
    PrintFooterText(Text(texts_.footerLeft) + TextBlockCode::kCentre + Text(texts_.footerMiddle) +
                    TextBlockCode::kRight + Text(texts_.listTitle));
}
