/*
 * Prints a unit's content onto its job's pages. Columns are defined as fractions of the drawing
 * width and laid side by side from the body's left edge. Cells, headings, text blocks and index
 * lines are then drawn at the job's cursor. Pages break when a row does not fit, or when a wrapped
 * cell runs past the body's bottom; the rest of that cell is kept as its column's overflow, and
 * EndRow prints it on the following pages. The cursor, body rectangle and open-page flag live on
 * the job, while row height, column sets and the wrap layout belong to the unit.
 */
#include "gprintunit.h"

#include "fontselector.h"
#include "gprintjob.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// At 1.5 %, a 1000-pixel column keeps 15 pixels free at its right edge.
constexpr double kRightGapFraction = 0.015;
// Index lines move this many pixels right per level: level 2 starts 200 pixels in.
constexpr int kIndexIndentPerLevel = 100;

// Clears a flag when the scope ends, also when an exception passes through.
class FlagScope {
public:
    // Sets the flag and clears it on exit rather than restoring the old value, so it guards only
    // calls that are not nested.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

GPrintUnit::GPrintUnit(GPrintJob& job) : job_(job) {}
GPrintUnit::~GPrintUnit() = default;

QPainter& GPrintUnit::Painter() { return job_.Painter(); }

bool GPrintUnit::Print()
{
    CreateFonts();
    MeasureFonts();
    CompleteColumns();
    return true;
}

// ---- Columns

void GPrintUnit::DefineColumn(int column, const QString& heading, double fraction, int set)
{
    if (column < 0 || set < 0)
        return;
    // Sets and columns grow as needed, and the columns skipped over get default records.
    if (columnSets_.size() <= static_cast<size_t>(set))
        columnSets_.resize(static_cast<size_t>(set) + 1);
    ColumnSet& columns = columnSets_[static_cast<size_t>(set)];
    if (columns.size() <= static_cast<size_t>(column))
        columns.resize(static_cast<size_t>(column) + 1);
    PrintColumn& record = columns[static_cast<size_t>(column)];
    // Redefining a column replaces its whole record, clearing any overflow, gap and left edge it
    // had.
    record = PrintColumn{};
    record.heading = heading;
    record.fraction = fraction;
    // Truncated: a 4000-pixel drawing width and a fraction of 0.333 give 1332 pixels.
    record.width = static_cast<int>(job_.Info().drawingRect.Width() * fraction);
    record.flags = PrintColumn::kKeepRightGap;
}

void GPrintUnit::CompleteColumns()
{
    for (ColumnSet& columns : columnSets_) {
        // Each set starts again at the body's left edge: widths 1000 and 500 from left 100 give
        // lefts 100 and 1100.
        int left = job_.BodyRect().left;
        for (PrintColumn& column : columns) {
            column.left = left;
            left += column.width;
        }
    }
    if (activeSet_ < 0 && !columnSets_.empty())
        activeSet_ = 0;
}

ColumnSet* GPrintUnit::ActiveColumns()
{
    if (activeSet_ < 0 || static_cast<size_t>(activeSet_) >= columnSets_.size())
        return nullptr;
    return &columnSets_[static_cast<size_t>(activeSet_)];
}

PrintColumn* GPrintUnit::ColumnAt(int set, int column)
{
    if (set < 0 || column < 0 || static_cast<size_t>(set) >= columnSets_.size())
        return nullptr;
    ColumnSet& columns = columnSets_[static_cast<size_t>(set)];
    return static_cast<size_t>(column) < columns.size() ? &columns[static_cast<size_t>(column)] : nullptr;
}

DeviceRect GPrintUnit::CellRect(const PrintColumn& column, int height)
{
    const QPoint cursor = job_.Cursor();
    // Example: a 1000-wide column at left 100 with the right gap and gap 5 ends at 100 + 1000 - 15
    // - 5 = 1080.
    DeviceRect rect{column.left, cursor.y(), column.left + column.width, cursor.y() + height};
    if (column.flags & PrintColumn::kKeepRightGap)
        rect.right -= static_cast<int>(column.width * kRightGapFraction);
    rect.right -= column.gap;
    return rect;
}

// ---- Pages

bool GPrintUnit::StartPage()
{
    // Refused while open, so a nested StartPage cannot start a second printer sheet.
    if (job_.IsPageOpen())
        return false;
    job_.SetPageOpen(true);
    job_.Cursor() = QPoint(job_.BodyRect().left, job_.BodyRect().top);
    job_.StartPrinterPage();
    PrintHeader();
    return true;
}

bool GPrintUnit::EndPage()
{
    if (!job_.IsPageOpen())
        return false;
    // The flag is cleared before PrintFooter and the page number advanced after it, so the footer
    // sees this page's number.
    job_.SetPageOpen(false);
    PrintFooter();
    ++job_.Info().currentPage;
    return true;
}

void GPrintUnit::BlankPage(bool advance)
{
    job_.Cursor() = QPoint(job_.BodyRect().left, job_.BodyRect().top);
    job_.StartPrinterPage();
    if (advance)
        ++job_.Info().currentPage;
}

void GPrintUnit::NewPage()
{
    EndPage();
    StartPage();
}

int GPrintUnit::LineHeightFor(int height) const
{
    // Sentinel heights map to the current metrics; any other value, negatives included, is taken
    // as pixels.
    if (height == kBodyLine)
        return metrics_.bodyLineHeight;
    if (height == kHeadingRow)
        return metrics_.headingRowHeight;
    return height;
}

bool GPrintUnit::EnsureSpace(int height)
{
    if (job_.Cursor().y() + LineHeightFor(height) <= job_.BodyRect().bottom)
        return false;
    EndPage();
    StartPage();
    return true;
}

bool GPrintUnit::ContinuePrinting() const { return job_.ContinuePrinting(); }

void GPrintUnit::ComputeBodyArea()
{
    const DeviceRect& drawing = job_.Info().drawingRect;
    // With a drawing top of 236 and a 200-pixel header area, the body starts at 436.
    DeviceRect body{drawing.left + metrics_.leftIndent, drawing.top + metrics_.headerAreaHeight,
                    drawing.right - metrics_.rightIndent, drawing.bottom - metrics_.footerAreaHeight};
    body.Normalise();
    job_.BodyRect() = body;
}

// ---- Cells and rows

void GPrintUnit::PrintCell(int column, const QString& text, int format)
{
    PrintColumn* record = ColumnAt(activeSet_, column);
    if (!record)
        return; // a column that was never defined has no place on the page
    // The cell rectangle is one body line tall, but wrapped text may use more; the row grows to
    // its tallest cell.
    const int used = DrawCellText(text, CellRect(*record, metrics_.bodyLineHeight), format, *record);
    rowHeight_ = std::max(rowHeight_, used);
    job_.Cursor().rx() += record->width;
}

bool GPrintUnit::Wraps(const QString& text, const DeviceRect& rect, int format, const PrintColumn& column)
{
    if (column.flags & PrintColumn::kWrapText)
        return true;
    // A 1200-pixel text in a 980-pixel cell wraps under kWrapIfTooWide, while a 900-pixel one
    // stays on one line.
    return (format & kWrapIfTooWide) && Painter().fontMetrics().horizontalAdvance(text) >= rect.Width();
}

int GPrintUnit::DrawCellText(const QString& text, const DeviceRect& rect, int format, PrintColumn& column)
{
    QPainter& painter = Painter();
    if (!Wraps(text, rect, format, column)) {
        // kWrapIfTooWide is masked out before Qt sees the flags; a single line reports one font
        // height whatever the rectangle.
        painter.drawText(rect.ToQRect(), format & ~kWrapIfTooWide, text);
        return painter.fontMetrics().height();
    }
    const RichTextFit fit = LayOutRichText(text, rect);
    // Each wrapped cell replaces the column's overflow with the text from the first character that
    // did not fit.
    column.overflow = text.mid(fit.firstNotFitting);
    return fit.usedHeight;
}

int GPrintUnit::CellHeight(int column, const QString& text, int format)
{
    const PrintColumn* record = ColumnAt(activeSet_, column);
    if (!record)
        return 0;
    const DeviceRect rect = CellRect(*record, metrics_.bodyLineHeight);
    if (!Wraps(text, rect, format, *record))
        return Painter().fontMetrics().height();
    // Unlimited room, so the whole wrapped height is measured; nothing is drawn.
    return RichText()
        .LayOut(Painter().device(), text, wrapFont_, rect.Width(), std::numeric_limits<int>::max())
        .usedHeight;
}

CRichTextLayout& GPrintUnit::RichText()
{
    if (!richText_)
        richText_ = std::make_unique<CRichTextLayout>();
    return *richText_;
}

RichTextFit GPrintUnit::LayOutRichText(const QString& text, const DeviceRect& rect)
{
    QPainter& painter = Painter();
    // A wrapped cell may run down to the body's bottom; the rest continues on the next page.
    const int available = job_.BodyRect().bottom - rect.top;
    // Example: a body bottom of 6500 and a cell top of 6000 leave 500 pixels for the lines drawn
    // here.
    const RichTextFit fit = RichText().LayOut(painter.device(), text, wrapFont_, rect.Width(), available);
    richText_->Draw(painter, QPoint(rect.left, rect.top));
    return fit;
}

void GPrintUnit::PrintWrappedRow(const std::vector<QString>& cells, int extraSpacing, int minimumSpace)
{
    int height = metrics_.bodyLineHeight;
    // All cells are measured before any is drawn, so a page break happens ahead of the row; cells
    // map to columns by position.
    for (size_t k = 0; k < cells.size(); ++k)
        height = std::max(height, CellHeight(static_cast<int>(k), cells[k], kWrapIfTooWide));
    EnsureSpace(std::max(height + extraSpacing, minimumSpace));
    for (size_t k = 0; k < cells.size(); ++k)
        PrintCell(static_cast<int>(k), cells[k], kWrapIfTooWide);
    EndRow(true, extraSpacing);
}

bool GPrintUnit::HasOverflow()
{
    const ColumnSet* columns = ActiveColumns();
    return columns && std::any_of(columns->begin(), columns->end(),
                                  [](const PrintColumn& column) { return !column.overflow.isEmpty(); });
}

void GPrintUnit::PrintOverflowCells()
{
    // Reached only after HasOverflow found overflow, so the active set exists.
    ColumnSet& columns = *ActiveColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        // The overflow is taken out before printing, so this page's new overflow replaces it
        // instead of adding to it.
        if (!columns[i].overflow.isEmpty())
            PrintCell(static_cast<int>(i), std::exchange(columns[i].overflow, QString()), kWrapIfTooWide);
    }
}

