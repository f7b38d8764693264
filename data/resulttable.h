#pragma once
// The rows of a query: a two-dimensional table of values indexed [column, row], both from 0.
// A table that was never filled holds no array at all; it then has no cells.

#include "cellvalue.h"

#include <cassert>
#include <vector>

class ResultTable {
public:
    ResultTable() = default;
    // An array of `columns` by `rows` empty values.
    ResultTable(int columns, int rows);

    bool hasArray() const { return hasArray_; }
    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }
    // Upper bounds of the two indexes (-1 for a dimension of no entries).
    int lastColumn() const { return columns_ - 1; }
    int lastRow() const { return rows_ - 1; }
    bool contains(int column, int row) const
    {
        return hasArray_ && column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }

    // Element [column, row]; the caller keeps inside the bounds (see contains).
    const CellValue& at(int column, int row) const
    {
        assert(contains(column, row));
        return cell(column, row);
    }
    CellValue& at(int column, int row)
    {
        assert(contains(column, row));
        return cell(column, row);
    }

    // Building a table one row at a time, as a query delivers it.
    static ResultTable WithColumns(int columns);
    // Appends a row of empty values and returns its first cell; the row's cells follow one
    // another. Valid until the next row is appended; nullptr for a table of no columns.
    CellValue* appendRow();
    // Appends a row whose cells `cellAt(column)` gives in turn.
    template <typename CellAt> void appendRow(CellAt&& cellAt)
    {
        CellValue* row = appendRow();
        for (int c = 0; c < columns_; ++c)
            row[c] = cellAt(c);
    }

private:
    // Cells live in blocks of whole rows (a power of two of them, about 4096 cells), so that a
    // growing table never moves what it already holds: a query over the whole register fills
    // millions of cells.
    static constexpr size_t kBlockCells = 4096;

    const CellValue& cell(int column, int row) const
    {
        return blocks_[static_cast<size_t>(row) >> rowShift_][offset(column, row)];
    }
    CellValue& cell(int column, int row) { return blocks_[static_cast<size_t>(row) >> rowShift_][offset(column, row)]; }
    size_t offset(int column, int row) const
    {
        return (static_cast<size_t>(row) & ((size_t{1} << rowShift_) - 1)) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }

    int columns_ = 0;
    int rows_ = 0;
    bool hasArray_ = false;
    unsigned rowShift_ = 0; // a block holds 2^rowShift_ rows
    std::vector<std::vector<CellValue>> blocks_;
};

// The second product of a query: kinds 0 to 4 (name, properties, status, defined size, unused)
// by one entry more than the query has columns, indexed [kind, column]. Only kind 0, the
// column's name, is read.
using ColumnTable = ResultTable;
