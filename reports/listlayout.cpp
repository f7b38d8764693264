#include "listlayout.h"

#include "valuetext.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace {

constexpr int kHeadingWeight = 700;
// The cell rectangle keeps this share of its column free at the right (the engine's right gap).
constexpr double kRightGapFraction = 0.015;

// The widest word of `text`: where a wrapped line may break.
int WidestWord(const QString& text, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The column width that leaves `textWidth` for the text after the right gap and the gap between
// columns.
int WithGaps(int textWidth, int gap)
{
    return static_cast<int>(std::ceil((textWidth + gap) / (1 - kRightGapFraction)));
}

} // namespace

ListFonts MakeListFonts()
{
    // Point sizes: the painter scales them to the printer's resolution. A character a face lacks is
    // drawn from another installed face that has it (font merging): named fallbacks would be taken
    // before the faces the names stand for (Arial is Liberation Sans through an alias).
    const QString arial = QStringLiteral("Arial");
    return ListFonts{QFont(arial, 12, kHeadingWeight), QFont(arial, 9), QFont(arial, 9, kHeadingWeight),
                     QFont(QStringLiteral("Verdana"), 11), QFont(QStringLiteral("Trebuchet"), 10)};
}

int32_t ListRowKey(const ResultTable& rows, int row) { return CellToInt(rows.at(0, row)); }

std::vector<int> PrintedRowOrder(const ResultTable& rows, const std::vector<int32_t>& keys)
{
    std::vector<int> shown;
    for (int r = rows.rowCount() - 1; r >= 0; --r)
        shown.push_back(r);
    if (keys.empty())
        return shown;
    std::map<int32_t, std::deque<int>> rowsOfKey;
    for (int r : shown)
        rowsOfKey[ListRowKey(rows, r)].push_back(r);
    std::vector<int> order;
    std::vector<bool> placed(static_cast<size_t>(rows.rowCount()), false);
    for (int32_t key : keys) {
        auto found = rowsOfKey.find(key);
        if (found == rowsOfKey.end() || found->second.empty())
            continue;
        const int r = found->second.front();
        found->second.pop_front();
        order.push_back(r);
        placed[static_cast<size_t>(r)] = true;
    }
    for (int r : shown) {
        if (!placed[static_cast<size_t>(r)])
            order.push_back(r);
    }
    return order;
}

QString ListCellQString(const ResultTable& rows, int column, int row)
{
    return QString::fromStdString(ListCellText(rows.at(column, row)));
}

int ListColumnGap(const ListFonts& fonts, QPaintDevice* device)
{
    return QFontMetrics(fonts.body, device).horizontalAdvance(QStringLiteral("  "));
}

std::vector<ColumnNeed> MeasureListColumns(const ListReportData& data, const ListFonts& fonts, QPaintDevice* device,
                                           int maximum)
{
    const QFontMetrics body(fonts.body, device);
    const QFontMetrics heading(fonts.heading, device);
    const int gap = ListColumnGap(fonts, device);
    std::vector<ColumnNeed> needs;
    for (int k = 1; k <= data.rows.lastColumn(); ++k) {
        const QString name =
            data.columns.contains(0, k) ? QString::fromStdString(ValueToText(data.columns.at(0, k))) : QString();
        // A heading is never broken: it belongs whole in the minimum.
        int minimum = heading.horizontalAdvance(name);
        int natural = minimum;
        for (int r = 0; r < data.rows.rowCount(); ++r) {
            const QString text = ListCellQString(data.rows, k, r);
            const int width = body.horizontalAdvance(text);
            natural = std::max(natural, width);
            if (width > minimum) // only then can a word of it be wider than the minimum so far
                minimum = std::max(minimum, WidestWord(text, body));
        }
        const int naturalWidth = WithGaps(std::min(natural, maximum), gap);
        const int minimumWidth = std::min(WithGaps(std::min(minimum, maximum), gap), naturalWidth);
        needs.push_back(ColumnNeed{minimumWidth, naturalWidth});
    }
    return needs;
}
