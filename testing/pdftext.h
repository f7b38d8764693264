#pragma once
// The text of a PDF, as tests read printed documents back.

#include <QString>
#include <vector>

// `pdftotext -layout` of the file, one text per page (empty when the file cannot be read).
std::vector<QString> PdfPages(const QString& file);
// The page's lines that hold more than blanks, trimmed.
std::vector<QString> NonEmptyLines(const QString& page);
