/*
 * Prints asset labels on the chosen sheet. BeforeDocument runs the query on its own connection and
 * orders the rows with PrintedRowOrder. It then takes the organisation's name from the setting, or
 * from the first company when the setting is missing, and lays out a margin-free page of the
 * sheet's paper. PrintBody passes the rows, order, sheet and name to a CLabelUnit. The unit fills
 * the sheet's slots across then down and draws a QR code of the tag at the left with three text
 * lines beside it. PrintBody empties the rows afterwards, so BeforeDocument must read them again
 * before another body.
 */
#include "labelprintjob.h"

#include "cado.h"
#include "gprintunit.h"
#include "listlayout.h"
#include "qrsymbol.h"
#include "settingsstore.h"
#include "valuetext.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

const char kOrganisationSetting[] = "OrganisationName";

std::string OrganisationNameQuery() { return "SELECT Company_Name FROM Company ORDER BY Company_ID LIMIT 1"; }

namespace {

// About 23.62 pixels a millimetre.
constexpr double kPixelsPerMm = 600 / 25.4; // the printer's 600 dpi
constexpr double kPaddingMm = 1.5;
constexpr int kLargestTagPoints = 16;
constexpr int kSmallestTagPoints = 5;
constexpr int kLinePoints = 7;

// Rounds to the nearest pixel: the 1.5 mm padding gives 1.5 × 23.62 + 0.5 = 35.93, so 35 pixels.
int Pixels(double mm) { return static_cast<int>(mm * kPixelsPerMm + 0.5); }

QRect LabelRect(const LabelSheet& sheet, int slot)
{
    // Slots count across first: on L7160 (3 columns) slot 4 is column 1, row 1, so its left edge
    // lies 7.25 + 66.04 = 73.29 mm in.
    const int column = slot % sheet.columns;
    const int row = slot / sheet.columns;
    return QRect(Pixels(sheet.firstLabel.width() + column * sheet.pitch.width()),
                 Pixels(sheet.firstLabel.height() + row * sheet.pitch.height()), Pixels(sheet.label.width()),
                 Pixels(sheet.label.height()));
}

// The largest bold face, down to the smallest, in which `tag` fits `area` whole: on one line when
// any size allows, else broken anywhere across lines.
QFont TagFont(const QString& tag, const QRect& area, QPaintDevice* device)
{
    QFont font(QStringLiteral("Arial"), kLargestTagPoints, QFont::Bold);
    // Every size is tried on one line before wrapping is tried at all. A tag that fits one line at
    // 9 points is therefore printed at 9 points, even where wrapping would allow 12.
    for (const bool wrapped : {false, true}) {
        for (int points = kLargestTagPoints; points >= kSmallestTagPoints; --points) {
            font.setPointSize(points);
            const QFontMetrics metrics(font, device);
            // The wrapped measure breaks within the area's width, as the TextWrapAnywhere drawing
            // in DrawLabel does, so a size that passes here also fits when drawn.
            const QRect needed = wrapped ? metrics.boundingRect(area, Qt::TextWrapAnywhere, tag)
                                         : QRect(0, 0, metrics.horizontalAdvance(tag), metrics.height());
            if (needed.width() <= area.width() && needed.height() <= area.height())
                return font;
        }
    }
    return font; // the smallest: as much of the tag as the label holds
}

// Prints the labels, one a slot of the sheet, a new page when a sheet is full.
class CLabelUnit : public GPrintUnit {
public:
    CLabelUnit(GPrintJob& job, const LabelSheet& sheet, QString organisation)
        : GPrintUnit(job), sheet_(sheet), organisation_(std::move(organisation))
    {
    }

