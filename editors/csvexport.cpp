#include "csvexport.h"

#include "cado.h"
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
    size_t Size() const
    {
        size_t size = 0;
        for (const std::string& block : blocks_)
            size += block.size();
        return size;
    }
    void AppendLastFirst(std::string& out) const
    {
        for (size_t i = lines_.size(); i-- > 0;) {
            const std::string& block = blocks_[lines_[i].block];
            const bool lastInBlock = i + 1 == lines_.size() || lines_[i + 1].block != lines_[i].block;
            const size_t end = lastInBlock ? block.size() : lines_[i + 1].offset;
            out.append(block, lines_[i].offset, end - lines_[i].offset);
        }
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

} // namespace

int QueryToShownListCsv(CADO& connection, const std::string& query, std::string& csv)
{
    LineStore rows;
    ColumnTable columns;
    const int count = connection.VisitRows(query, columns, [&rows](std::vector<CellValue>& cells) {
        std::string& line = rows.StartLine();
        for (size_t k = 1; k < cells.size(); ++k) {
            if (k > 1)
                line += ',';
            // Texts go straight in; other values through the list's text.
            if (cells[k].kind() == CellValue::Kind::Text)
                AppendField(cells[k].text(), line);
            else
                AppendField(ListCellText(cells[k]), line);
        }
        line += "\r\n";
    });
    if (count < 0)
        return -1;

    // The column table holds one entry more than the query has columns.
    std::vector<std::string> headings;
    for (int j = 1; j < columns.lastRow(); ++j)
        headings.push_back(GetCellText(j, 0, columns));
    csv.clear();
    AppendCsvLine(headings, csv);
    csv.reserve(csv.size() + rows.Size());
    rows.AppendLastFirst(csv);
    return count;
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
