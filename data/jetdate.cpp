/*
 * Converts between civil date-times, a floating day count, linear seconds and fixed-form ISO text.
 * In the day count, the whole part counts days from 30 December 1899 and the fraction is the time
 * of day. DaysFromCivil and CivilFromDays do the calendar work. DayCountToCivil, CivilToDayCount
 * and the parsers limit results to years 100 to 9999 through IsValidCivil. Arithmetic runs on
 * linear seconds, which, unlike the day count's fraction, always count forward. Text is written
 * digit by digit and read either field by field or, for the stored 19-character form, eight bytes
 * at a time.
 */
#include "jetdate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Starting the year in March puts the leap day at its end. era is a floor division by 400, so
    // negative years work too.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of the March-based year: (153*mp+2)/5 is the number of days before month mp. For 1
    // March, mp is 0 and doy is 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    // This is the inverse of DaysFromCivil. It recovers the year of era, the day of year and the
    // March-based month, then moves January and February into the following civil year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// The epoch's own day number, so that count 0 is 30 December 1899 and count 2 is 1 January 1900.
const long long kEpochDays = DaysFromCivil(1899, 12, 30);
constexpr long long kSecondsPerDay = 86400;

// Fails on a position past the end or on any non-digit. `value` is overwritten even when reading
// fails part way.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value)
{
    if (pos + count > text.size())
        return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

double DayCountOfValid(const CivilDateTime& t)
{
    const double days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day) - kEpochDays);
    const double fraction = (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
    // Before the epoch the time is subtracted from a negative count. 29 December 1899 at 06:00 is
    // -1.25, not -0.75, so truncation still names the day and the fraction's size is still the
    // time.
    return days < 0 ? days - fraction : days + fraction;
}

} // namespace

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // The Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsValidCivil(const CivilDateTime& t)
{
    return t.year >= 100 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

std::optional<CivilDateTime> DayCountToCivil(double dayCount)
{
    // The range is widened by a day on either side so that rounding can be settled first.
    // IsValidCivil below decides the exact edges.
    if (!std::isfinite(dayCount) || dayCount < kFirstDayCount - 1 || dayCount > kLastDayCount + 1)
        return std::nullopt;
    double whole = std::trunc(dayCount);
    // The time is the fraction's absolute value rounded to the nearest second, because the
    // fraction counts forward from midnight on both sides of the epoch.
    long long seconds = std::llround(std::fabs(dayCount - whole) * 86400.0);
    if (seconds >= 86400) { // rounding carried past midnight into the next day
        // The time is a positive fraction on both sides of the epoch, so the next day is one
        // day count up also before 1900: -1.9999999999 is 29 December 23:59:59.99, which rounds
        // to 30 December 00:00:00 (count 0), not to 28 December.
        seconds -= 86400;
        whole += 1;
    }
    CivilDateTime t;
    CivilFromDays(static_cast<long long>(whole) + kEpochDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    if (!IsValidCivil(t))
        return std::nullopt;
    return t;
}

std::optional<double> CivilToDayCount(const CivilDateTime& t)
{
    if (!IsValidCivil(t))
        return std::nullopt;
    return DayCountOfValid(t);
}

long long LinearSeconds(const CivilDateTime& t)
{
    CivilDateTime midnight = t;
    midnight.hour = midnight.minute = midnight.second = 0;
    // `t` must be valid, since the optional is read without a check. The midnight count is whole,
    // so seconds run straight through the epoch: 29 December 1899 18:00 is -86400 + 64800 =
    // -21600.
    const double days = *CivilToDayCount(midnight);
    return static_cast<long long>(days) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

std::optional<CivilDateTime> CivilFromLinearSeconds(long long seconds)
{
    // Division truncates toward zero, so a negative remainder is moved into the previous day. For
    // example, -21600 gives days 0 and rest -21600, corrected to days -1 and rest 64800, which is
    // 18:00 on 29 December 1899.
    long long days = seconds / kSecondsPerDay;
    long long rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // The whole count only picks the date and checks the year range. Its time is then replaced
    // from `rest`.
    auto t = DayCountToCivil(static_cast<double>(days));
    if (!t)
        return std::nullopt;
    t->hour = static_cast<int>(rest / 3600);
    t->minute = static_cast<int>(rest / 60 % 60);
    t->second = static_cast<int>(rest % 60);
    return t;
}

namespace {

// Writes `value` (0 or more, of at most `digits` digits) as exactly `digits` decimal digits.
void PutDigits(char* out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

bool TwoDigits(int value) { return value >= 0 && value <= 99; }

} // namespace

size_t WriteIsoDateTime(const CivilDateTime& t, IsoDateTimeText& out)
{
    // Every date a query reads or DateAdd gives is written so: without printf, which cost more
    // than the rest of the query's work on a date column.
    if (t.year < 0 || t.year > 9999 || !TwoDigits(t.month) || !TwoDigits(t.day) || !TwoDigits(t.hour) ||
        !TwoDigits(t.minute) || !TwoDigits(t.second)) {
        const int length = std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                                         t.hour, t.minute, t.second);
        return std::min(static_cast<size_t>(std::max(length, 0)), sizeof out - 1);
    }
    // The template supplies the separators and the terminator (20 bytes). PutDigits then fills
    // each field in place, giving 19 characters.
    std::memcpy(out, "0000-00-00 00:00:00", 20);
    PutDigits(out, t.year, 4);
    PutDigits(out + 5, t.month, 2);
    PutDigits(out + 8, t.day, 2);
    PutDigits(out + 11, t.hour, 2);
    PutDigits(out + 14, t.minute, 2);
    PutDigits(out + 17, t.second, 2);
    return 19;
}

std::string FormatIsoDateTime(const CivilDateTime& t)
{
    IsoDateTimeText text;
    return std::string(text, WriteIsoDateTime(t, text));
}

std::optional<CivilDateTime> ParseIsoDateTime(std::string_view text)
{
    // The 19-character form goes to ParseOwnDateTime. Otherwise only a bare 10-character date is
    // accepted.
    if (text.size() == 19)
        return ParseOwnDateTime(text);
    CivilDateTime t;
    if (text.size() != 10 || !ReadDigits(text, 0, 4, t.year) || text[4] != '-' || !ReadDigits(text, 5, 2, t.month) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, t.day) || !IsValidCivil(t))
        return std::nullopt;
    return t;
}

std::optional<CivilDateTime> ParseOwnDateTime(std::string_view text)
{
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The positions of the 14 digits, skipping the separators already checked.
    static constexpr size_t kDigitAt[14] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    int d[14];
    for (size_t i = 0; i < 14; ++i) {
        // Unsigned subtraction turns any character below '0' into a large value, so one comparison
        // rejects both sides.
        const unsigned digit = static_cast<unsigned char>(text[kDigitAt[i]]) - unsigned{'0'};
        if (digit > 9)
            return std::nullopt;
        d[i] = static_cast<int>(digit);
    }
    const CivilDateTime t{d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3],
                          d[4] * 10 + d[5],
                          d[6] * 10 + d[7],
                          d[8] * 10 + d[9],
                          d[10] * 10 + d[11],
                          d[12] * 10 + d[13]};
    if (!IsValidCivil(t))
        return std::nullopt;
    return t;
}

namespace {

// Eight bytes of text as a number, the first byte lowest.
uint64_t LittleEndian8(const char* at)
{
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Whether every byte of `x` is at most 9 (x is a text XOR its expected digits '0').
bool AllDigits(uint64_t x) { return ((x | (x + 0x7676767676767676ULL)) & 0x8080808080808080ULL) == 0; }

unsigned Byte(uint64_t x, int i) { return static_cast<unsigned>(x >> (8 * i)) & 0xFF; }

} // namespace

std::optional<double> OwnFormDayCount(std::string_view text)
{
    // The checks of ParseOwnDateTime and IsValidCivil, eight characters at a time: a start-up query
    // reads hundreds of thousands of these. Each run of text is XORed with what it holds when every
    // digit is 0, so that a digit becomes its value and a right separator 0.
    if (text.size() != 19)
        return std::nullopt;
    const uint64_t date = LittleEndian8(text.data()) ^ 0x2D30302D30303030ULL;            // "YYYY-MM-"
    const uint64_t time = LittleEndian8(text.data() + 8) ^ 0x3030'3A30'3020'3030ULL;     // "DD hh:mm"
    const uint64_t seconds = LittleEndian8(text.data() + 11) ^ 0x3030'3A30'303A'3030ULL; // "hh:mm:ss"
    constexpr uint64_t kDateSeparators = 0xFF0000FF00000000ULL;
    constexpr uint64_t kTimeSeparators = 0x0000FF0000FF0000ULL;
    if (!AllDigits(date) || !AllDigits(time) || !AllDigits(seconds) || (date & kDateSeparators) != 0 ||
        (time & kTimeSeparators) != 0 || (seconds & kTimeSeparators) != 0)
        return std::nullopt;
    // Year, dash and month come from the first run, and day and time from the second. The seconds
    // are the last two bytes of the third run, which overlaps the second by five characters.
    const unsigned year = Byte(date, 0) * 1000 + Byte(date, 1) * 100 + Byte(date, 2) * 10 + Byte(date, 3);
    const unsigned month = Byte(date, 5) * 10 + Byte(date, 6);
    const unsigned day = Byte(time, 0) * 10 + Byte(time, 1);
    const unsigned hour = Byte(time, 3) * 10 + Byte(time, 4);
    const unsigned minute = Byte(time, 6) * 10 + Byte(time, 7);
    const unsigned second = Byte(seconds, 6) * 10 + Byte(seconds, 7);
    // month - 1 wraps for month 0, so one unsigned comparison covers both ends. DaysInMonth is
    // consulted only for days past 28.
    if (year < 100 || month - 1 > 11 || day == 0 || (day > 28 && day > unsigned(DaysInMonth(int(year), int(month)))) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDays);
    const unsigned secondOfDay = hour * 3600 + minute * 60 + second;
    if (secondOfDay == 0)
        return days;
    const double fraction = secondOfDay / 86400.0;
    return days < 0 ? days - fraction : days + fraction;
}

std::optional<CivilDateTime> ParseIsoDateText(std::string_view text)
{
    CivilDateTime t;
    if (text.size() < 10 || !ReadDigits(text, 0, 4, t.year) || text[4] != '-' || !ReadDigits(text, 5, 2, t.month) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, t.day))
        return std::nullopt;
    size_t pos = 10;
    // An optional time follows 'T' or a blank, as YYYY-MM-DDThh:mm with optional :ss, fractional
    // digits that are skipped, and one final 'Z'.
    if (pos < text.size()) {
        // The size check guards the read of the ':', since ReadDigits only proved the text reaches
        // pos+2.
        if ((text[pos] != 'T' && text[pos] != ' ') || !ReadDigits(text, pos + 1, 2, t.hour) || text.size() <= pos + 3 ||
            text[pos + 3] != ':' || !ReadDigits(text, pos + 4, 2, t.minute))
            return std::nullopt;
        pos += 6;
        if (pos < text.size() && text[pos] == ':') {
            if (!ReadDigits(text, pos + 1, 2, t.second))
                return std::nullopt;
            pos += 3;
            // A '.' counts as a fraction only when a digit follows. A bare '.' stays unread and
            // fails the final length check.
            if (pos + 1 < text.size() && text[pos] == '.' && text[pos + 1] >= '0' && text[pos + 1] <= '9')
                for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9';)
                    ++pos;
        }
        if (pos + 1 == text.size() && text[pos] == 'Z')
            ++pos;
    }
    // Any text left unread fails here, as does a field out of range such as month 13 or hour 24.
    if (pos != text.size() || !IsValidCivil(t))
        return std::nullopt;
    return t;
}

std::optional<CivilDateTime> DateOfNumber(double number)
{
    // Julian day numbers of 1 January 100 and 1 January 10000, and that of the day count's epoch.
    constexpr double kFirstJulian = 1757583.5, kPastLastJulian = 5373484.5, kEpochJulian = 2415018.5;
    // Numbers from kFirstJulian up to, but not including, kPastLastJulian are read as Julian days.
    // Every other number is read as a day count.
    if (!(number >= kFirstJulian && number < kPastLastJulian))
        return DayCountToCivil(number);
    // Julian days run straight through midnight, also before the epoch, where the day count's
    // fraction runs the other way.
    return CivilFromLinearSeconds(std::llround((number - kEpochJulian) * kSecondsPerDay));
}

// A month outside 1 to 12 gives an empty name.
const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }
const char* MonthAbbreviation(int month) { return month >= 1 && month <= 12 ? kMonthAbbreviations[month - 1] : ""; }

double LocalNowDayCount()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const CivilDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
    // A local time outside years 100 to 9999 gives 0, the epoch itself.
    return CivilToDayCount(t).value_or(0);
}
