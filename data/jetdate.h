#pragma once
// Date-times as the register keeps them: a day count since 30 December 1899 with the time of
// day as fraction (negative counts keep the time as a positive fraction), and the ISO text
// "YYYY-MM-DD HH:MM:SS" in which the database stores them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// The day counts of 1 January 100 and the last second of 31 December 9999.
constexpr double kFirstDayCount = -657434.0;
constexpr double kLastDayCount = 2958465.999988426;

bool IsValidCivil(const CivilDateTime& t);
int DaysInMonth(int year, int month);

// Both return nothing when the value lies outside the representable years 100 to 9999.
std::optional<CivilDateTime> DayCountToCivil(double dayCount);
std::optional<double> CivilToDayCount(const CivilDateTime& t);
// The current local date and time as a day count.
double LocalNowDayCount();

// Seconds since the day count's epoch counted straight through midnight (unlike the day count,
// whose fraction runs backwards before 1899), and back; nothing outside the years 100 to 9999.
long long LinearSeconds(const CivilDateTime& t);
std::optional<CivilDateTime> CivilFromLinearSeconds(long long seconds);

// "YYYY-MM-DD HH:MM:SS"; a bare "YYYY-MM-DD" reads as midnight.
std::string FormatIsoDateTime(const CivilDateTime& t);
// The same written into `out` (zero-ended); returns its length.
using IsoDateTimeText = char[80];
size_t WriteIsoDateTime(const CivilDateTime& t, IsoDateTimeText& out);
std::optional<CivilDateTime> ParseIsoDateTime(std::string_view text);
// "YYYY-MM-DD HH:MM:SS" alone, the form nearly every stored date has, read in one pass; and
// straight to its day count (as CivilToDayCount of it), for reading a query's rows.
std::optional<CivilDateTime> ParseOwnDateTime(std::string_view text);
std::optional<double> OwnFormDayCount(std::string_view text);

// An ISO 8601 date text as other programs write it: "YYYY-MM-DD", then optionally "T" or a
// blank and "HH:MM", ":SS", a fraction of a second (dropped) and "Z" (the time is taken as
// written). The register's own form is one of them.
std::optional<CivilDateTime> ParseIsoDateText(std::string_view text);

// A date-time that a number stands for: a Julian day number, as SQLite's date functions write
// them, when it names a day of the years 100 to 9999 (1757583.5 and more); else the register's
// day count. Nothing when it is neither.
std::optional<CivilDateTime> DateOfNumber(double number);

// The English month names that the date texts use, month 1 to 12.
const char* MonthName(int month);
const char* MonthAbbreviation(int month);
