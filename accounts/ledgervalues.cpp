/*
 * Converts values between the ledger's texts, the register's cells and one compared form, and
 * decides per field which side's value stands. kFieldNames gives each LedgerField its ledger name
 * and its Accounts_Agreed column by enum position. Ledger dates pass through ReadLedgerDate, which
 * tries ISO, then a slash date in the given DateOrder, then a date that names its month. Ledger
 * amounts pass through ReadAmount, and register cells through RegisterFieldValue. ChooseField then
 * compares the two compared forms with the last agreed value.
 */
#include "ledgervalues.h"

#include "jetdate.h"
#include "jetdialect.h"
#include "valuetext.h"

#include <QLocale>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

struct FieldNames {
    const char* ledger;
    const char* agreed;
};

// Indexed by the LedgerField value, so the rows must keep the enum's order.
constexpr FieldNames kFieldNames[kLedgerFieldCount] = {
    {"COST_PRICE", "Cost_Price"},   {"PURCHASE_DATE", "Purchase_Date"}, {"SERIAL_NUMBER", "Serial_Number"},
    {"DEP_TO_DATE", "Dep_To_Date"}, {"DEPT_NUMBER", "Dept_Number"},     {"DETAILS_1", "Details_1"},
    {"DETAILS_3", "Details_3"},     {"EMPLOYEE", "Employee"},           {"PURCHASE_REF", "Purchase_Ref"}};