void GPrintUnit::EndRow(bool continueOverflow, int extraSpacing)
{
    // One page per pass while continued text still overflows; the extra spacing is dropped once
    // the row has moved to a new page.
    while (continueOverflow && HasOverflow()) {
        // The row's height on the old page says nothing about the new one.
        rowHeight_ = 0;
        NewPage();
        PrintOverflowCells();
        extraSpacing = 0;
    }
    QPoint& cursor = job_.Cursor();
    cursor.ry() += extraSpacing + rowHeight_;
    cursor.setX(job_.BodyRect().left);
    rowHeight_ = 0;
}

// ---- Headings

void GPrintUnit::PrintHeadings(int format, unsigned decorations)
{
    // EnsureSpace may start a page whose header prints headings; this flag stops that nested call.
    if (printingHeadings_)
        return;
    FlagScope busy(printingHeadings_);
    EnsureSpace(kHeadingRow);
    if (ColumnSet* columns = ActiveColumns()) {
        for (size_t i = 0; i < columns->size(); ++i) {
            const PrintColumn& column = (*columns)[i];
            const DeviceRect rect = CellRect(column, metrics_.headingRowHeight);
            const int number = static_cast<int>(i);
            // Decorations 0 add nothing, 0x2 decorates before the heading text and 0x3 after it.
            if (decorations != 0 && !(decorations & 0x1))
                DecorateHeading(number, rect, false);
            DrawHeading(number, column.heading, rect, format);
            if (decorations & 0x1)
                DecorateHeading(number, rect, true);
        }
    }
    rowHeight_ = metrics_.headingRowHeight;
    EndRow(false, 0);
}

