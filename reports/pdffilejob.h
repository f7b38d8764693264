#pragma once
// A print job that prints straight to a PDF file without asking anything: the same paper (A4),
// resolution and margins as the windows' printer, for scripts and the command line. It needs no
// widgets: the file is written by Qt's PDF writer.
//
//   PdfFileJob<CListPrintJob> job("list.pdf");
//   job.SetQuery(...); ...
//   job.Print();

#include "gprintjob.h"

#include <QPdfWriter>
#include <QString>
#include <memory>

// A PDF writer for `file` at 600 dpi on A4 with 10 mm margins.
std::unique_ptr<QPdfWriter> MakePdfWriter(const QString& file);

template <class Job> class PdfFileJob : public Job {
public:
    explicit PdfFileJob(QString file) : file_(std::move(file)) {}

protected:
    bool PreparePrintDialog(PrintDialogSettings& dialog) override
    {
        Job::PreparePrintDialog(dialog);
        return true;
    }
    PrintDialogChoice RunPrintDialog() override { return PrintDialogChoice::Print; }
    bool AskOutputFile() override
    {
        this->SetOutputFileName(file_);
        return true;
    }
    bool CreatePrinterContext() override
    {
        writer_ = MakePdfWriter(file_);
        this->UseDevice(*writer_);
        return true;
    }

private:
    QString file_;
    std::unique_ptr<QPdfWriter> writer_;
};
