#pragma once
// Texts in the CSV files the program writes, made safe from spreadsheets: a text that a
// spreadsheet would take for a formula ("=HYPERLINK(...)", "+1", "-x", "@SUM", or one beginning
// with a tab or a carriage return; but not a plain signed number such as "-5.00") is written
// with a leading apostrophe, which spreadsheets show
// as text and which reading the file back removes again. An apostrophe already in front of such a
// text gains one more, so every text reads back exactly as it was.

#include <string>
#include <string_view>

// True when a spreadsheet would read the text as a formula (or it starts with apostrophes
// before one).
bool NeedsSpreadsheetGuard(std::string_view text);
// The text as it goes into a CSV file: the apostrophe added where it is needed.
std::string GuardedForSpreadsheet(std::string_view text);
// The text as it was before GuardedForSpreadsheet.
std::string UnguardedFromSpreadsheet(std::string_view text);
