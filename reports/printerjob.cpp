#include "printerjob.h"

#include "printdialogs.h"

#include <QPageLayout>

namespace {

// The engine's pixel constants (row gaps, page-break allowance, indents) were chosen for 600 dpi.
constexpr int kPrinterResolution = 600;
// Default margins: a report never starts at the paper's edge, where many printers cannot print.
const QMarginsF kDefaultMarginsMm(10, 10, 10, 10);

QPrinter* AsPrinter(QPaintDevice* device) { return dynamic_cast<QPrinter*>(device); }

} // namespace

std::unique_ptr<QPrinter> MakeJobPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setResolution(kPrinterResolution);
    printer->setPageMargins(kDefaultMarginsMm, QPageLayout::Millimeter);
    return printer;
}

PrintDialogChoice RunJobPrintDialog(QPrinter& printer, const PrintDialogSettings& settings, QWidget* parent)
{
    CPrintChoiceDialog dialog(&printer, parent);
    dialog.setMinMax(settings.minPage, settings.maxPage);
    if (dialog.exec() != QDialog::Accepted)
        return PrintDialogChoice::Cancel;
    return dialog.PreviewChosen() ? PrintDialogChoice::Preview : PrintDialogChoice::Print;
}

bool RunJobPreview(GPrintJob& job, QPrinter& printer, QWidget* parent)
{
    CDocumentPreview preview(job, printer, parent);
    preview.Dialog().exec();
    return preview.Printed();
}

bool AskJobOutputFile(GPrintJob& job, const QPrinter& printer, QWidget* parent)
{
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return true;
    // The print dialog's "Print to File" has a file name box of its own: asked once is enough.
    if (!printer.outputFileName().isEmpty()) {
        job.SetOutputFileName(printer.outputFileName());
        return true;
    }
    const QString fileName = AskSaveFileName(parent, printer.outputFileName());
    if (fileName.isEmpty())
        return false;
    job.SetOutputFileName(fileName);
    return true;
}

// Printer pixels are the only unit: the painter keeps its identity transform for the whole job.
void SetPrinterResolution(QPaintDevice* device)
{
    if (QPrinter* printer = AsPrinter(device); printer && printer->resolution() != kPrinterResolution)
        printer->setResolution(kPrinterResolution);
}

void FillPrinterDocumentInfo(QPaintDevice* device, const QString& title, const QString& outputFileName)
{
    QPrinter* printer = AsPrinter(device);
    if (!printer)
        return;
    printer->setDocName(title); // also the Title of a PDF the printer writes
    if (!outputFileName.isEmpty())
        printer->setOutputFileName(outputFileName);
}

void AbortPrinter(QPaintDevice* device)
{
    if (QPrinter* printer = AsPrinter(device))
        printer->abort();
}

void ResetPrinterCopies(QPaintDevice* device)
{
    if (QPrinter* printer = AsPrinter(device))
        printer->setCopyCount(1);
}