void GPrintUnit::DrawHeading(int, const QString& text, const DeviceRect& rect, int format)
{
    QPainter& painter = Painter();
    painter.drawText(rect.ToQRect(), format, FitHeading(text, painter.fontMetrics(), rect.Width()));
}

QString FitHeading(const QString& text, const QFontMetrics& metrics, int width)
{
    QString fitted = text;
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted) > width) {
        // A trailing low surrogate ends a pair, so both halves are removed together.
        const bool pair = fitted.size() >= 2 && fitted.back().isLowSurrogate();
        fitted.chop(pair ? 2 : 1); // never half a character
    }
    return fitted;
}

// ---- Text blocks, header and footer

void GPrintUnit::PrintTextBlock(const TextBlock& block)
{
    const int lineHeight = block.lineHeight != 0 ? block.lineHeight : metrics_.bodyLineHeight;
    const std::vector<TextSegment> segments = SplitTextBlock(block.text);
    // Example: three lines at 50 pixels make a block 150 pixels tall.
    const int height = LineCount(segments) * lineHeight;
    int top = block.top;
    // After a page break the block moves to the cursor, the new body's top; otherwise it stays at
    // block.top.
    if ((block.flags & TextBlock::kEnsureFits) && EnsureSpace(height))
        top = job_.Cursor().y();
    DrawTextSegments(Painter(), segments, block.left, top, block.right, lineHeight, block.format);
    rowHeight_ = height;
    // Without kAdvanceCursor the cursor stays, and the row height waits for the caller's EndRow.
    if (block.flags & TextBlock::kAdvanceCursor)
        EndRow(false, 0);
}

