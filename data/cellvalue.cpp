#include "cellvalue.h"

#include <utility>

CellValue CellValue::Int16Kind(Kind kind, int16_t v)
{
    CellValue c(kind);
    c.integer_ = v;
    return c;
}

CellValue CellValue::Int16(int16_t v) { return Int16Kind(Kind::Int16, v); }

CellValue CellValue::Int32(int32_t v)
{
    CellValue c(Kind::Int32);
    c.integer_ = v;
    return c;
}

CellValue CellValue::Single(float v)
{
    CellValue c(Kind::Single);
    c.number_ = v;
    return c;
}

CellValue CellValue::Double(double v)
{
    CellValue c(Kind::Double);
    c.number_ = v;
    return c;
}

CellValue CellValue::Currency(int64_t tenThousandths)
{
    CellValue c(Kind::Currency);
    c.integer_ = tenThousandths;
    return c;
}

CellValue CellValue::DateTime(double dayCount)
{
    CellValue c(Kind::DateTime);
    c.number_ = dayCount;
    return c;
}

CellValue CellValue::Text(std::string v)
{
    CellValue c(Kind::Text);
    c.text_ = std::move(v);
    return c;
}
