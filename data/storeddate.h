#pragma once
// Date-times as the register file holds them. The register writes the text "YYYY-MM-DD
// HH:MM:SS"; other programs that open the file (the sqlite3 shell, spreadsheets, scripts) write
// dates their own way. Wherever the register reads a date (lists, the asset form, DateAdd, a
// comparison with a date literal) it reads, besides its own form:
//  - ISO 8601 texts: "2025-03-01", "2025-03-01 10:00", "2025-03-01T10:00:00.250Z" (see
//    ParseIsoDateText);
//  - numbers: Julian day numbers, as SQLite's julianday() writes them, else the day count (see
//    DateOfNumber).
// Anything else ("01/03/2025", a name) is no date: it is shown as its text, gives no due date and
// never fails a query. `tamberly-db check` lists such cells.

#include "jetdate.h"

#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_context;

// The date a stored text or number stands for, or nothing.
std::optional<CivilDateTime> ReadStoredDate(std::string_view text);
std::optional<CivilDateTime> ReadStoredDate(double number);
// The same for an SQL value of any type (Null and blobs are no date).
std::optional<CivilDateTime> ReadStoredDate(sqlite3_value* value);

// Makes `date`, in the register's own text form, the result of an SQL function.
void ResultStoredDate(sqlite3_context* context, const CivilDateTime& date);

// Adds the SQL function StoredDate(x): the register's own text of the date x stands for, or Null
// when it stands for none, so that a date in another form compares as the date it is and a cell
// that is no date matches no comparison with a date.
int RegisterStoredDate(sqlite3* db);
