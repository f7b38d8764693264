#include "dateadd.h"

#include "jetdate.h"
#include "storeddate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <strings.h>

namespace {

constexpr long long kSecondsPerDay = 86400;

std::optional<CivilDateTime> AddMonths(CivilDateTime t, long long months)
{
    const long long total = t.year * 12LL + (t.month - 1) + months;
    if (total < 100 * 12LL || total > 9999 * 12LL + 11)
        return std::nullopt;
    t.year = static_cast<int>(total / 12);
    t.month = static_cast<int>(total % 12) + 1;
    t.day = std::min(t.day, DaysInMonth(t.year, t.month));
    return t;
}

std::optional<CivilDateTime> AddSeconds(const CivilDateTime& t, long long seconds)
{
    if (std::llabs(seconds) > 10000LL * 366 * kSecondsPerDay)
        return std::nullopt;
    return CivilFromLinearSeconds(LinearSeconds(t) + seconds);
}

std::optional<CivilDateTime> Add(const char* interval, long long number, const CivilDateTime& t, bool& known)
{
    known = true;
    if (!strcasecmp(interval, "yyyy"))
        return std::llabs(number) > 10000 ? std::nullopt : AddMonths(t, number * 12);
    if (!strcasecmp(interval, "q"))
        return std::llabs(number) > 40000 ? std::nullopt : AddMonths(t, number * 3);
    if (!strcasecmp(interval, "m"))
        return std::llabs(number) > 120000 ? std::nullopt : AddMonths(t, number);
    if (!strcasecmp(interval, "d") || !strcasecmp(interval, "y") || !strcasecmp(interval, "w"))
        return AddSeconds(t, number * kSecondsPerDay);
    if (!strcasecmp(interval, "ww"))
        return AddSeconds(t, number * 7 * kSecondsPerDay);
    if (!strcasecmp(interval, "h"))
        return AddSeconds(t, number * 3600);
    if (!strcasecmp(interval, "n"))
        return AddSeconds(t, number * 60);
    if (!strcasecmp(interval, "s"))
        return AddSeconds(t, number);
    known = false;
    return std::nullopt;
}

void DateAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL ||
        sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* interval = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const double amount = sqlite3_value_double(argv[1]);
    if (!interval || std::isnan(amount)) {
        sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
        return;
    }
    // A date no program could read (written by another tool) gives no date, as a Null one does:
    // that asset has no due date, and the other rows are still listed.
    const auto date = ReadStoredDate(argv[2]);
    if (!date) {
        sqlite3_result_null(context);
        return;
    }
    bool known = false;
    // Jet rounds a fractional number to the nearest whole one, halves to even. Beyond 1e12 any
    // interval is past the date range, and the product with seconds still fits in 64 bits.
    const double whole = std::clamp(std::nearbyint(amount), -1e12, 1e12);
    const auto result = Add(interval, static_cast<long long>(whole), *date, known);
    if (!known) {
        sqlite3_result_error(context, "Invalid procedure call or argument.", -1);
        return;
    }
    // Past the date range there is no date: Null, as for a Null period, so that one asset's odd
    // last test or period leaves that asset without a due date instead of failing the query.
    if (!result) {
        sqlite3_result_null(context);
        return;
    }
    ResultStoredDate(context, *result);
}

} // namespace

int RegisterDateAdd(sqlite3* db)
{
    return sqlite3_create_function_v2(db, "DateAdd", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, DateAdd, nullptr,
                                      nullptr, nullptr);
}
