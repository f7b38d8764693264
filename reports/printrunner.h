#pragma once
// Every print job a window starts runs through RunPrintJob, so that tests can take the printed
// document instead of a printer.

#include <functional>

class GPrintJob;

// Gets the job ready to print (its texts set) and returns a GPrintJob::Result.
using PrintJobHandler = std::function<int(GPrintJob& job)>;

// Runs the job (its print dialog, then the document) and returns its result. With a handler
// installed, the handler runs it instead.
int RunPrintJob(GPrintJob& job);

// Replaces the real printing (tests); returns the handler it replaces. An empty handler restores it.
PrintJobHandler SetPrintJobHandler(PrintJobHandler handler);
