#include "resulttable.h"

ResultTable::ResultTable(int columns, int rows)
    : columns_(columns > 0 ? columns : 0), rows_(rows > 0 ? rows : 0), hasArray_(true),
      cells_(static_cast<size_t>(columns_) * rows_)
{
}

ResultTable ResultTable::WithColumns(int columns)
{
    ResultTable t(columns, 0);
    return t;
}
