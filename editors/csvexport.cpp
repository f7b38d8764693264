#include "csvexport.h"

#include "valuetext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool NeedsQuotes(std::string_view field)
{
    for (char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void AppendField(std::string_view field, std::string& csv)
{
    if (!NeedsQuotes(field)) {
        csv += field;
        return;
    }
    csv += '"';
    for (char c : field) {
        csv += c;
        if (c == '"')
            csv += '"';
    }
    csv += '"';
}

std::string Describe(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

void AppendCsvLine(const std::vector<std::string>& fields, std::string& csv)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            csv += ',';
        AppendField(fields[i], csv);
    }
    csv += "\r\n";
}

std::string ShownListCsv(const ColumnTable& columns, const ResultTable& rows)
{
    std::string csv;
    // The column table holds one entry more than the query has columns.
    const int lastColumn = rows.hasArray() ? rows.lastColumn() : columns.lastRow() - 1;
    std::vector<std::string> fields;
    for (int j = 1; j <= lastColumn; ++j)
        fields.push_back(GetCellText(j, 0, columns));
    AppendCsvLine(fields, csv);
    if (!rows.hasArray())
        return csv;
    csv.reserve(csv.size() * static_cast<size_t>(rows.rowCount() + 1));
    for (int r = rows.lastRow(); r >= 0; --r) {
        for (int k = 1; k <= lastColumn; ++k) {
            if (k > 1)
                csv += ',';
            const CellValue& cell = rows.at(k, r);
            // Texts go straight in; other values through the list's text.
            if (cell.kind() == CellValue::Kind::Text)
                AppendField(cell.text(), csv);
            else
                AppendField(ListCellText(cell), csv);
        }
        csv += "\r\n";
    }
    return csv;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("Cannot write", path);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = Describe("Cannot write", path);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Describe("Cannot finish writing", path);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Describe("Cannot write", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
