#pragma once
// The printed software audit: for every computer (network name, asset tag, last audit) the
// programs recorded on it with their approval state and note, then the licence summary (title,
// licences held, installations, over-use marked). "&Print Audit" of the main window prints it with
// the print dialog and preview; tamberly-db audit-report writes it to PDF.
//
//   CAuditReportJob job;
//   job.SetConnectionText(...);
//   job.Print();

#include "gprintjob.h"
#include "resulttable.h"

#include <string>

// Every computer (an asset with a network name): Asset_ID, Net_Name, Company_Asset_ID,
// Last_Audit; by network name.
std::string AuditedComputersQuery();
// Every installation recorded: Asset_ID, the title, Approved, the note; by asset, then title.
std::string RecordedProgramsQuery();
// The licence summary's words for a title: "Over by N" when more installations than licences,
// else "".
std::string OverUseText(int licences, int installations);

// What the report prints, read before the document starts.
struct AuditReportData {
    ResultTable computers;
    ResultTable programs;
    ResultTable licences; // SoftwareLicenceListQuery's columns
};

class CAuditReportJob : public GPrintJob {
public:
    CAuditReportJob();
    void SetConnectionText(const std::string& text) { connectionText_ = text; }
    const std::string& ConnectionText() const { return connectionText_; }

protected:
    // Reads the computers, their programs and the licences (a failure has been shown; that part
    // prints empty).
    void BeforeDocument() override;
    void PrintBody() override;

private:
    std::string connectionText_;
    AuditReportData data_;
};
