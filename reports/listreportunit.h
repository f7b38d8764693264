#pragma once
// CListReportUnit: the printed list. It prints the rows its job loaded as a table under the
// column names, each column as wide as its texts need (a text wider than its column wraps within
// it), with the list's title on the first page, the headings at the top of every page, a page
// header (date and time, page heading, page number) and a page footer (two footer texts and the
// list title). The first query column is the row's key and is not printed.

#include "gprintunit.h"
#include "listlayout.h"

#include <string>

// The texts a list hands to its printed report, all UTF-8.
struct ListReportTexts {
    std::string connectionText; // the report opens its own connection with it
    std::string query;
    std::string title;       // above the table on the first page; the list title when empty
    std::string listTitle;   // right part of the footer, and the report's index entry
    std::string pageHeading; // centre of the header
    std::string footerLeft;
    std::string footerMiddle;
};

class CListReportUnit : public GPrintUnit {
public:
    CListReportUnit(GPrintJob& job, ListReportTexts texts, const ListReportData& data, ListFonts fonts);

    // The title, the headings, then every row, a new page (with its headings) when the row does not
    // fit above the footer. A failed query (reported by the connection) or one without rows prints
    // one page with header, title and footer only. Returns true.
    bool Print() override;
    // One column for each query column but the key, as wide as the job measured.
    void CompleteColumns() override;
    // Line heights from the fonts; header and footer areas are two lines each.
    void MeasureFonts() override;
    // A new page, and the headings at its top once the table has begun.
    bool StartPage() override;
    void PrintFooter() override;
    void PrintHeader() override;

private:
    void PrintTitle();
    void PrintTableHeadings();
    void PrintRow(int row);

    ListReportTexts texts_;
    const ListReportData& data_;
    ListFonts fonts_;
    bool tableBegun_ = false;
};

// The title a list prints: its own, else the list title.
std::string PrintedTitle(const ListReportTexts& texts);
