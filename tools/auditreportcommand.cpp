/*
 * Prints the software audit to a PDF from the command line. After checking the arguments, it opens
 * the register once only so that it fails early when the register cannot be used. A PdfFileJob
 * wrapping CAuditReportJob then reads the register by its connection text and writes the file.
 */
#include "auditreportcommand.h"

#include "auditreport.h"
#include "cado.h"
#include "connectiontext.h"
#include "pdffilejob.h"
#include "printingapp.h"

#include <cstring>
#include <iostream>
#include <string>

int AuditReportCommand(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[3], "--pdf") != 0) {
        std::cerr << "Usage: tamberly-db audit-report FILE --pdf OUT\n";
        return 2;
    }
    const std::string file = argv[2], pdf = argv[4];
    // Built before the job and kept alive until return, for the whole printing.
    const PrintingApplication printing;
    CADO connection; // the job reads the audit itself; this only says whether the register opens
    if (connection.SetConnection(ConnectionTextFor(file)) != 1)
        return 1;
    PdfFileJob<CAuditReportJob> job(QString::fromStdString(pdf));
    job.SetConnectionText(ConnectionTextFor(file));
    // Any result other than kPrinted gives status 1.
    if (job.Print() != GPrintJob::kPrinted) {
        std::cerr << "Cannot print to " << pdf << '\n';
        return 1;
    }
    std::cout << "Printed the software audit to " << pdf << '\n';
    return 0;
}
