#pragma once
// Reading cells and turning values into text, and writing values as SQL literals.
// Every window reads query results and builds statements only through these routines.

#include "resulttable.h"

#include <cstdint>
#include <string>
#include <string_view>

// A table of a + 1 columns by b + 1 rows, all empty.
ResultTable CreateResultArray(int a, int b);

// Display text of any value: "EMPTY", "NULL", numbers, amounts with the user's decimal
// separator, dates as "07 March 2004", "Yes"/"No" and so on.
std::string ValueToText(const CellView& value);
std::string IntToText(int32_t value);
// The text a list (on screen, printed or exported) shows for a cell: ValueToText, except that a
// missing value is left blank rather than spelled "NULL".
std::string ListCellText(const CellView& value);
// A number for an SQL statement, always with "." (1000 gives "1000."): every digit it takes to
// read back as the same number, in exponent form outside 0.1 to 10^12 (0.01 gives "1.e-02").
std::string NumberToText(double value);
// The text without the blanks and tabs around it.
std::string_view TrimmedOfBlanks(std::string_view text);
// Leading blanks, optional sign, digits up to the first other character; 0 when there are none.
int32_t TextToInt(const std::string& text);
// A whole number as either home of the register delivers it (a key, a count): the number, or
// what TextToInt reads from its text.
int32_t CellToInt(const CellView& value);
// The same for a decimal number with optional fraction and exponent; the fraction may follow
// either "." or the user's decimal separator, so every text ValueToText writes reads back.
double TextToNumber(const std::string& text);

// Cells addressed (row, column). Outside the table: "Error<lastRow> ,<lastColumn>", 0, an empty
// value; a table without an array gives "EMPTY", 0 and an empty value.
std::string GetCellText(int row, int column, const ResultTable& table);
int GetCellFlag(int row, int column, const ResultTable& table);
CellValue GetCellValue(int row, int column, const ResultTable& table);

// The text as an SQL string literal: apostrophes doubled, enclosed in apostrophes.
std::string SQLText(const std::string& text);
// A date-time for a #...# literal, "07/Mar/2004 14:30:00". No value gives "", a day count
// outside the years 100 to 9999 gives "Invalid DateTime".
std::string SQLDate(double dayCount);
std::string SQLDate(const CellView& value);
// A date-time cell as a literal for a statement: "#07/Mar/2004 14:30:00#", or Null when the cell
// holds no date (a date picker showing none), so that a missing date stays missing; a text (one
// another program wrote, which no date could be read from) is written back as it is.
std::string SQLDateLiteral(const CellView& value);

// The user's decimal separator, from the environment's numeric locale; a program or a test may
// set it (for example from the desktop's locale).
char DecimalSeparator();
void SetDecimalSeparator(char separator);
