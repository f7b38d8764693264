#include "resulttable.h"

ResultTable::ResultTable(int columns, int rows) : columns_(columns > 0 ? columns : 0), rows_(0), hasArray_(true)
{
    const int count = rows > 0 ? rows : 0;
    for (int r = 0; r < count; ++r)
        appendRow([](int) { return CellValue(); });
}

ResultTable ResultTable::WithColumns(int columns) { return ResultTable(columns, 0); }

// Every block but the last is full. The first block grows as a vector does, so that small
// results stay small; later ones are made full size at once.
void ResultTable::push(CellValue&& value)
{
    if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
        blocks_.emplace_back();
        if (blocks_.size() > 1)
            blocks_.back().reserve(kBlockSize);
    }
    blocks_.back().push_back(std::move(value));
}