    // `order` holds result rows. Column 1 of each row is the tag and column 2 the description.
    void PrintLabels(const ResultTable& rows, const std::vector<int>& order)
    {
        int slot = 0;
        for (int r : order) {
            // A page starts only when a label is about to be drawn, so a full last sheet is not
            // followed by an empty page.
            if (slot == 0)
                StartPage();
            DrawLabel(LabelRect(sheet_, slot), ListCellQString(rows, 1, r), ListCellQString(rows, 2, r));
            if (++slot == sheet_.PerPage()) {
                EndPage();
                slot = 0;
            }
        }
        if (order.empty())
            StartPage(); // an empty sheet says there was nothing to print
        if (slot != 0 || order.empty())
            EndPage();
    }

private:
    void DrawLabel(const QRect& label, const QString& tag, const QString& description)
    {
        QPainter& painter = Painter();
        const QRect inner =
            label.adjusted(Pixels(kPaddingMm), Pixels(kPaddingMm), -Pixels(kPaddingMm), -Pixels(kPaddingMm));
        // On L7160 the label is 1500 × 900 pixels and the inner area 1430 × 830. The QR side is
        // therefore min(830, 715) = 715, centred 57 pixels down.
        const int qrSide = std::min(inner.height(), inner.width() / 2);
        // When no symbol is encoded, the code's space is still left blank, since the text area
        // below is placed past qrSide either way.
        if (const std::optional<QrSymbol> symbol = EncodeQr(tag.toUtf8()))
            DrawQr(painter, *symbol, QRect(inner.left(), inner.top() + (inner.height() - qrSide) / 2, qrSide, qrSide));
        const QRect text = inner.adjusted(qrSide + Pixels(kPaddingMm), 0, 0, 0);

        const QFont line(QStringLiteral("Arial"), kLinePoints);
        const QFontMetrics lineMetrics(line, painter.device());
        const int lineHeight = lineMetrics.height();
        // The painter is the unit's own, so the line and tag fonts are undone before the next
        // label.
        painter.save();
        painter.setFont(line);
        painter.drawText(QRect(text.left(), text.top(), text.width(), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         lineMetrics.elidedText(organisation_, Qt::ElideRight, text.width()));
        painter.drawText(QRect(text.left(), text.bottom() - lineHeight, text.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignBottom,
                         lineMetrics.elidedText(description, Qt::ElideRight, text.width()));
        // The tag gets the height between the organisation line at the top and the description
        // line at the bottom.
        const QRect tagArea(text.left(), text.top() + lineHeight, text.width(), text.height() - 2 * lineHeight);
        painter.setFont(TagFont(tag, tagArea, painter.device()));
        painter.drawText(tagArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, tag);
        painter.restore();
    }

    // Refers to the job's sheet_, which outlives the unit built in PrintBody.
    const LabelSheet& sheet_;
    QString organisation_;
};

} // namespace

// The first sheet of the table until SetSheet picks another.
CLabelPrintJob::CLabelPrintJob() : sheet_(LabelSheets().front()) { SetDocumentTitle(QStringLiteral("Asset Labels")); }

bool CLabelPrintJob::SetSheet(const QString& name)
{
    const LabelSheet* sheet = FindLabelSheet(name);
    if (!sheet)
        return false;
    sheet_ = *sheet;
    return true;
}

void CLabelPrintJob::BeforeDocument()
{
    CADO connection;
    connection.SetConnection(connectionText_);
    ColumnTable columns;
    rows_ = ResultTable{};
    // A result of fewer than three columns (key, tag, description) counts as no rows.
    if (connection.GetADOData(query_, columns, rows_) < 1 || rows_.lastColumn() < 2)
        rows_ = ResultTable{}; // a failure has been shown; no rows, no labels
    order_ = PrintedRowOrder(rows_, rowKeys_);

    SettingsStore settings;
    settings.Connect(connectionText_);
    organisation_ = QString::fromStdString(settings.GetSetting(kOrganisationSetting));
    // A setting that is empty or reads "NULL" falls back to the first company's name, or to no
    // name when that query returns nothing.
    if (organisation_.isEmpty() || organisation_ == QLatin1String("NULL")) {
        ResultTable company;
        organisation_ = connection.GetADOData(OrganisationNameQuery(), columns, company) > 0
                            ? QString::fromStdString(ValueToText(company.at(0, 0)))
                            : QString();
    }
    // The sheet's own margins place the labels: the paper is used to its edges.
    UsePageLayout(QPageLayout(QPageSize(sheet_.paper, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                              QPageLayout::Millimeter));
}

void CLabelPrintJob::PrintBody()
{
    CLabelUnit labels(*this, sheet_, organisation_);
    labels.PrintLabels(rows_, order_);
    // The rows are dropped after printing; the next document reads them again in BeforeDocument.
    rows_ = ResultTable{};
}
