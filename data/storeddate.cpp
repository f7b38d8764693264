/*
 * Reads a stored date from a text, a number or any SQL value by passing it on to ParseIsoDateText
 * or DateOfNumber, and writes a date back as the register's own text. StoredDate joins the two as
 * an SQL function that RegisterStoredDate adds to one connection, turning any value that reads as
 * no date into Null.
 */
#include "storeddate.h"

#include <sqlite3.h>
#include <string>

std::optional<CivilDateTime> ReadStoredDate(std::string_view text) { return ParseIsoDateText(text); }

std::optional<CivilDateTime> ReadStoredDate(double number) { return DateOfNumber(number); }

std::optional<CivilDateTime> ReadStoredDate(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // The length comes from sqlite3_value_bytes after the text is fetched, so the view covers
        // exactly the stored bytes.
        return ReadStoredDate(std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Integers and reals both go to the number reader, so 2460736 and 2460736.5 are read the
        // same way.
        return ReadStoredDate(sqlite3_value_double(value));
    default:
        return std::nullopt;
    }
}

void ResultStoredDate(sqlite3_context* context, const CivilDateTime& date)
{
    IsoDateTimeText text;
    const size_t length = WriteIsoDateTime(date, text);
    // SQLITE_TRANSIENT makes SQLite copy the text, because the buffer is local and ends with this
    // call.
    sqlite3_result_text(context, text, static_cast<int>(length), SQLITE_TRANSIENT);
}

namespace {

void StoredDate(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto date = ReadStoredDate(argv[0]);
    if (!date) {
        sqlite3_result_null(context);
        return;
    }
    ResultStoredDate(context, *date);
}

} // namespace

int RegisterStoredDate(sqlite3* db)
{
    // One argument, UTF-8 text, and deterministic, so SQLite may treat equal inputs as giving
    // equal results.
    return sqlite3_create_function_v2(db, "StoredDate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, StoredDate,
                                      nullptr, nullptr, nullptr);
}
