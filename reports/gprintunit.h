#pragma once
// GPrintUnit: prints one part of a document onto its job's pages. It keeps the column sets of a
// table, fonts and line heights, prints page headers and footers, breaks pages when the next row
// does not fit, and prints headings, cells, rows, aligned text blocks and index lines. Concrete
// units override the hooks (fonts, header, footer, columns) and Print.
//
// Page lifecycle (the open flag lives on the job; exactly one page is open while a unit prints):
//
//   state    event                        action                                           next
//   -------  ---------------------------  -----------------------------------------------  -------
//   closed   StartPage                    new printer page (a new sheet after the first),  open
//                                         cursor to the body's top-left, PrintHeader
//   open     StartPage                    refused, returns false                           open
//   open     EndPage                      PrintFooter, page number + 1                     closed
//   closed   EndPage                      refused, returns false                           closed
//   open     EnsureSpace, row too tall    EndPage then StartPage                           open
//   open     EndRow with overflow text    NewPage, the overflow printed at the top         open
//   closed   BlankPage                    an empty printer page (page number + 1 on ask)   closed
//
// Formats are Qt alignment and text flags (0: left, top, cut at the rectangle's edges) plus
// kWrapIfTooWide. Lengths are printer pixels.

#include "devicerect.h"
#include "indexentry.h"
#include "richtextlayout.h"
#include "textblock.h"

#include <QFont>
#include <QString>

#include <memory>
#include <vector>

class GPrintJob;
class QFontMetrics;
class QPainter;

// Lay the cell out over several lines when its text is at least as wide as the cell (removed
// before the text is drawn).
constexpr int kWrapIfTooWide = 0x01000000;

struct PrintColumn {
    enum Flag : unsigned {
        kKeepRightGap = 0x1, // keep 1.5 % of the width free at the right edge
        kWrapText = 0x2,     // lay every cell out over several lines
    };

    QString heading;
    QString overflow;    // the part of a wrapped cell that did not fit on its page
    double fraction = 0; // of the drawing rectangle's width
    int width = 0;
    int left = 0;
    unsigned flags = 0;
    int gap = 0; // pixels kept free at the right edge besides the right gap, so that texts never touch
};
using ColumnSet = std::vector<PrintColumn>;

struct UnitMetrics {
    int headingRowHeight = 0;
    int footerAreaHeight = 0;
    int headerAreaHeight = 0;
    int rightIndent = 0;
    int leftIndent = 0;
    int footerLineHeight = 0;
    int headerLineHeight = 0;
    int bodyLineHeight = 0;
};

// How an index line is laid out: its font (none: keep the current one) and its left indent.
struct IndexLineLayout {
    const QFont* font = nullptr;
    int indent = 0;
};

class GPrintUnit {
public:
    // Heights that EnsureSpace reads as "one body line" and "one heading row".
    static constexpr int kBodyLine = -2;
    static constexpr int kHeadingRow = -1;

    explicit GPrintUnit(GPrintJob& job);
    virtual ~GPrintUnit();
    GPrintUnit(const GPrintUnit&) = delete;
    GPrintUnit& operator=(const GPrintUnit&) = delete;

    // CreateFonts, MeasureFonts, CompleteColumns. Concrete units call it first, then print.
    // Returns true.
    virtual bool Print();
    // Left edges side by side from the body's left edge, in every set; the first set becomes the
    // active one when none is.
    virtual void CompleteColumns();
    virtual void CreateFonts() {}
    virtual void MeasureFonts() {}
    // Column `column` of set `set` (created as needed): the heading, the fraction of the drawing
    // rectangle's width (the width in pixels truncated), the right gap kept.
    virtual void DefineColumn(int column, const QString& heading, double fraction, int set = 0);

    // See the page lifecycle above. StartPage and EndPage return false when refused.
    virtual bool StartPage();
    virtual bool EndPage();
    // Cursor to the body's top-left, one empty printer page; with `advance` the page number moves on.
    virtual void BlankPage(bool advance);
    // Breaks the page when `height` (or kBodyLine, kHeadingRow) does not fit between the cursor and
    // the body's bottom. Returns true when it broke the page.
    virtual bool EnsureSpace(int height);
    // Ends the row: with `continueOverflow` and overflow text left in a column, the rest goes onto
    // a new page first; then the cursor moves down by the row height plus `extraSpacing` and back
    // to the body's left edge. The row height is 0 afterwards.
    virtual void EndRow(bool continueOverflow, int extraSpacing);
    virtual void NewPage();
    // true while the job wants printing to go on.
    virtual bool ContinuePrinting() const;

