/*
 * Turns cell values into display texts and SQL literals, and reads numbers back from texts.
 * Display texts use a decimal separator that is read once from the user's numeric locale and can
 * be changed by SetDecimalSeparator. NumberToText always writes a point, and TextToNumber accepts
 * either the point or the separator. Every date text goes through DayCountToCivil, so a count that
 * gives no date shows as Invalid DateTime. The cell getters check bounds before reading and return
 * fixed texts or empty values outside the table.
 */
#include "valuetext.h"

#include "jetdate.h"
#include "trace.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

char& SeparatorSetting()
{
    // The separator is read once, at first use, from the locale the environment names. A radix
    // that is not a single ASCII character leaves the point in place.
    static char separator = [] {
        char found = '.';
        if (locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
            const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
            if (radix && radix[0] && !radix[1] && static_cast<unsigned char>(radix[0]) < 0x80)
                found = radix[0];
            freelocale(numeric);
        }
        return found;
    }();
    return separator;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal text with at most 10 significant digits, "-" and the user's separator kept.
std::string PlainDecimal(double v)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    if (v == 0)
        return "0";
    char sci[40];
    // Nine digits after the point in scientific form give ten significant digits, so 1/3 becomes
    // 3.333333333e-01. The terminating null is added by hand because to_chars writes none.
    auto sciEnd = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 9).ptr;
    *sciEnd = '\0';
    std::string text(sci);
    const size_t ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string sign = text[0] == '-' ? "-" : "";
    std::string digits;
    for (size_t i = sign.size(); i < ePos; ++i)
        if (IsDigit(text[i]))
            digits += text[i];
    // Trailing zeros are dropped so that placing the point needs only the significant digits; for
    // example, 1.500000000e+12 leaves "15".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // The point stands after digit number exponent + 1.
    const int point = exponent + 1;
    std::string whole, fraction;
    // With exponent -1, as for 1/3, the point falls before the first digit. For 1.5e12 it falls at
    // 13, past both digits, so eleven zeros pad the whole part. For 1234.5 the digits split as
    // 1234 and 5.
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<size_t>(point));
        fraction = digits.substr(static_cast<size_t>(point));
    }
    return sign + whole + (fraction.empty() ? "" : std::string(1, DecimalSeparator()) + fraction);
}

std::string CurrencyText(int64_t units)
{
    const bool negative = units < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string text;
    if (negative)
        text += '-';
    text += std::to_string(magnitude / 10000);
    // Adding 10000 before writing keeps the leading zeros of the four fraction digits. For 125000
    // units the remainder 5000 is written as 15000, giving "5000", which becomes "5" once trailing
    // zeros are dropped.
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += DecimalSeparator() + fraction;
    return text;
}

std::string DateText(double dayCount)
{
    const auto t = DayCountToCivil(dayCount);
    if (!t)
        return "Invalid DateTime";
    // Written digit by digit: lists show hundreds of thousands of dates.
    std::string text;
    text.reserve(20);
    text += static_cast<char>('0' + t->day / 10);
    text += static_cast<char>('0' + t->day % 10);
    text += ' ';
    text += MonthName(t->month);
    text += ' ';
    for (int divisor : {1000, 100, 10, 1})
        text += static_cast<char>('0' + t->year / divisor % 10);
    return text;
}

} // namespace

char DecimalSeparator() { return SeparatorSetting(); }
void SetDecimalSeparator(char separator) { SeparatorSetting() = separator; }

ResultTable CreateResultArray(int a, int b)
{
    Trace("Created array of %d Columns and %d Rows\n", a, b);
    return ResultTable(a + 1, b + 1);
}

std::string ValueToText(const CellView& value)
{
    using Kind = CellValue::Kind;
    switch (value.kind()) {
    case Kind::Empty:
        return "EMPTY";
    case Kind::Null:
        return "NULL";
    case Kind::Int16:
    case Kind::Int32:
        return IntToText(value.integer());
    case Kind::Single:
    case Kind::Double:
        return PlainDecimal(value.number());
    case Kind::Currency:
        return CurrencyText(value.currencyUnits());
    case Kind::DateTime:
        return DateText(value.dayCount());
    case Kind::Text:
        return std::string(value.text());
    case Kind::Error:
        return "Error in Variant";
    case Kind::Boolean:
        // A true Boolean holds -1; any other value shows as No.
        return value.integer() == -1 ? "Yes" : "No";
    case Kind::Unknown:
        return "Unknown";
    case Kind::Other:
        break;
    }
    return "";
}

std::string ListCellText(const CellView& value) { return value.isNull() ? std::string() : ValueToText(value); }

std::string IntToText(int32_t value) { return std::to_string(value); }

