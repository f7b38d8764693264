#include "amounttext.h"

#include "valuetext.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr int kDecimals = 4;

AmountReading Refused(std::string_view text, std::string_view why)
{
    AmountReading reading;
    reading.reason = "\"" + std::string(text) + "\" " + std::string(why);
    return reading;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (prefix.empty() || !text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix)
{
    if (suffix.empty() || !text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// Spreadsheets and locales part groups with a blank, a no-break space or a narrow no-break
// space, and a person types whichever is at hand: where the locale's separator is one of them,
// all three are taken.
bool IsBlankSeparator(std::string_view s) { return s == " " || s == "\u00A0" || s == "\u202F"; }

size_t GroupSeparatorAt(std::string_view text, size_t at, std::string_view separator)
{
    static constexpr std::array<std::string_view, 3> kBlanks{" ", "\u00A0", "\u202F"};
    if (IsBlankSeparator(separator)) {
        for (std::string_view blank : kBlanks)
            if (text.substr(at).starts_with(blank))
                return blank.size();
        return 0;
    }
    return !separator.empty() && text.substr(at).starts_with(separator) ? separator.size() : 0;
}

// The digits of the whole part with group separators removed, when they are absent or part
// every three digits after a first group of one to three; nullopt otherwise.
std::optional<std::string> WholeDigits(std::string_view whole, std::string_view separator)
{
    std::string digits;
    int inGroup = 0;
    bool grouped = false;
    for (size_t at = 0; at < whole.size();) {
        if (IsDigit(whole[at])) {
            digits += whole[at++];
            ++inGroup;
            if (grouped && inGroup > 3)
                return std::nullopt;
            continue;
        }
        const size_t width = GroupSeparatorAt(whole, at, separator);
        if (width == 0 || inGroup == 0 || inGroup > 3 || (grouped && inGroup != 3))
            return std::nullopt;
        grouped = true;
        inGroup = 0;
        at += width;
    }
    if (digits.empty() || (grouped && inGroup != 3))
        return std::nullopt;
    return digits;
}

// Ten-thousandths of the decimal number digits * 10^(exponent - fraction digits), or why not.
AmountReading Scaled(std::string_view text, std::string digits, long exponent, bool negative)
{
    // Leading zeros carry nothing and must not count against the range.
    const size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    const long shift = exponent + kDecimals;
    if (shift < 0) {
        const size_t dropped = static_cast<size_t>(-shift);
        const size_t kept = dropped >= digits.size() ? 0 : digits.size() - dropped;
        if (digits.find_first_not_of('0', kept) != std::string::npos)
            return Refused(text, "has more than four decimal places");
        digits = kept == 0 ? "0" : digits.substr(0, kept);
    } else if (digits != "0") {
        if (digits.size() + static_cast<size_t>(shift) > 19)
            return Refused(text, "is out of range");
        digits.append(static_cast<size_t>(shift), '0');
    }
    unsigned __int128 units = 0;
    for (char c : digits)
        units = units * 10 + static_cast<unsigned>(c - '0');
    // Storable amounts lie below kLargestCurrencyAmount, whose ten-thousandths are INT64_MAX.
    if (units >= static_cast<unsigned __int128>(INT64_MAX))
        return Refused(text, "is out of range");
    AmountReading reading;
    reading.read = true;
    reading.tenThousandths = negative ? -static_cast<int64_t>(units) : static_cast<int64_t>(units);
    return reading;
}

// The number part alone: grouped whole digits, a fraction, an optional exponent.
AmountReading ReadNumber(std::string_view text, std::string_view number, const AmountLocale& locale, bool negative)
{
    long exponent = 0;
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view power = number.substr(e + 1);
        const bool down = TakePrefix(power, "-");
        if (!down)
            TakePrefix(power, "+");
        if (power.empty() || power.size() > 6)
            return Refused(text, power.size() > 6 ? "is out of range" : "is not an amount");
        for (char c : power) {
            if (!IsDigit(c))
                return Refused(text, "is not an amount");
            exponent = exponent * 10 + (c - '0');
        }
        exponent = down ? -exponent : exponent;
        number = number.substr(0, e);
    }
    std::string_view whole = number;
    std::string_view fraction;
    const size_t point = locale.decimalPoint.empty() ? std::string_view::npos : number.find(locale.decimalPoint);
    if (point != std::string_view::npos) {
        whole = number.substr(0, point);
        fraction = number.substr(point + locale.decimalPoint.size());
        if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos)
            return Refused(text, "is not an amount");
    }
    std::optional<std::string> digits =
        whole.empty() && !fraction.empty() ? std::string("0") : WholeDigits(whole, locale.groupSeparator);
    if (!digits)
        return Refused(text, "is not an amount");
    return Scaled(text, *digits + std::string(fraction), exponent - static_cast<long>(fraction.size()), negative);
}

// Takes the currency symbol at either end of the text (with blanks between it and the digits).
bool TakeCurrency(std::string_view& text, std::string_view symbol)
{
    if (TakePrefix(text, symbol) || TakeSuffix(text, symbol)) {
        text = TrimmedOfBlanks(text);
        return true;
    }
    return false;
}

bool TakeSign(std::string_view& text, bool& negative)
{
    if (TakePrefix(text, "-")) {
        negative = true;
        return true;
    }
    return TakePrefix(text, "+");
}

} // namespace

AmountLocale AmountLocaleOf(const QLocale& locale)
{
    AmountLocale amounts;
    amounts.decimalPoint = locale.decimalPoint().toStdString();
    amounts.groupSeparator = locale.groupSeparator().toStdString();
    amounts.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol).toStdString();
    return amounts;
}

AmountLocale SystemAmountLocale() { return AmountLocaleOf(QLocale()); }

AmountReading ReadAmount(std::string_view text, const AmountLocale& locale)
{
    std::string_view rest = TrimmedOfBlanks(text);
    if (rest.empty())
        return Refused(text, "is not an amount");
    bool negative = false;
    const bool bracketed = rest.front() == '(' && rest.back() == ')';
    if (bracketed) {
        negative = true;
        rest = TrimmedOfBlanks(rest.substr(1, rest.size() - 2));
    }
    // The sign and the symbol come in either order: "-£5.00" and "£-5.00".
    const bool signFirst = !bracketed && TakeSign(rest, negative);
    rest = TrimmedOfBlanks(rest);
    const bool symbol = TakeCurrency(rest, locale.currencySymbol);
    if (!bracketed && !signFirst && symbol)
        TakeSign(rest, negative);
    if (rest.empty() || !(IsDigit(rest.front()) || rest.starts_with(locale.decimalPoint)) || !IsDigit(rest.back()))
        return Refused(text, "is not an amount");
    return ReadNumber(text, rest, locale, negative);
}
