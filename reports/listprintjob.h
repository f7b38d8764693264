#pragma once
// CListPrintJob: prints a list window's rows. The list hands over its connection text, its query
// and four texts; the report runs the query again on a connection of its own.
//
//   CListPrintJob job;
//   job.SetConnectionText(...); job.SetQuery(...); job.SetListTitle(...); ...
//   job.Print(); // GPrintJob::Result; nothing is reported to the user in any case

#include "gprintjob.h"
#include "listreportunit.h"

#include <string>

class CListPrintJob : public GPrintJob {
public:
    void SetConnectionText(const std::string& text) { texts_.connectionText = text; }
    void SetQuery(const std::string& text) { texts_.query = text; }
    void SetListTitle(const std::string& text) { texts_.listTitle = text; }
    void SetPageHeading(const std::string& text) { texts_.pageHeading = text; }
    void SetFooterLeft(const std::string& text) { texts_.footerLeft = text; }
    void SetFooterMiddle(const std::string& text) { texts_.footerMiddle = text; }
    const ListReportTexts& Texts() const { return texts_; }

protected:
    // Collects the index while the report prints (it is not printed) and prints the report.
    void PrintBody() override;

private:
    ListReportTexts texts_;
};
