#pragma once
// CListPrintJob: prints a list window's rows. The list hands over its connection text, its query,
// its texts and the order its rows are shown in; the report runs the query again on a connection of
// its own, measures the columns and turns the page to landscape when they do not fit portrait.
//
//   CListPrintJob job;
//   job.SetConnectionText(...); job.SetQuery(...); job.SetTitle(...); job.SetListTitle(...); ...
//   job.Print(); // GPrintJob::Result; nothing is reported to the user in any case

#include "gprintjob.h"
#include "listlayout.h"
#include "listreportunit.h"

#include <cstdint>
#include <string>
#include <vector>

class CListPrintJob : public GPrintJob {
public:
    void SetConnectionText(const std::string& text) { texts_.connectionText = text; }
    void SetQuery(const std::string& text) { texts_.query = text; }
    void SetTitle(const std::string& text);
    void SetListTitle(const std::string& text);
    void SetPageHeading(const std::string& text) { texts_.pageHeading = text; }
    void SetFooterLeft(const std::string& text) { texts_.footerLeft = text; }
    void SetFooterMiddle(const std::string& text) { texts_.footerMiddle = text; }
    // The keys of the rows in the order the window shows them (see PrintedRowOrder).
    void SetRowOrder(std::vector<int32_t> keys) { rowKeys_ = std::move(keys); }
    const ListReportTexts& Texts() const { return texts_; }
    const std::vector<int32_t>& RowOrder() const { return rowKeys_; }

protected:
    // Runs the query, measures the columns and chooses the paper's orientation.
    void BeforeDocument() override;
    // Collects the index while the report prints (it is not printed) and prints the report.
    void PrintBody() override;

private:
    ListReportTexts texts_;
    std::vector<int32_t> rowKeys_;
    ListReportData data_;
    ListFonts fonts_;
};
