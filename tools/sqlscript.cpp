/*
 * Runs SQL statements read one per line on a single CADO connection, for the sql command.
 * RunSqlScript strips a trailing "\r", skips blank lines and chooses a runner by the first word.
 * RunSelect prints a header and rows through TabField, RunInsert prints the new key, and RunChange
 * yields the count of rows changed; anything else goes to ExecuteSQL. Each result, negative on
 * failure, is printed after "-- ".
 */
#include "sqlscript.h"

#include "cado.h"
#include "valuetext.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <strings.h>

namespace {

std::string FirstWord(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    size_t end = i;
    // Only letters are taken, so "select*" gives "select", while "(SELECT" gives "" and runs as a
    // plain statement.
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end])))
        ++end;
    return line.substr(i, end - i);
}

bool IsBlank(const std::string& line)
{
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::string TabField(const std::string& text)
{
    std::string field;
    for (char c : text) {
        if (c == '\t')
            field += "\\t";
        else if (c == '\n')
            field += "\\n";
        else if (c == '\r')
            field += "\\r";
        else
            field += c;
    }
    return field;
}

namespace {

int RunSelect(CADO& ado, const std::string& query, std::ostream& out)
{
    ColumnTable columns;
    ResultTable rows;
    const int count = ado.GetADOData(query, columns, rows);
    // A failed query prints nothing, not even the header, and its negative count becomes the
    // printed result.
    if (count < 0)
        return count;
    // The column table is indexed [kind, column]; its last column is always empty.
    for (int c = 0; c < columns.lastRow(); ++c)
        out << (c ? "\t" : "") << TabField(GetCellText(c, 0, columns));
    out << '\n';
    // Cells run from 0 to lastColumn() inclusive, unlike the header loop, which stops before the
    // empty last column.
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c <= rows.lastColumn(); ++c)
            out << (c ? "\t" : "") << TabField(GetCellText(r, c, rows));
        out << '\n';
    }
    return count;
}

int RunInsert(CADO& ado, const std::string& statement, std::ostream& out)
{
    ResultTable result;
    const int n = ado.ExecuteSQLGetID(statement, result);
    // Only a positive result has a key to print, but n is always what follows "-- ".
    if (n > 0)
        out << GetCellText(0, 0, result) << '\n';
    return n;
}

// An Update or Delete: its result is the number of rows it changed.
int RunChange(CADO& ado, const std::string& statement)
{
    return ado.ExecuteSQL(statement) == 1 ? ado.RowsChanged() : -1;
}

} // namespace

int RunSqlScript(const std::string& connectionText, std::istream& in, std::ostream& out)
{
    CADO ado;
    if (ado.SetConnection(connectionText) != 1)
        return 1;
    bool failed = false;
    std::string line;
    // A failing statement does not stop the script: later lines still run, and `failed` only
    // decides the exit status.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (IsBlank(line))
            continue;
        const std::string word = FirstWord(line);
        int result;
        if (strcasecmp(word.c_str(), "select") == 0)
            result = RunSelect(ado, line, out);
        else if (strcasecmp(word.c_str(), "insert") == 0)
            result = RunInsert(ado, line, out);
        else if (strcasecmp(word.c_str(), "update") == 0 || strcasecmp(word.c_str(), "delete") == 0)
            result = RunChange(ado, line);
        else
            result = ado.ExecuteSQL(line);
        out << "-- " << result << '\n';
        out.flush();
        failed = failed || result < 0;
    }
    return failed ? 1 : 0;
}
