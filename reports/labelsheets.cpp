/*
 * Builds the sheet list from the built-in table once, on first use, and finds sheets in it by
 * name. ReadLabelSheets reads one line at a time: the first field is the name, the next ten are
 * numbers, and the fields after them, joined by single spaces, make the description.
 */
#include "labelsheets.h"

#include <QStringList>

namespace {

// The sheets as their makers publish them (millimetres).
const char kSheetTable[] = R"(# name   paper        across down  label         first          pitch          description
L7160    210   297    3      7     63.5  38.1    7.25  15.15    66.04 38.1     21 labels a page (63.5 x 38.1 mm)
L7163    210   297    2      7     99.1  38.1    4.65  15.15    101.6 38.1     14 labels a page (99.1 x 38.1 mm)
L7651    210   297    5      13    38.1  21.2    4.75  10.7     40.64 21.2     65 labels a page (38.1 x 21.2 mm)
Roll62   62    29     1      1     62    29      0     0        62    29       a roll 62 mm wide, one 29 mm label at a time
)";

} // namespace

std::vector<LabelSheet> ReadLabelSheets(const QString& table)
{
    std::vector<LabelSheet> sheets;
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Eleven fields are the name and ten numbers, so a line of exactly eleven gets an empty
        // description.
        if (fields.size() < 11 || fields[0].startsWith(QLatin1Char('#')))
            continue;
        bool ok = true;
        std::vector<double> numbers;
        // Reading stops at the first field that is not a number, leaving ok false.
        for (int i = 1; i <= 10 && ok; ++i)
            numbers.push_back(fields[i].toDouble(&ok));
        const int columns = static_cast<int>(numbers[2]);
        const int rows = static_cast<int>(numbers[3]);
        // Paper and label sizes must be positive and there must be at least one column and row.
        // The first label's place and the pitch may be zero, as they are for Roll62.
        if (!ok || columns < 1 || rows < 1 || numbers[0] <= 0 || numbers[1] <= 0 || numbers[4] <= 0 || numbers[5] <= 0)
            continue;
        sheets.push_back(LabelSheet{fields[0], fields.mid(11).join(QLatin1Char(' ')), QSizeF(numbers[0], numbers[1]),
                                    columns, rows, QSizeF(numbers[4], numbers[5]), QSizeF(numbers[6], numbers[7]),
                                    QSizeF(numbers[8], numbers[9])});
    }
    return sheets;
}

const std::vector<LabelSheet>& LabelSheets()
{
    // Built on the first call and kept for the program's life, so the pointers FindLabelSheet
    // returns stay valid.
    static const std::vector<LabelSheet> sheets = ReadLabelSheets(QString::fromUtf8(kSheetTable));
    return sheets;
}

const LabelSheet* FindLabelSheet(const QString& name)
{
    for (const LabelSheet& sheet : LabelSheets()) {
        // The first sheet whose name matches wins.
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    }
    return nullptr;
}

QString LabelSheetNames()
{
    QStringList names;
    for (const LabelSheet& sheet : LabelSheets())
        names << sheet.name;
    return names.join(QStringLiteral(", "));
}
