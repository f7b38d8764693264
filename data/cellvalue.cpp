/*
 * Builds, copies and compares CellValue objects: a text longer than 16 bytes goes to a heap block
 * the value owns, a shorter one sits inline. Copying such a text allocates a new block through
 * Text, while every other kind copies its payload bits. Equality is decided by CellView.
 */
#include "cellvalue.h"

#include <cstring>
#include <utility>

CellValue CellValue::WithInteger(Kind kind, int64_t v)
{
    CellValue c(kind);
    c.payload_.integer = v;
    return c;
}

CellValue CellValue::WithNumber(Kind kind, double v)
{
    CellValue c(kind);
    c.payload_.number = v;
    return c;
}

CellValue CellValue::Text(std::string_view v)
{
    CellValue c(Kind::Text);
    c.size_ = static_cast<uint32_t>(v.size());
    // Exactly 16 bytes stays inline, 17 goes to the heap; an empty text copies nothing.
    if (c.size_ > kInline) {
        c.payload_.heap = new char[c.size_];
        std::memcpy(c.payload_.heap, v.data(), c.size_);
    } else if (c.size_ > 0) {
        std::memcpy(c.payload_.inlineText, v.data(), c.size_);
    }
    return c;
}

std::string_view CellValue::text() const
{
    if (kind_ != Kind::Text)
        return {};
    return {onHeap() ? payload_.heap : payload_.inlineText, size_};
}

void CellValue::copyFrom(const CellValue& other)
{
    // Copying the payload itself would leave two values freeing one pointer.
    if (other.onHeap()) {
        *this = Text(other.text());
        return;
    }
    kind_ = other.kind_;
    size_ = other.size_;
    payload_ = other.payload_;
}

CellValue::CellValue(const CellValue& other) { copyFrom(other); }

CellValue& CellValue::operator=(const CellValue& other)
{
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

CellValue::CellValue(const CellView& view)
{
    if (view.kind() == Kind::Text) {
        *this = Text(view.text());
        return;
    }
    kind_ = view.kind();
    // Currency and the integer kinds share the 64-bit integer payload.
    if (IsFloating(kind_))
        payload_.number = view.number();
    else
        payload_.integer = view.currencyUnits();
}

bool CellValue::operator==(const CellValue& other) const { return CellView(*this) == CellView(other); }

bool CellView::operator==(const CellView& other) const
{
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::Text:
        return text() == other.text();
    case Kind::Single:
    case Kind::Double:
    case Kind::DateTime:
        // Plain double comparison: NaN differs from itself, 0.0 equals -0.0.
        return payload_.number == other.payload_.number;
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Currency:
    case Kind::Boolean:
        return payload_.integer == other.payload_.integer;
    // Empty, Null, Error, Unknown and Other equal any value of the same kind.
    default:
        return true;
    }
}
