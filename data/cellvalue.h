#pragma once
// One database value, in the kinds that the register's windows tell apart (CellValue, which owns
// its text), and the same value as a result table lends it (CellView, whose text stays where the
// table keeps it).

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

// The bound of the amounts a currency value holds, of either sign (its ten-thousandths fill 64
// bits): an amount is storable when its magnitude is below it.
constexpr double kLargestCurrencyAmount = 922337203685477.5807;

class CellView;

// Kept to 24 bytes (texts of up to 16 bytes live inside the value).
class CellValue {
public:
    enum class Kind : uint8_t {
        Empty, // never assigned
        Null,  // the database's missing value
        Int16,
        Int32,
        Single,
        Double,
        Currency, // fixed point, four decimal places
        DateTime, // day count since 30 December 1899, time of day as fraction
        Text,
        Error,
        Boolean, // true is the 16-bit value -1
        Unknown, // an object of unknown kind
        Other,   // any kind the windows do not show (binary data and the like)
    };

    CellValue() = default;
    // Keeps a copy of the view's value (its text included).
    explicit CellValue(const CellView& view);
    CellValue(const CellValue& other);
    CellValue(CellValue&& other) noexcept : kind_(other.kind_), size_(other.size_), payload_(other.payload_)
    {
        other.kind_ = Kind::Empty;
        other.size_ = 0;
    }
    CellValue& operator=(const CellValue& other);
    CellValue& operator=(CellValue&& other) noexcept
    {
        if (this != &other) {
            release();
            kind_ = other.kind_;
            size_ = other.size_;
            payload_ = other.payload_;
            other.kind_ = Kind::Empty;
            other.size_ = 0;
        }
        return *this;
    }
    ~CellValue() { release(); }

    static CellValue Null() { return CellValue(Kind::Null); }
    static CellValue Int16(int16_t v) { return WithInteger(Kind::Int16, v); }
    static CellValue Int32(int32_t v) { return WithInteger(Kind::Int32, v); }
    static CellValue Single(float v) { return WithNumber(Kind::Single, v); }
    static CellValue Double(double v) { return WithNumber(Kind::Double, v); }
    // The amount in ten-thousandths (12.5 is 125000).
    static CellValue Currency(int64_t tenThousandths) { return WithInteger(Kind::Currency, tenThousandths); }
    static CellValue DateTime(double dayCount) { return WithNumber(Kind::DateTime, dayCount); }
    static CellValue Text(std::string_view v);
    static CellValue Error() { return CellValue(Kind::Error); }
    static CellValue Boolean(bool v) { return WithInteger(Kind::Boolean, v ? -1 : 0); }
    static CellValue Unknown() { return CellValue(Kind::Unknown); }
    static CellValue Other() { return CellValue(Kind::Other); }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Integer payload of Int16, Int32 and Boolean values.
    int32_t integer() const { return static_cast<int32_t>(payload_.integer); }
    // Floating payload of Single, Double and DateTime values.
    double number() const { return payload_.number; }
    int64_t currencyUnits() const { return payload_.integer; }
    double dayCount() const { return payload_.number; }
    // The text of a Text value; empty for every other kind.
    std::string_view text() const;

    bool operator==(const CellValue& other) const;
    // The value lent, valid while this value lives unchanged.
    operator CellView() const;

private:
    static constexpr uint32_t kInline = 16;

    explicit CellValue(Kind kind) : kind_(kind) {}
    static CellValue WithInteger(Kind kind, int64_t v);
    static CellValue WithNumber(Kind kind, double v);
    bool onHeap() const { return kind_ == Kind::Text && size_ > kInline; }
    void release()
    {
        if (onHeap())
            delete[] payload_.heap;
        kind_ = Kind::Empty;
        size_ = 0;
    }
    void copyFrom(const CellValue& other);

    Kind kind_ = Kind::Empty;
    uint32_t size_ = 0; // length of a text
    union Payload {
        int64_t integer;
        double number;
        char* heap;
        char inlineText[kInline];
    } payload_{};
};

static_assert(sizeof(CellValue) == 24);

// A value read from a result table: read like a CellValue; a text points into the table and is
// valid while the table lives and that cell is not set again. Small and copied by value.
class CellView {
public:
    using Kind = CellValue::Kind;

    CellView() = default;
    static CellView Null() { return CellView(Kind::Null, 0); }
    static CellView Integer(Kind kind, int64_t v) { return CellView(kind, v); }
    static CellView Number(Kind kind, double v)
    {
        CellView c(kind, 0);
        c.payload_.number = v;
        return c;
    }
    // The text stays where `v` points: it must outlive the view.
    static CellView Text(std::string_view v)
    {
        CellView c(Kind::Text, 0);
        c.payload_.text = v.data();
        c.size_ = static_cast<uint32_t>(v.size());
        return c;
    }
    static CellView Of(Kind kind) { return CellView(kind, 0); }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }
    int32_t integer() const { return static_cast<int32_t>(payload_.integer); }
    double number() const { return payload_.number; }
    int64_t currencyUnits() const { return payload_.integer; }
    double dayCount() const { return payload_.number; }
    std::string_view text() const
    {
        return kind_ == Kind::Text ? std::string_view(payload_.text, size_) : std::string_view();
    }
    // The payload as 64 bits, whatever the kind (a number's bits; 0 for a text).
    int64_t bits() const;

    bool operator==(const CellView& other) const;

private:
    CellView(Kind kind, int64_t integer) : kind_(kind) { payload_.integer = integer; }

    Kind kind_ = Kind::Empty;
    uint32_t size_ = 0;
    union Payload {
        int64_t integer;
        double number;
        const char* text;
    } payload_{};
};

inline bool IsFloating(CellValue::Kind kind)
{
    return kind == CellValue::Kind::Single || kind == CellValue::Kind::Double || kind == CellValue::Kind::DateTime;
}

inline int64_t CellView::bits() const
{
    return kind_ == Kind::Text ? 0 : IsFloating(kind_) ? std::bit_cast<int64_t>(payload_.number) : payload_.integer;
}

inline CellValue::operator CellView() const
{
    if (kind_ == Kind::Text)
        return CellView::Text(text());
    return IsFloating(kind_) ? CellView::Number(kind_, payload_.number) : CellView::Integer(kind_, payload_.integer);
}
