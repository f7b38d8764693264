#include "resulttable.h"

ResultTable::ResultTable(int columns, int rows) : columns_(columns > 0 ? columns : 0), rows_(0), hasArray_(true)
{
    while (rowShift_ < 12 && (size_t{2} << rowShift_) * static_cast<size_t>(columns_) <= kBlockCells)
        ++rowShift_;
    const int count = rows > 0 ? rows : 0;
    for (int r = 0; r < count; ++r)
        appendRow();
}

ResultTable ResultTable::WithColumns(int columns) { return ResultTable(columns, 0); }

// Every block but the last is full. The first block grows as a vector does, so that small
// results stay small; later ones are made full size at once.
CellValue* ResultTable::appendRow()
{
    ++rows_;
    if (columns_ == 0)
        return nullptr;
    const size_t blockCells = (size_t{1} << rowShift_) * static_cast<size_t>(columns_);
    if (blocks_.empty() || blocks_.back().size() == blockCells) {
        blocks_.emplace_back();
        if (blocks_.size() > 1)
            blocks_.back().reserve(blockCells);
    }
    std::vector<CellValue>& block = blocks_.back();
    block.resize(block.size() + static_cast<size_t>(columns_));
    return block.data() + block.size() - columns_;
}
