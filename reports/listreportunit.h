#pragma once
// CListReportUnit: the printed list. It runs the list's query on a connection of its own and
// prints every row as a table under the column names, with a page header (date and time, page
// heading, page number) and a page footer (two footer texts and the list title) on every page.
// The first query column is the row's key and is not printed.

#include "gprintunit.h"
#include "resulttable.h"

#include <QFont>

#include <string>

// The texts a list hands to its printed report, all UTF-8.
struct ListReportTexts {
    std::string connectionText; // the report opens its own connection with it
    std::string query;
    std::string listTitle;   // right part of the footer, and the report's index entry
    std::string pageHeading; // centre of the header
    std::string footerLeft;
    std::string footerMiddle;
};

class CListReportUnit : public GPrintUnit {
public:
    CListReportUnit(GPrintJob& job, ListReportTexts texts);

    // Runs the query, then prints: first page with headings, then every row, a new page when less
    // than 150 pixels remain above the footer. A failed query (reported by the connection) or one
    // without rows prints one page with header and footer only. Returns true.
    bool Print() override;
    // Runs the query and makes one column, of equal width, for each query column but the key.
    void CompleteColumns() override;
    void CreateFonts() override;
    // Line heights from the fonts; header and footer areas are two lines each.
    void MeasureFonts() override;
    void PrintFooter() override;
    void PrintHeader() override;

private:
    void RunQuery();
    void DefineQueryColumns();
    void PrintRows();

    ListReportTexts texts_;
    QFont bodyFont_;
    QFont headingFont_;
    QFont headerFont_;
    QFont footerFont_;
    ColumnTable columns_;
    ResultTable rows_;
};
