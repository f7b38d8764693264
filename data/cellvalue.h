#pragma once
// One database value, in the kinds that the register's windows tell apart.
// Kept to 24 bytes (texts of up to 16 bytes live inside the value), because a query over the
// whole register holds millions of them.

#include <cstdint>
#include <string>
#include <string_view>

// The bound of the amounts a currency value holds, of either sign (its ten-thousandths fill 64
// bits): an amount is storable when its magnitude is below it.
constexpr double kLargestCurrencyAmount = 922337203685477.5807;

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
