/*
 * Reports what CheckRegister found. For a register on a server it only says there is nothing to
 * list. For a file it prints one tab-separated line for each date-time cell in another form, one
 * line for each integrity problem, and then a summary line. The exit status comes from
 * check.Clean().
 */
#include "checkcommand.h"

#include "registercheck.h"
#include "sqlscript.h"

#include <ostream>

int CheckCommand(const std::string& file, std::ostream& out, std::ostream& err)
{
    RegisterCheck check;
    std::string error;
    if (!CheckRegister(file, check, error)) {
        err << error << '\n';
        return 1;
    }
    if (check.onServer) {
        out << "Checked " << file << ": a register on a server holds its date-times as dates, so none is in "
            << "another form; its storage is the server's to check.\n";
        return 0;
    }
    int noDate = 0;
    for (const ForeignDateCell& cell : check.dates) {
        out << cell.table << '\t' << cell.key << '\t' << cell.column << '\t' << TabField(cell.value) << '\t'
            << (cell.reading.empty() ? "no date: shown as it is, never due" : "read as " + cell.reading) << '\n';
        // A bool adds 1 or 0, so noDate counts the cells with no reading. For example, three cells
        // of which one has no reading give "3 date-times in another form (1 no date)".
        noDate += cell.reading.empty();
    }
    for (const std::string& problem : check.integrity)
        out << "integrity: " << TabField(problem) << '\n';
    out << "Checked " << file << ": " << check.dates.size() << " date-times in another form (" << noDate
        << " no date); integrity check " << (check.integrity.empty() ? "ok" : "found damage") << ".\n";
    return check.Clean() ? 0 : 1;
}
