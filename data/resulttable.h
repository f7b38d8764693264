#pragma once
// The rows of a query: a two-dimensional table of values indexed [column, row], both from 0.
// A table that was never filled holds no array at all; it then has no cells.
// Cells are kept packed (see packedcolumn.h) and read as views: at() lends a value whose text
// stays in the table.

#include "packedcolumn.h"

#include <cassert>
#include <vector>

class ResultTable {
public:
    ResultTable() = default;
    // An array of `columns` by `rows` empty values.
    ResultTable(int columns, int rows);

    bool hasArray() const { return hasArray_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return rows_; }
    // Upper bounds of the two indexes (-1 for a dimension of no entries).
    int lastColumn() const { return columnCount() - 1; }
    int lastRow() const { return rows_ - 1; }
    bool contains(int column, int row) const
    {
        return hasArray_ && column >= 0 && row >= 0 && column < columnCount() && row < rows_;
    }

    // Element [column, row]; the caller keeps inside the bounds (see contains). A text is valid
    // while the table lives and the cell is not set again.
    CellView at(int column, int row) const
    {
        assert(contains(column, row));
        return columns_[static_cast<size_t>(column)].get(static_cast<size_t>(row), texts_);
    }
    // Sets element [column, row] (inside the bounds) to a copy of `value`. The room of a text it
    // replaces stays taken until the table goes.
    void set(int column, int row, const CellView& value);

    // Building a table one row at a time, as a query delivers it.
    static ResultTable WithColumns(int columns);
    // Appends a row whose cells `cellAt(column)` gives in turn (a CellView or a CellValue).
    template <typename CellAt> void appendRow(CellAt&& cellAt)
    {
        PackedColumn* column = columns_.data();
        const int count = columnCount();
        for (int c = 0; c < count; ++c)
            column[c].push(cellAt(c), texts_);
        ++rows_;
    }
    // Gives back the room kept for more rows, once the table is filled.
    void shrinkToFit();

private:
    int rows_ = 0;
    bool hasArray_ = false;
    std::vector<PackedColumn> columns_;
    TextRun texts_;
};

// The second product of a query: kinds 0 to 4 (name, properties, status, defined size, unused)
// by one entry more than the query has columns, indexed [kind, column]. Only kind 0, the
// column's name, is read.
using ColumnTable = ResultTable;