void GPrintUnit::PrintHeaderText(const QString& text)
{
    // A header is printed while a page starts, possibly in the middle of a row.
    const int row = rowHeight_;
    const DeviceRect& body = job_.BodyRect();
    // At the body's top less the header area, which is the drawing top once ComputeBodyArea made
    // the body; flags 0 mean no page break and no cursor move.
    PrintTextBlock(
        TextBlock{text, 0, body.left, body.top - metrics_.headerAreaHeight, body.right, metrics_.headerLineHeight, 0});
    rowHeight_ = row;
}

void GPrintUnit::PrintFooterText(const QString& text)
{
    const int row = rowHeight_;
    const DeviceRect& body = job_.BodyRect();
    PrintTextBlock(TextBlock{text, 0, body.left, body.bottom, body.right, metrics_.footerLineHeight, 0});
    rowHeight_ = row;
}

void GPrintUnit::PrintTitleLine(const QString& text, int format, int leftIndent)
{
    const DeviceRect& body = job_.BodyRect();
    PrintTextBlock(TextBlock{text, format, body.left + leftIndent, job_.Cursor().y(), body.right, 0,
                             TextBlock::kEnsureFits | TextBlock::kAdvanceCursor});
}

// ---- Index

void GPrintUnit::AddIndexEntry(const IndexEntry& entry) { job_.AddIndexEntry(entry); }

void GPrintUnit::PrintIndex(const IndexList& entries, int level)
{
    for (const IndexEntry& entry : entries) {
        PrintIndexEntry(entry, level);
        PrintIndex(entry.subEntries, level + 1);
    }
}

void GPrintUnit::PrintIndexEntry(const IndexEntry& entry, int level)
{
    const IndexLineLayout layout = IndexEntryLayout(entry, level);
    // The font stays selected until return, so the line height below is measured in it and the
    // previous font comes back afterwards.
    std::optional<CFontSelector> font;
    if (layout.font)
        font.emplace(Painter(), *layout.font);
    QString line = entry.text;
    if (entry.flags & IndexEntry::kShowPage) {
        // Codes read by SplitTextBlock: dots first, then the page number at the right edge.
        if (entry.flags & IndexEntry::kDotLeader)
            line += TextBlockCode::kDotLeader;
        line += TextBlockCode::kRight;
        line += QString::number(entry.page);
    }
    const DeviceRect& body = job_.BodyRect();
    PrintTextBlock(TextBlock{line, 0, body.left + layout.indent, job_.Cursor().y(), body.right,
                             Painter().fontMetrics().height(), TextBlock::kEnsureFits | TextBlock::kAdvanceCursor});
}

IndexLineLayout GPrintUnit::IndexEntryLayout(const IndexEntry&, int level)
{
    // No font change; indent 100 pixels per level.
    return IndexLineLayout{nullptr, level * kIndexIndentPerLevel};
}
