#pragma once
// DateAdd(interval, number, date) for SQLite, as Jet has it: intervals "yyyy", "q", "m", "y",
// "d", "w", "ww", "h", "n" and "s"; a month step keeps the day within the month; Null in
// gives Null out, and so do a date that is none (see storeddate.h: dates other programs wrote are
// read) and a result past the years 100 to 9999; the result is the ISO date-time text the
// database stores.

struct sqlite3;

int RegisterDateAdd(sqlite3* db);
