// The printed software audit, read back from its PDF.

#include "auditreport.h"
#include "capturefailures.h"
#include "pdffilejob.h"
#include "pdftext.h"
#include "tempregister.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Four assets, of which two were never audited and the Treadmill has no network name; Zeta Office
// has one licence but two installations, which the licence summary must mark.
const char* const kAudit = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Net_Name, Last_Audit) VALUES
  (1, 'T-1', 'Office PC', 'PC-B', '2026-03-12 00:00:00'),
  (2, 'T-2', 'Bar PC', 'PC-A', NULL),
  (3, 'T-3', 'Spare PC', 'PC-C', NULL),
  (4, 'T-4', 'Treadmill', NULL, NULL);
INSERT INTO Master_Software (Master_Software_ID, Description, Number_Licences) VALUES
  (1, 'Zeta Office', 1), (2, 'Alpha Zip', 5);
INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) VALUES
  (1, 1, 'Approved', 'Club licence'), (1, 2, 'Unapproved', ''), (2, 1, 'Audit', 'Group Audit');
)sql";

TEST(AuditReport, EachComputerWithItsProgramsThenTheLicenceSummary)
{
    TempRegister reg;
    reg.exec(kAudit);
    CaptureFailures failures;
    QTemporaryDir folder;
    const QString file = folder.filePath("audit.pdf");
    // The report job prints into the PDF named here, and the rest of the test reads that file back
    // page by page.
    PdfFileJob<CAuditReportJob> job(file);
    job.SetConnectionText(reg.connectionText());
    ASSERT_EQ(job.Print(), GPrintJob::kPrinted);
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    EXPECT_EQ(PdfTitle(file), "Software Audit");

    const std::vector<QString> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<QString> lines = NonEmptyLines(pages[0]);
    lines.erase(lines.begin()); // the header: date, time and page
    for (QString& line : lines)
        line = line.simplified();
    // Computers come in network-name order, so PC-A (asset 2) leads PC-B (asset 1); programs are
    // by name within each computer; the Treadmill, with no network name, never appears; a computer
    // without installations still gets its heading.
    const std::vector<QString> expected = {
        "Software Audit",
        "PC-A Asset T-2 Last audit: never",
        "Program Approval Note",
        "Zeta Office Audit Group Audit",
        "PC-B Asset T-1 Last audit: 12 March 2026",
        "Program Approval Note",
        "Alpha Zip Unapproved",
        "Zeta Office Approved Club licence",
        "PC-C Asset T-3 Last audit: never",
        "No programs recorded.",
        "Licence summary",
        "Title Licences Installations Over-use",
        "Alpha Zip 5 1",
        "Zeta Office 1 2 Over by 1",
    };
    EXPECT_EQ(lines, expected) << pages[0].toStdString();
}

TEST(AuditReport, OverUseIsMarkedOnlyBeyondTheLicences)
{
    // The first argument is the licence count and the second the installations: 3 licences and 5
    // installations is over by 2. Equal counts, or no installations, give an empty text, and no
    // licences is not unlimited, so one installation over none is over by 1.
    EXPECT_EQ(OverUseText(3, 5), "Over by 2");
    EXPECT_EQ(OverUseText(5, 5), "");
    EXPECT_EQ(OverUseText(0, 1), "Over by 1");
    EXPECT_EQ(OverUseText(4, 0), "");
}

} // namespace
