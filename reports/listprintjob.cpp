#include "listprintjob.h"

#include "gindexunit.h"

void CListPrintJob::PrintBody()
{
    GIndexUnit index(*this);
    IndexTargetScope collecting(*this, index.Entries());
    CListReportUnit report(*this, texts_);
    report.Print();
}
