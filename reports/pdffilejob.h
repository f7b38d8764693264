#pragma once
// A print job that prints straight to a PDF file without asking anything: the same printer,
// paper and pages as printing from the window, for scripts and the command line.
//
//   PdfFileJob<CListPrintJob> job("list.pdf");
//   job.SetQuery(...); ...
//   job.Print();

#include "gprintjob.h"

#include <QPrinter>
#include <QString>

template <class Job> class PdfFileJob : public Job {
public:
    explicit PdfFileJob(QString file) : file_(std::move(file)) {}

protected:
    PrintDialogChoice RunPrintDialog(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return PrintDialogChoice::Print;
    }
    bool AskOutputFile() override
    {
        this->SetOutputFileName(file_);
        return true;
    }

private:
    QString file_;
};
