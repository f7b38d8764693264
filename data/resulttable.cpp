/*
 * The sized constructor marks the table as an array and appends empty rows through appendRow, so
 * every packed column keeps the same length and shares one text store.
 */
#include "resulttable.h"

ResultTable::ResultTable(int columns, int rows)
    : hasArray_(true), columns_(static_cast<size_t>(columns > 0 ? columns : 0))
{
    for (int r = 0; r < rows; ++r)
        appendRow([](int) { return CellView(); });
}

ResultTable ResultTable::WithColumns(int columns) { return ResultTable(columns, 0); }

void ResultTable::set(int column, int row, const CellView& value)
{
    assert(contains(column, row));
    columns_[static_cast<size_t>(column)].set(static_cast<size_t>(row), value, texts_);
}

void ResultTable::shrinkToFit()
{
    for (PackedColumn& column : columns_)
        column.shrinkToFit();
    texts_.shrinkToFit();
}
