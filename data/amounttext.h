#pragma once
// The one reader of amounts that a person or a spreadsheet wrote: "2,161.00", "£24,500.00",
// "(120.00)", "24 500,50 €". Everything it does not understand is refused with a reason; it
// never keeps the part of a text it could read.

#include <cstdint>
#include <string>
#include <string_view>

class QLocale;

// How a locale writes amounts. Each part is UTF-8; an empty group separator or currency symbol
// means the locale has none.
struct AmountLocale {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
    std::string currencySymbol;
};

// The amount locale of a QLocale; SystemAmountLocale is that of QLocale(), the system's locale
// unless the program chose another.
AmountLocale AmountLocaleOf(const QLocale& locale);
AmountLocale SystemAmountLocale();

// An amount read, in ten-thousandths of the currency (12.5 is 125000), or the reason it was
// refused, worded to follow a field's name ("COST_PRICE " + reason).
struct AmountReading {
    bool read = false;
    int64_t tenThousandths = 0;
    std::string reason;

    double amount() const { return static_cast<double>(tenThousandths) / 10000.0; }
};

// Blanks around the text are allowed; then an optional sign ("-" or "+") or brackets around the
// whole for a negative amount, the currency symbol before or after the digits, digits in groups
// of three parted by the group separator (or no grouping at all), the decimal point and at most
// four decimals, an optional exponent ("1.5E+03"). An amount must lie within what a currency
// value holds.
AmountReading ReadAmount(std::string_view text, const AmountLocale& locale);