std::string NumberToText(double value)
{
    if (!std::isfinite(value) || value == 0)
        return "0.";
    // The fewest digits that read back as the very same number: a statement never rounds what it
    // writes (an amount of ten billion kept its pounds but lost its pence at 12 digits).
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    const size_t ePos = scientific.find('e');
    // e counts the digits before the point. 1234.5 is 1.2345e+03, so e is 4. 0.01 is 1e-02, so e
    // is -1 and the value goes scientific, as does any value with more than 12 digits before the
    // point.
    const int e = std::atoi(scientific.c_str() + ePos + 1) + 1;
    std::string text, tail;
    if (e < 0 || e > 12) {
        text = scientific.substr(0, ePos);
        tail = scientific.substr(ePos);
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        text.assign(buffer, end);
    }
    if (text.find('.') == std::string::npos)
        text += '.';
    return text + tail;
}

int32_t CellToInt(const CellView& value)
{
    const CellValue::Kind kind = value.kind();
    if (kind == CellValue::Kind::Int16 || kind == CellValue::Kind::Int32)
        return value.integer();
    // Any other kind is read through its display text, so a double 42 becomes "42" and then 42,
    // while NULL or EMPTY give 0.
    return TextToInt(ValueToText(value));
}

int32_t TextToInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping the running value one above INT32_MAX stops long digit runs from overflowing and
        // lets a negative text reach INT32_MIN exactly. A positive value is then capped to
        // INT32_MAX.
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

double TextToNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        number += text[i];
    // Either the point or the user's separator marks the fraction, and it is written as a point
    // for the C-locale read below.
    if (i < text.size() && (text[i] == '.' || text[i] == DecimalSeparator())) {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            number += text[i];
    }
    // With no digit before or after the point, the text reads as 0 whatever follows it.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        // An exponent is taken only if it has at least one digit, so "1e" and "1e+" both read as
        // 1.
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j)
                exponent += text[j];
            number += exponent;
        }
    }
    // strtod gives an overflow its infinity and an underflow its zero (or the nearest tiny
    // number), keeping the sign; read in the C locale, whatever separator the user's locale has.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(number.c_str(), nullptr, c);
}

std::string GetCellText(int row, int column, const ResultTable& table)
{
    if (!table.hasArray())
        return "EMPTY";
    if (!table.contains(column, row))
        return "Error" + IntToText(table.lastRow()) + " ," + IntToText(table.lastColumn());
    return ValueToText(table.at(column, row));
}

int GetCellFlag(int row, int column, const ResultTable& table)
{
    if (!table.contains(column, row))
        return 0;
    const CellView v = table.at(column, row);
    using Kind = CellValue::Kind;
    const bool integral = v.kind() == Kind::Boolean || v.kind() == Kind::Int16 || v.kind() == Kind::Int32;
    // Only Boolean and integer kinds can give 1, and only when the value cast to 16 bits is -1, as
    // in a true Boolean.
    return integral && static_cast<int16_t>(v.integer()) == -1 ? 1 : 0;
}

CellValue GetCellValue(int row, int column, const ResultTable& table)
{
    return table.contains(column, row) ? CellValue(table.at(column, row)) : CellValue();
}

std::string SQLText(const std::string& text)
{
    if (text.empty())
        return "''";
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '\'';
    // Each apostrophe is doubled inside the literal, so O'Brien becomes 'O''Brien'.
    for (char c : text) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    literal += '\'';
    return literal;
}

std::string SQLDate(double dayCount)
{
    const auto t = DayCountToCivil(dayCount);
    if (!t)
        return "Invalid DateTime";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d/%s/%04d %02d:%02d:%02d", t->day, MonthAbbreviation(t->month), t->year,
                  t->hour, t->minute, t->second);
    return buffer;
}

std::string SQLDate(const CellView& value)
{
    using Kind = CellValue::Kind;
    switch (value.kind()) {
    case Kind::DateTime:
    case Kind::Double:
    case Kind::Single:
        return SQLDate(value.number());
    case Kind::Int16:
    case Kind::Int32:
        return SQLDate(static_cast<double>(value.integer()));
    case Kind::Empty:
    case Kind::Null:
        return "";
    // Text and every other kind give Invalid DateTime, as an out-of-range count does.
    default:
        return "Invalid DateTime";
    }
}

std::string SQLDateLiteral(const CellView& value)
{
    if (value.isNull() || value.isEmpty())
        return "Null";
    // A text is passed through as a quoted text literal, while a date or number is written between
    // # signs.
    if (value.kind() == CellValue::Kind::Text)
        return SQLText(std::string(value.text()));
    return "#" + SQLDate(value) + "#";
}

std::string_view TrimmedOfBlanks(std::string_view text)
{
    // Only spaces and tabs are trimmed; a text made of nothing else gives an empty view.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
