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
        return cell(static_cast<size_t>(row) * columns_ + column);
    }
    CellValue& at(int column, int row)
    {
        assert(contains(column, row));
        return cell(static_cast<size_t>(row) * columns_ + column);
    }

    // Building a table one row at a time, as a query delivers it: `cellAt(column)` gives each
    // value of the new row in turn.
    static ResultTable WithColumns(int columns);
    template <typename CellAt> void appendRow(CellAt&& cellAt)
    {
        for (int c = 0; c < columns_; ++c)
            push(cellAt(c));
        ++rows_;
    }

private:
    // Cells live in fixed blocks, row after row, so that a growing table never moves what it
    // already holds: a query over the whole register fills millions of cells.
    static constexpr size_t kBlockBits = 12;
    static constexpr size_t kBlockSize = size_t{1} << kBlockBits;

    const CellValue& cell(size_t index) const { return blocks_[index >> kBlockBits][index & (kBlockSize - 1)]; }
    CellValue& cell(size_t index) { return blocks_[index >> kBlockBits][index & (kBlockSize - 1)]; }
    void push(CellValue&& value);

    int columns_ = 0;
    int rows_ = 0;
    bool hasArray_ = false;
    std::vector<std::vector<CellValue>> blocks_;
};

// The second product of a query: kinds 0 to 4 (name, properties, status, defined size, unused)
// by one entry more than the query has columns, indexed [kind, column]. Only kind 0, the
// column's name, is read.
using ColumnTable = ResultTable;
