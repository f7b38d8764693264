#pragma once
// The text of a PDF, as tests read printed documents back.

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

// `pdftotext -layout` of the file, one text per page (empty when the file cannot be read).
std::vector<QString> PdfPages(const QString& file);
// The page's lines that hold more than blanks, trimmed.
std::vector<QString> NonEmptyLines(const QString& page);
// The Title field of the PDF's information (`pdfinfo`); empty when it has none.
QString PdfTitle(const QString& file);
// The size of the PDF's first page in points (`pdfinfo`); empty when unreadable.
QSizeF PdfPageSize(const QString& file);
// What `pdffonts` lists: the fonts the PDF embeds, one a line.
QString PdfFonts(const QString& file);
// The rows of the printed table on page `page` (from 1) of the PDF, read with where each word
// stands (`pdftotext -bbox`): the line that reads `headings` marks where each column begins; each
// line below it that begins in the first column starts a row, and the lines after it that do not
// hold the rest of its wrapped cells. A cell is its words joined by single blanks (none after a word
// broken at its hyphen). The page's last line (its footer) is not read. Empty without the headings' line.
std::vector<QStringList> PrintedTableRows(const QString& file, int page, const QStringList& headings);
