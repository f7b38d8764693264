#pragma once
// The label sheets labels print on: the common A4 sheets and a roll, each a line of a table (data,
// not code) with the paper, the labels' size and where the first one lies and how far apart they
// stand, all in millimetres as the makers publish them.

#include <QSizeF>
#include <QString>

#include <vector>

struct LabelSheet {
    QString name; // chosen by it, letter case aside
    QString description;
    QSizeF paper;      // millimetres
    int columns = 1;   // labels across
    int rows = 1;      // labels down
    QSizeF label;      // millimetres
    QSizeF firstLabel; // the first label's top-left corner from the paper's, millimetres
    QSizeF pitch;      // from one label's corner to the next one's, across and down
    int PerPage() const { return columns * rows; }
};

// The sheets of the table, in its order; the first is the default.
const std::vector<LabelSheet>& LabelSheets();
// The sheet named `name` (letter case aside); nullptr for none.
const LabelSheet* FindLabelSheet(const QString& name);
// The names of the sheets, for messages: "L7160, L7163, ...".
QString LabelSheetNames();

// Reads a sheet table: one sheet a line, blank lines and lines starting with # skipped, fields
// separated by blanks: name, paper width and height, columns, rows, label width and height, first
// label's left and top, pitch across and down, then the description (the rest of the line). Lines
// that do not read as a sheet are skipped.
std::vector<LabelSheet> ReadLabelSheets(const QString& table);
