/*
 * Sends each print job through one process-wide handler: an installed handler runs the job,
 * otherwise the job prints itself.
 */
#include "printrunner.h"

#include "gprintjob.h"

#include <utility>

namespace {

PrintJobHandler& Handler()
{
    static PrintJobHandler handler;
    return handler;
}

} // namespace

int RunPrintJob(GPrintJob& job)
{
    if (Handler())
        return Handler()(job);
    return job.Print();
}

PrintJobHandler SetPrintJobHandler(PrintJobHandler handler) { return std::exchange(Handler(), std::move(handler)); }
