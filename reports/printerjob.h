#pragma once
// PrinterJob<Job>: a print job (gprintjob.h) on a real printer: the print dialog with its Preview
// button, the preview, the save prompt when the printer prints to a file, and the printer's
// resolution, document name, output file, abort and copies. It is what a window's "&Print" runs;
// the job itself stays free of widgets (tamberly-db prints with PdfFileJob instead).
//
//   PrinterJob<CListPrintJob> job;
//   job.SetDialogParent(this);
//   job.SetQuery(...); ...
//   RunPrintJob(job);

#include "gprintjob.h"

#include <QPrinter>
#include <QString>
#include <memory>

class QWidget;

// The job's printer: the system's default paper, 600 dpi, 10 mm margins.
std::unique_ptr<QPrinter> MakeJobPrinter();
PrintDialogChoice RunJobPrintDialog(QPrinter& printer, const PrintDialogSettings& dialog, QWidget* parent);
bool RunJobPreview(GPrintJob& job, QPrinter& printer, QWidget* parent);
// When `printer` prints to a file, gives the job the file named in the print dialog, or asks for
// one when the dialog named none (false: cancelled).
bool AskJobOutputFile(GPrintJob& job, const QPrinter& printer, QWidget* parent);
// What the document needs of `device` when it is a printer (the job's, or the preview's).
void SetPrinterResolution(QPaintDevice* device);
void FillPrinterDocumentInfo(QPaintDevice* device, const QString& title, const QString& outputFileName);
void AbortPrinter(QPaintDevice* device);
void ResetPrinterCopies(QPaintDevice* device);

template <class Job> class PrinterJob : public Job {
public:
    using Job::Job;

    // Shows the job's dialogs over `parent` (none: top level).
    void SetDialogParent(QWidget* parent) { parent_ = parent; }
    QPrinter* Printer() const { return printer_.get(); }

protected:
    bool PreparePrintDialog(PrintDialogSettings& dialog) override
    {
        Job::PreparePrintDialog(dialog);
        if (!printer_)
            printer_ = MakeJobPrinter();
        return true;
    }
    PrintDialogChoice RunPrintDialog() override { return RunJobPrintDialog(*printer_, this->Info().dialog, parent_); }
    bool RunPreview() override { return RunJobPreview(*this, *printer_, parent_); }
    bool AskOutputFile() override { return !printer_ || AskJobOutputFile(*this, *printer_, parent_); }
    bool CreatePrinterContext() override
    {
        if (!printer_ || !printer_->isValid())
            return false;
        this->UseDevice(*printer_);
        return true;
    }
    void BeginPrinting() override { SetPrinterResolution(this->Device()); }
    void FillDocumentInfo() override
    {
        FillPrinterDocumentInfo(this->Device(), this->DocumentTitle(), this->OutputFileName());
    }
    bool EndDocument(bool abort) override
    {
        if (abort)
            AbortPrinter(this->Device());
        return Job::EndDocument(abort);
    }
    void ResetCopies(bool beforeDocument) override
    {
        if (!beforeDocument)
            ResetPrinterCopies(this->Device());
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QWidget* parent_ = nullptr;
};
