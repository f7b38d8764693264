#include "listprintjob.h"

#include "cado.h"
#include "gindexunit.h"

#include <QPaintDevice>

#include <algorithm>

namespace {

// No column wider than this share of the page's longer side, so that one long note cannot take
// the page: it wraps instead.
constexpr int kWidestColumnShare = 4;

} // namespace

void CListPrintJob::SetTitle(const std::string& text)
{
    texts_.title = text;
    SetDocumentTitle(QString::fromStdString(PrintedTitle(texts_)));
}

void CListPrintJob::SetListTitle(const std::string& text)
{
    texts_.listTitle = text;
    SetDocumentTitle(QString::fromStdString(PrintedTitle(texts_)));
}

void CListPrintJob::BeforeDocument()
{
    data_ = ListReportData{};
    CADO connection;
    connection.SetConnection(texts_.connectionText);
    connection.GetADOData(texts_.query, data_.columns, data_.rows); // a failure has been shown
    data_.order = PrintedRowOrder(data_.rows, rowKeys_);
    fonts_ = MakeListFonts();
    const int longerSide = std::max(PageRect().Width(), PageRect().Height());
    const std::vector<ColumnNeed> needs = MeasureListColumns(data_, fonts_, Device(), longerSide / kWidestColumnShare);
    if (NaturalWidth(needs) > Info().drawingRect.Width())
        TurnPage(QPageLayout::Landscape);
    data_.widths = ShareColumnWidths(needs, Info().drawingRect.Width());
}

void CListPrintJob::PrintBody()
{
    GIndexUnit index(*this);
    IndexTargetScope collecting(*this, index.Entries());
    CListReportUnit report(*this, texts_, data_, fonts_);
    report.Print();
    data_ = ListReportData{}; // the rows are read again for the next document (a preview's next page)
}
