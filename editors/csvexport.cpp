#include "csvexport.h"

#include "cado.h"
#include "files.h"
#include "spreadsheettext.h"
#include "valuetext.h"

#include <cerrno>
#include <cstring>

namespace {

bool NeedsQuotes(std::string_view field)
{
    for (char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void AppendField(std::string_view field, std::string& csv, CsvTexts texts)
{
    if (texts == CsvTexts::Guarded && NeedsSpreadsheetGuard(field)) {
        AppendField(GuardedForSpreadsheet(field), csv, CsvTexts::Raw);
        return;
    }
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

void AppendCsvLine(const std::vector<std::string>& fields, std::string& csv, CsvTexts texts)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            csv += ',';
        AppendField(fields[i], csv, texts);
    }
    csv += "\r\n";
}

namespace {

// Lines of text kept in the order they come, in blocks that never move once filled, to be read
// back last line first.
class LineStore {
public:
    std::string& StartLine()
    {
        if (blocks_.empty() || blocks_.back().size() > kBlockSize) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockSize + 4096);
        }
        lines_.push_back({blocks_.size() - 1, blocks_.back().size()});
        return blocks_.back();
    }
    // Hands each line to `take`, the last line first.
    template <typename Take> bool EachLastFirst(Take&& take) const
    {
        for (size_t i = lines_.size(); i-- > 0;) {
            const std::string& block = blocks_[lines_[i].block];
            const bool lastInBlock = i + 1 == lines_.size() || lines_[i + 1].block != lines_[i].block;
            const size_t end = lastInBlock ? block.size() : lines_[i + 1].offset;
            if (!take(std::string_view(block).substr(lines_[i].offset, end - lines_[i].offset)))
                return false;
        }
        return true;
    }

private:
    static constexpr size_t kBlockSize = size_t{1} << 20;
    struct Line {
        size_t block;
        size_t offset;
    };
    std::vector<std::string> blocks_;
    std::vector<Line> lines_;
};

// A file written through the one replacing writer, its failures told as the export tells them.
class CsvFile {
public:
    explicit CsvFile(const std::string& path) : path_(path), file_(path) {}
    bool Open(std::string& error) { return file_.Open() || Failed("Cannot write", error); }
    bool Write(std::string_view text, std::string& error) { return file_.Write(text) || Failed("Cannot write", error); }
    bool Finish(std::string& error) { return file_.Commit(0644) || Failed("Cannot finish writing", error); }

private:
    bool Failed(const std::string& what, std::string& error) const
    {
        error = Describe(what, path_);
        return false;
    }

    std::string path_;
    ReplacingFile file_;
};

// Reads the rows of the query into lines as the list shows them.
int ReadShownLines(CADO& connection, const std::string& query, ColumnTable& columns, LineStore& rows, CsvTexts texts)
{
    return connection.VisitRows(query, columns, [&rows, texts](std::vector<CellRead>& cells) {
        std::string& line = rows.StartLine();
        for (size_t k = 1; k < cells.size(); ++k) {
            if (k > 1)
                line += ',';
            // Texts go straight in; other values (numbers among them) through the list's text.
            if (cells[k].isText)
                AppendField(cells[k].text, line, texts);
            else
                AppendField(ListCellText(cells[k].value), line, CsvTexts::Raw);
        }
        line += "\r\n";
    });
}

} // namespace

int WriteShownListCsv(CADO& connection, const std::string& query, const std::string& path, std::string& error,
                      CsvTexts texts)
{
    LineStore rows;
    ColumnTable columns;
    const int count = ReadShownLines(connection, query, columns, rows, texts);
    if (count < 0)
        return -1;

    // The column table holds one entry more than the query has columns.
    std::vector<std::string> headings;
    for (int j = 1; j < columns.lastRow(); ++j)
        headings.push_back(GetCellText(j, 0, columns));
    std::string chunk;
    AppendCsvLine(headings, chunk, texts);

    // Written a chunk at a time from the lines read, the last first, as the list shows them.
    constexpr size_t kChunk = size_t{1} << 18;
    CsvFile file(path);
    const bool written = file.Open(error) && rows.EachLastFirst([&](std::string_view line) {
        chunk += line;
        if (chunk.size() < kChunk)
            return true;
        const bool ok = file.Write(chunk, error);
        chunk.clear();
        return ok;
    }) && file.Write(chunk, error) &&
                         file.Finish(error);
    return written ? count : -1;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error)
{
    CsvFile file(path);
    return file.Open(error) && file.Write(text, error) && file.Finish(error);
}
