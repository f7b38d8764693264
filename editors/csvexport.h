#pragma once
// A list as comma-separated values (RFC 4180: fields holding a comma, a quote or a line break are
// quoted, quotes doubled, lines ended by CR LF), in UTF-8, for spreadsheets. A text a spreadsheet
// would take for a formula gets a leading apostrophe (spreadsheettext.h), unless the texts are
// wanted raw (for scripts).

class CADO;

#include <string>
#include <vector>

enum class CsvTexts { Guarded, Raw };

// Appends one line of fields to `csv`.
void AppendCsvLine(const std::vector<std::string>& fields, std::string& csv, CsvTexts texts = CsvTexts::Guarded);

// Writes the rows of a query to `path` as the list window shows them, as WriteTextFile writes: the
// headings are the names of every column but the first (the key), the last row of the result
// comes first, and each cell reads as the list shows it. The rows are read one at a time and never
// kept as values. Returns the number of rows; -1 when the query failed (the connection has
// reported it, `error` stays empty and no file is written) or the file could not be written
// (`error` says why).
int WriteShownListCsv(CADO& connection, const std::string& query, const std::string& path, std::string& error,
                      CsvTexts texts = CsvTexts::Guarded);

// Writes the text to `path` through a new temporary file in the same folder (ReplacingFile), so
// that a failed write never leaves half a file and a link planted beside `path` is never
// followed. False, with the reason in `error`, when it cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);
