/*
 * Prints the list report from widths and fonts measured beforehand. Print starts the first page,
 * records an index entry for the list title at that page, prints the title and the column
 * headings, then each row of data_.order wrapped in the body font. Once tableBegun_ is set, every
 * later page started through StartPage repeats the headings. The header and footer are each one
 * text split into left, centre and right parts by TextBlockCode markers.
 */
#include "listreportunit.h"

#include "fontselector.h"
#include "gprintjob.h"
#include "valuetext.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr int kRowGap = 40;          // printer pixels below every row
constexpr int kRowSpaceNeeded = 150; // less than this above the footer starts a new page

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The height is read while the font is selected on the painter, so it is measured on the printer.
int TextHeight(QPainter& painter, const QFont& font)
{
    CFontSelector selected(painter, font);
    return painter.fontMetrics().height();
}

} // namespace

std::string PrintedTitle(const ListReportTexts& texts) { return texts.title.empty() ? texts.listTitle : texts.title; }

CListReportUnit::CListReportUnit(GPrintJob& job, ListReportTexts texts, const ListReportData& data, ListFonts fonts)
    : GPrintUnit(job), texts_(std::move(texts)), data_(data), fonts_(std::move(fonts))
{
}

void CListReportUnit::MeasureFonts()
{
    QPainter& painter = Painter();
    metrics_.headerLineHeight = TextHeight(painter, fonts_.header);
    // The header and footer areas are two lines of their fonts high.
    metrics_.headerAreaHeight = 2 * metrics_.headerLineHeight;
    metrics_.footerLineHeight = TextHeight(painter, fonts_.footer);
    metrics_.footerAreaHeight = 2 * metrics_.footerLineHeight;
    metrics_.bodyLineHeight = TextHeight(painter, fonts_.body);
    metrics_.headingRowHeight = metrics_.bodyLineHeight;
    ComputeBodyArea();
}

void CListReportUnit::CompleteColumns()
{
    const int drawingWidth = Job().Info().drawingRect.Width();
    // Only columns covered by both the query and the measured widths print; column 0, the key,
    // never does.
    const int count = std::min(data_.rows.lastColumn(), static_cast<int>(data_.widths.size()));
    const int gap = ListColumnGap(fonts_, Painter().device());
    for (int k = 1; k <= count; ++k) {
        const QString name = data_.columns.contains(0, k) ? Text(ValueToText(data_.columns.at(0, k))) : QString();
        const int width = data_.widths[static_cast<size_t>(k - 1)];
        // The fraction is the share of the drawing width: 500 of 2000 pixels gives 0.25, and a
        // zero drawing width gives 0.
        DefineColumn(k - 1, name, drawingWidth > 0 ? static_cast<double>(width) / drawingWidth : 0, 0);
        PrintColumn& column = *ColumnAt(0, k - 1);
        column.width = width; // exactly as measured, not the fraction truncated
        column.gap = gap;
    }
    GPrintUnit::CompleteColumns();
}

bool CListReportUnit::Print()
{
    GPrintUnit::Print();
    StartPage();
    // Records the page the list starts on for the index the job collects.
    AddIndexEntry(IndexEntry{Text(texts_.listTitle),
                             IndexEntry::kDotLeader | IndexEntry::kShowPage,
                             {},
                             static_cast<int16_t>(Job().Info().currentPage)});
    PrintTitle();
    PrintTableHeadings();
    // Set only after the first headings, so the first page does not print them twice through
    // StartPage.
    tableBegun_ = true;
    {
        CFontSelector body(Painter(), fonts_.body);
        // Every row is drawn inside this body-font scope.
        SetWrapFont(fonts_.body);
        for (int r : data_.order)
            PrintRow(r);
    }
    EndPage();
    return true;
}

bool CListReportUnit::StartPage()
{
    if (!GPrintUnit::StartPage())
        return false;
    if (tableBegun_)
        PrintTableHeadings();
    return true;
}

void CListReportUnit::PrintTitle()
{
    const QString title = Text(PrintedTitle(texts_));
    // Without a title, nothing is printed and no gap is left.
    if (title.isEmpty())
        return;
    CFontSelector font(Painter(), fonts_.title);
    const DeviceRect& body = Job().BodyRect();
    PrintTextBlock(TextBlock{title, 0, body.left, Job().Cursor().y(), body.right, Painter().fontMetrics().height(),
                             TextBlock::kEnsureFits | TextBlock::kAdvanceCursor});
    EndRow(false, kRowGap);
}

void CListReportUnit::PrintTableHeadings()
{
    // A query with no printed columns leaves no column set, so no headings are printed.
    if (ColumnSets().empty())
        return;
    CFontSelector heading(Painter(), fonts_.heading);
    PrintHeadings(0, 0);
    EndRow(false, kRowGap);
}

void CListReportUnit::PrintRow(int row)
{
    // Uses the same bound as CompleteColumns, so each row yields one text per defined column.
    const int lastQueryColumn = std::min(data_.rows.lastColumn(), static_cast<int>(data_.widths.size()));
    std::vector<QString> texts;
    for (int k = 1; k <= lastQueryColumn; ++k)
        texts.push_back(ListCellQString(data_.rows, k, row));
    PrintWrappedRow(texts, kRowGap, kRowSpaceNeeded);
}

void CListReportUnit::PrintHeader()
{
    CFontSelector header(Painter(), fonts_.header);
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // Reads like "date time", then the page heading centred, then "Page: 3" at the right.
    const QString text = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::ShortFormat) + TextBlockCode::kCentre +
                         Text(texts_.pageHeading) + TextBlockCode::kRight +
                         QStringLiteral("Page: %1").arg(Job().Info().currentPage);
    PrintHeaderText(text);
}

void CListReportUnit::PrintFooter()
{
    CFontSelector footer(Painter(), fonts_.footer);
    PrintFooterText(Text(texts_.footerLeft) + TextBlockCode::kCentre + Text(texts_.footerMiddle) +
                    TextBlockCode::kRight + Text(texts_.listTitle));
}