std::string IsoDate(const CivilDateTime& t)
{
    char text[16];
    // Zero-padded: year 2004, month 3, day 7 gives "2004-03-07".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// A day that exists, in the years a register date holds.
std::optional<std::string> ValidDate(int year, int month, int day)
{
    // A day that does not exist, such as 2004-02-31, either has no day count or comes back as
    // another date, and is refused. Years below 100 are refused as well.
    const CivilDateTime t{year, month, day};
    const auto count = CivilToDayCount(t);
    const auto back = count ? DayCountToCivil(*count) : std::nullopt;
    if (year < 100 || !back || back->year != year || back->month != month || back->day != day)
        return std::nullopt;
    return IsoDate(t);
}

// Parses the whole string as a decimal number within a length window. For a month (1 to 2 digits),
// "3" and "03" read as 3, "003" fails on length, and "3a" fails because from_chars stops before
// the end. An empty part fails in from_chars.
std::optional<int> Part(std::string_view digits, size_t least, size_t most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.size() < least || digits.size() > most || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> SlashDate(std::string_view text, DateOrder order)
{
    // Exactly two slashes are required; text with one slash or with three is refused.
    const size_t first = text.find('/');
    const size_t second = text.find('/', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos ||
        text.find('/', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                       text.substr(second + 1)};
    // Where year, month and day sit among the three parts: DMY gives 2, 1, 0; MDY gives 2, 0, 1;
    // YMD gives 0, 1, 2. So "21/10/2023" in DMY reads as day 21, month 10, year 2023.
    const int yearAt = order == DateOrder::YMD ? 0 : 2;
    const int monthAt = order == DateOrder::MDY ? 0 : 1;
    const int dayAt = order == DateOrder::DMY ? 0 : (order == DateOrder::MDY ? 1 : 2);
    // The year must have exactly four digits, so "7/3/04" is refused.
    const auto year = Part(parts[yearAt], 4, 4);
    const auto month = Part(parts[monthAt], 1, 2);
    const auto day = Part(parts[dayAt], 1, 2);
    if (!year || !month || !day)
        return std::nullopt;
    return ValidDate(*year, *month, *day);
}

const char* OrderName(DateOrder order)
{
    switch (order) {
    case DateOrder::DMY:
        return "DD/MM/YYYY";
    case DateOrder::MDY:
        return "MM/DD/YYYY";
    case DateOrder::YMD:
        return "YYYY/MM/DD";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

FieldReading Refused(std::string reason) { return {false, {}, std::move(reason)}; }

} // namespace

const char* LedgerFieldName(LedgerField field) { return kFieldNames[static_cast<size_t>(field)].ledger; }
const char* AgreedColumnName(LedgerField field) { return kFieldNames[static_cast<size_t>(field)].agreed; }

bool IsAmountField(LedgerField field) { return field == LedgerField::CostPrice || field == LedgerField::DepToDate; }
bool IsDateField(LedgerField field) { return field == LedgerField::PurchaseDate || field == LedgerField::Details3; }

std::optional<DateOrder> DateOrderNamed(std::string_view setting)
{
    // Matching is case-insensitive after trimming, so " dmy " gives DMY; any other text gives
    // nullopt.
    const std::string_view name = TrimmedOfBlanks(setting);
    for (const auto& [text, order] :
         {std::pair{"DMY", DateOrder::DMY}, std::pair{"MDY", DateOrder::MDY}, std::pair{"YMD", DateOrder::YMD}})
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).compare(text, Qt::CaseInsensitive) == 0)
            return order;
    return std::nullopt;
}

DateOrder SystemDateOrder()
{
    // The order comes from the first 'd', 'M' and 'y' in the locale's short format. "yyyy-MM-dd"
    // gives YMD, "M/d/yy" gives MDY, and "dd/MM/yyyy", or a format lacking a month or a day, gives
    // DMY.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf('d'), month = format.indexOf('M'), year = format.indexOf('y');
    if (year >= 0 && year < month && year < day)
        return DateOrder::YMD;
    return month >= 0 && day >= 0 && month < day ? DateOrder::MDY : DateOrder::DMY;
}

FieldReading ReadLedgerDate(std::string_view text, DateOrder order)
{
    const std::string_view date = TrimmedOfBlanks(text);
    // Blank text is the missing value: a default FieldReading, read and empty.
    if (date.empty())
        return {};
    // ISO text is tried first whatever the order, so "2004-03-07" never depends on the DateOrder
    // setting. ISO text naming a day that does not exist falls through to the later forms.
    if (const auto iso = ParseIsoDateText(date))
        if (auto valid = ValidDate(iso->year, iso->month, iso->day))
            return {true, *valid, {}};
    // Text of digits and slashes only is either read as a slash date in `order` or refused; it is
    // never tried as a named-month date. For example, "10/21/2023" in DMY has month 21 and is
    // refused here.
    if (date.find('/') != std::string_view::npos && date.find_first_not_of("0123456789/") == std::string_view::npos) {
        if (auto valid = SlashDate(date, order))
            return {true, *valid, {}};
        return Refused("\"" + std::string(text) + "\" is not a date in the order " + OrderName(order) +
                       " (the setting DateOrder)");
    }
    // Only a date that names its month is read in the other forms: digits alone (a spreadsheet's
    // day number) could be anything.
    std::string iso;
    // Text without letters never reaches ParseJetDateLiteral. Text such as "NULL" has letters but
    // no date, and gets the refusal below.
    if (date.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string_view::npos &&
        ParseJetDateLiteral(date, iso))
        if (const auto t = ParseIsoDateTime(iso))
            if (auto valid = ValidDate(t->year, t->month, t->day))
                return {true, *valid, {}};
    return Refused("\"" + std::string(text) + "\" is not a date (write 2004-03-07, or " + OrderName(order) +
                   " as the setting DateOrder says)");
}

FieldReading ReadLedgerAmount(std::string_view text, const AmountLocale& locale)
{
    // A blank amount is the missing value, not zero.
    if (TrimmedOfBlanks(text).empty())
        return {};
    const AmountReading amount = ReadAmount(text, locale);
    if (!amount.read)
        return Refused(amount.reason);
    // The compared form is the amount in ten-thousandths as a decimal integer, so 2161.00 becomes
    // "21610000".
    return {true, std::to_string(amount.tenThousandths), {}};
}

std::string RegisterFieldValue(LedgerField field, const CellValue& cell)
{
    using Kind = CellValue::Kind;
    // Null and empty cells are the missing value on this side too.
    if (cell.isNull() || cell.isEmpty())
        return "";
    if (IsAmountField(field)) {
        // Currency cells are written as their integer currencyUnits, with no conversion through a
        // double.
        if (cell.kind() == Kind::Currency)
            return std::to_string(cell.currencyUnits());
        if (cell.kind() == Kind::Text)
            return std::string(cell.text()); // another program's text: compared as it stands
        // Other kinds are scaled by 10000 and rounded, so 1234.5 becomes "12345000". A non-finite
        // value, or one at or beyond kLargestCurrencyAmount in size, is kept as its text instead.
        const double amount = TextToNumber(ValueToText(cell));
        return std::isfinite(amount) && std::fabs(amount) < kLargestCurrencyAmount
                   ? std::to_string(std::llround(amount * 10000.0))
                   : ValueToText(cell);
    }
    // Only a DateTime cell of a date field becomes an ISO date, without its time; a day count that
    // does not convert gives the missing value.
    if (IsDateField(field) && cell.kind() == Kind::DateTime) {
        const auto t = DayCountToCivil(cell.dayCount());
        return t ? IsoDate(*t) : "";
    }
    // Text cells keep their exact characters; other kinds go through ValueToText.
    return cell.kind() == Kind::Text ? std::string(cell.text()) : ValueToText(cell);
}

FieldChoice ChooseField(const std::string& ledger, const std::string& registerValue,
                        const std::optional<std::string>& agreed)
{
    // Equal values need nothing: takeLedger false, no conflict.
    if (ledger == registerValue)
        return {};
    // With no agreed value, the ledger's value is taken whenever the two differ.
    if (!agreed)
        return {true, false};
    // With agreed "A": ledger "B" and register "A" takes the ledger; ledger "A" and register "B"
    // keeps the register; ledger "B" and register "C" takes the ledger and reports a conflict.
    // Both sides moving to the same value is caught by the equality test above.
    const bool ledgerChanged = ledger != *agreed;
    const bool registerChanged = registerValue != *agreed;
    return {ledgerChanged, ledgerChanged && registerChanged};
}
