#pragma once
// One database value, in the kinds that the register's windows tell apart.

#include <cstdint>
#include <string>

class CellValue {
public:
    enum class Kind : uint8_t {
        Empty,    // never assigned
        Null,     // the database's missing value
        Int16,
        Int32,
        Single,
        Double,
        Currency, // fixed point, four decimal places
        DateTime, // day count since 30 December 1899, time of day as fraction
        Text,
        Error,
        Boolean,  // true is the 16-bit value -1
        Unknown,  // an object of unknown kind
        Other,    // any kind the windows do not show (binary data and the like)
    };

    CellValue() = default;

    static CellValue Null() { return CellValue(Kind::Null); }
    static CellValue Int16(int16_t v);
    static CellValue Int32(int32_t v);
    static CellValue Single(float v);
    static CellValue Double(double v);
    // The amount in ten-thousandths (12.5 is 125000).
    static CellValue Currency(int64_t tenThousandths);
    static CellValue DateTime(double dayCount);
    static CellValue Text(std::string v);
    static CellValue Error() { return CellValue(Kind::Error); }
    static CellValue Boolean(bool v) { return Int16Kind(Kind::Boolean, v ? -1 : 0); }
    static CellValue Unknown() { return CellValue(Kind::Unknown); }
    static CellValue Other() { return CellValue(Kind::Other); }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Integer payload of Int16, Int32 and Boolean values.
    int32_t integer() const { return static_cast<int32_t>(integer_); }
    // Floating payload of Single, Double and DateTime values.
    double number() const { return number_; }
    int64_t currencyUnits() const { return integer_; }
    double dayCount() const { return number_; }
    const std::string& text() const { return text_; }

    bool operator==(const CellValue& other) const = default;

private:
    explicit CellValue(Kind kind) : kind_(kind) {}
    static CellValue Int16Kind(Kind kind, int16_t v);

    Kind kind_ = Kind::Empty;
    int64_t integer_ = 0;
    double number_ = 0;
    std::string text_;
};