    // A cell of the active set at the cursor: the row height grows to the height used; the cursor
    // moves right by the column's width.
    virtual void PrintCell(int column, const QString& text, int format);
    // Draws a cell's text in `rect`, on one line or wrapped (see kWrapIfTooWide, kWrapText); the part
    // of a wrapped text that does not fit on the page goes to the column's overflow text.
    // Returns the height used.
    virtual int DrawCellText(const QString& text, const DeviceRect& rect, int format, PrintColumn& column);
    // A row of the active set, one text a column from the first: a text wider than its column
    // wraps within its cell. The row starts a new page first when it (or `minimumSpace`) does not
    // fit above the body's bottom, so that a row stays whole when it fits on a page; a taller one
    // continues on the next. Then the cursor moves below it by `extraSpacing`.
    void PrintWrappedRow(const std::vector<QString>& cells, int extraSpacing, int minimumSpace);
    // The height a cell of the active set would take with `format`, whole (however tall): one line,
    // or the lines it wraps to. 0 for a column that was never defined.
    int CellHeight(int column, const QString& text, int format);
    // Lays `text` out across `rect`'s width in the wrap font, draws the lines that fit between its top
    // and the body's bottom, and returns what did not fit and the height used.
    virtual RichTextFit LayOutRichText(const QString& text, const DeviceRect& rect);
    // The headings of the active set in one row, in the current font (not again while printing them).
    virtual void PrintHeadings(int format, unsigned decorations);
    // The heading cut at its end until it fits `rect`, drawn in it.
    virtual void DrawHeading(int column, const QString& text, const DeviceRect& rect, int format);
    // Decoration of a heading; called before it (decorations non-zero, bit 0 clear) or after it
    // (bit 0 set).
    virtual void DecorateHeading(int /*column*/, const DeviceRect& /*rect*/, bool /*afterHeading*/) {}
    virtual void PrintFooter() {}
    virtual void PrintHeader() {}
    // Body = drawing rectangle less the header area (top), footer area (bottom) and indents.
    virtual void ComputeBodyArea();
    // Splits and draws the block (see textblock.h); the row height becomes the block's height.
    virtual void PrintTextBlock(const TextBlock& block);
    virtual void PrintIndex(const IndexList& entries, int level);
    // The entry's text, with kShowPage a right-aligned page number (dots before it with
    // kDotLeader), as a text block at the cursor that moves to a new page when it does not fit.
    virtual void PrintIndexEntry(const IndexEntry& entry, int level);
    virtual IndexLineLayout IndexEntryLayout(const IndexEntry& entry, int level);

    // A header line across the body, its top a header area above the body; leaves the row alone.
    void PrintHeaderText(const QString& text);
    // A footer line across the body, its top at the body's bottom; leaves the row alone.
    void PrintFooterText(const QString& text);
    // A line at the cursor, indented, that moves to a new page when it does not fit.
    void PrintTitleLine(const QString& text, int format, int leftIndent);
    void AddIndexEntry(const IndexEntry& entry);

    const std::vector<ColumnSet>& ColumnSets() const { return columnSets_; }
    // Column `column` of set `set` (to change its flags, for example); nullptr when not defined.
    PrintColumn* ColumnAt(int set, int column);
    int ActiveSet() const { return activeSet_; }
    void SetActiveSet(int set) { activeSet_ = set; }
    int RowHeight() const { return rowHeight_; }
    const UnitMetrics& Metrics() const { return metrics_; }

protected:
    GPrintJob& Job() { return job_; }
    QPainter& Painter();
    void SetWrapFont(const QFont& font) { wrapFont_ = font; }

    UnitMetrics metrics_;

private:
    ColumnSet* ActiveColumns();
    DeviceRect CellRect(const PrintColumn& column, int height);
    bool HasOverflow();
    void PrintOverflowCells();
    int LineHeightFor(int height) const;
    bool Wraps(const QString& text, const DeviceRect& rect, int format, const PrintColumn& column);
    CRichTextLayout& RichText();

    GPrintJob& job_;
    std::vector<ColumnSet> columnSets_;
    int activeSet_ = -1;
    int rowHeight_ = 0;
    QFont wrapFont_;
    bool printingHeadings_ = false;
    std::unique_ptr<CRichTextLayout> richText_; // made on the first wrapped cell
};

// `text` cut one character at a time from its end until it is at most `width` wide.
QString FitHeading(const QString& text, const QFontMetrics& metrics, int width);
