#pragma once
// Comma-separated tables as spreadsheets and accounts packages exchange them (RFC 4180): a header
// line of column names, then one record a line; a field holding a comma, a quote or a line break
// is enclosed in double quotes, with quotes inside doubled (and so is a field that begins with a
// byte-order mark, and a record's only field when it is empty, so that every table written reads
// back the same). Texts are UTF-8; a leading byte-order
// mark is accepted and written back. Lines end in CR LF when written; LF alone is read too.

#include <string>
#include <string_view>
#include <vector>

struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows; // each exactly as many fields as the header
    bool byteOrderMark = false;

    // The column of that name, compared without regard to case; -1 when there is none.
    int ColumnOf(std::string_view name) const;
};

// Reads `text`. A text that is not UTF-8, a quote left open, a stray quote or a record with more
// or fewer fields than the header is refused: false, with `error` naming `fileName` and the line
// where the fault lies ("fixedassets.csv, line 7: ..."). Empty lines are skipped.
bool ParseCsv(std::string_view text, const std::string& fileName, CsvTable& table, std::string& error);

// Whether the text is UTF-8 (the only texts a table may hold).
bool IsUtf8(std::string_view text);

// The table as text, header first.
std::string FormatCsv(const CsvTable& table);
