#pragma once
// What the printed list knows before its first page: its rows in the order the list window shows
// them, its fonts, and how wide each printed column must be to be read. The job measures once the
// paper is known, so that it can turn the page to landscape before the document starts.

#include "columnwidths.h"
#include "resulttable.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;

struct ListFonts {
    QFont title;
    QFont body; // the cells; also the wrap font
    QFont heading;
    QFont header;
    QFont footer;
};

// The list's fonts by point size.
ListFonts MakeListFonts();

struct ListReportData {
    ColumnTable columns;
    ResultTable rows;
    std::vector<int> order;  // result rows, in the order printed
    std::vector<int> widths; // printer pixels, one per printed column (query columns 1 and on)
};

// The row's key, read as the list window reads it.
int32_t ListRowKey(const ResultTable& rows, int row);

// The result rows in the order of `keys` (the keys of the rows as the list window shows them; a key
// listed twice takes its rows in turn); rows whose keys are not listed follow. With no keys, the
// window's own order when the user never sorted: the last result row first.
std::vector<int> PrintedRowOrder(const ResultTable& rows, const std::vector<int32_t>& keys);

// The text a cell prints, as the list window shows it.
QString ListCellQString(const ResultTable& rows, int column, int row);

// The blank kept between two printed columns on `device`.
int ListColumnGap(const ListFonts& fonts, QPaintDevice* device);

// What each printed column needs on `device`: its heading in the heading font and its cells in the
// body font, no column wider than `maximum` (a longer text wraps), and room for the gap between
// columns.
std::vector<ColumnNeed> MeasureListColumns(const ListReportData& data, const ListFonts& fonts, QPaintDevice* device,
                                           int maximum);
