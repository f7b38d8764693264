#include "gprintjob.h"

#include "printdialogs.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// The engine's pixel constants (row gaps, page-break allowance, indents) were chosen for 600 dpi.
constexpr int kPrinterResolution = 600;
// Default margins: a report never starts at the paper's edge, where many printers cannot print.
const QMarginsF kDefaultMarginsMm(10, 10, 10, 10);

} // namespace

GPrintJob::GPrintJob() = default;
GPrintJob::~GPrintJob() = default;

int GPrintJob::Print()
{
    info_ = std::make_unique<PrintInfo>();
    if (PrintDialogSettings* dialog = GetPrintDialog()) {
        if (!PreparePrintDialog(*dialog) || !printer_)
            return kFailed;
        switch (RunDialogUntilDecided()) {
        case DialogOutcome::Cancelled:
            return kCancelled;
        case DialogOutcome::PrintedFromPreview:
            return kPrinted;
        case DialogOutcome::PrintNow:
            break;
        }
    }
    if (!AskOutputFile())
        return kFileCancelled;
    if (!CreatePrinterContext())
        return kFailed;
    return RunDocument() ? kPrinted : kFailed;
}

// The user may go from the print dialog to the preview and back as often as they like; printing
// from the preview finishes the job there.
GPrintJob::DialogOutcome GPrintJob::RunDialogUntilDecided()
{
    for (;;) {
        switch (RunPrintDialog(*printer_)) {
        case PrintDialogChoice::Print:
            return DialogOutcome::PrintNow;
        case PrintDialogChoice::Cancel:
            return DialogOutcome::Cancelled;
        case PrintDialogChoice::Preview:
            if (RunPreview(*printer_))
                return DialogOutcome::PrintedFromPreview;
            break;
        }
    }
}

bool GPrintJob::RenderDocument(QPaintDevice& device)
{
    device_ = &device;
    painter_ = std::make_unique<QPainter>();
    return RunDocument();
}

bool GPrintJob::RunDocument()
{
    if (!info_)
        info_ = std::make_unique<PrintInfo>();
    info_->currentPage = 1;
    pageOpen_ = false;
    printerPagesStarted_ = 0;

    BeginPrinting();
    ComputeDrawingArea();
    FillDocumentInfo();
    BeforeDocument();
    bool finished = false;
    if (StartDocument()) {
        PrintBody();
        finished = EndDocument(false);
        ResetCopies(false);
    }
    device_ = nullptr; // the device belongs to the caller and may go once the document is done
    return finished;
}

bool GPrintJob::SetUpPrinter()
{
    if (!info_)
        info_ = std::make_unique<PrintInfo>();
    PreparePrintDialog(info_->dialog);
    return printer_ && RunPrintDialog(*printer_) != PrintDialogChoice::Cancel;
}

void GPrintJob::AddIndexEntry(const IndexEntry& entry)
{
    if (indexTarget_)
        indexTarget_->push_back(entry);
}

IndexList* GPrintJob::SetIndexTarget(IndexList* target) { return std::exchange(indexTarget_, target); }

bool GPrintJob::StartPrinterPage()
{
    const bool firstPage = printerPagesStarted_++ == 0;
    if (firstPage)
        return true; // beginning the document opened the first sheet
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_))
        return paged->newPage();
    return true;
}

PrintDialogSettings* GPrintJob::GetPrintDialog() { return &info_->dialog; }

bool GPrintJob::PreparePrintDialog(PrintDialogSettings& dialog)
{
    if (dialog.maxPage < dialog.minPage)
        dialog.maxPage = dialog.minPage;
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setResolution(kPrinterResolution);
        printer_->setPageMargins(kDefaultMarginsMm, QPageLayout::Millimeter);
    }
    return true;
}

PrintDialogChoice GPrintJob::RunPrintDialog(QPrinter& printer)
{
    CPrintChoiceDialog dialog(&printer, dialogParent_);
    dialog.setMinMax(info_->dialog.minPage, info_->dialog.maxPage);
    if (dialog.exec() != QDialog::Accepted)
        return PrintDialogChoice::Cancel;
    return dialog.PreviewChosen() ? PrintDialogChoice::Preview : PrintDialogChoice::Print;
}

bool GPrintJob::RunPreview(QPrinter& printer)
{
    CDocumentPreview preview(*this, printer, dialogParent_);
    preview.Dialog().exec();
    return preview.Printed();
}

bool GPrintJob::AskOutputFile()
{
    if (!printer_ || printer_->outputFormat() != QPrinter::PdfFormat)
        return true;
    const QString fileName = AskSaveFileName(dialogParent_, printer_->outputFileName());
    if (fileName.isEmpty())
        return false;
    outputFileName_ = fileName;
    return true;
}

bool GPrintJob::CreatePrinterContext()
{
    if (!printer_ || !printer_->isValid())
        return false;
    device_ = printer_.get();
    painter_ = std::make_unique<QPainter>();
    return true;
}

void GPrintJob::BeginPrinting()
{
    // Printer pixels are the only unit: the painter keeps its identity transform for the whole job.
    if (QPrinter* printer = DevicePrinter(); printer && printer->resolution() != kPrinterResolution)
        printer->setResolution(kPrinterResolution);
}

void GPrintJob::ComputeDrawingArea()
{
    pageRect_ = DeviceRect{0, 0, device_->width(), device_->height()};
    DeviceRect drawing = pageRect_;
    DeviceRect margins;
    if (GetMargins(margins)) {
        drawing = DeviceRect{pageRect_.left + margins.left, pageRect_.top + margins.top,
                             pageRect_.right - margins.right, pageRect_.bottom - margins.bottom};
        drawing.Normalise();
    }
    info_->drawingRect = drawing;
    bodyRect_ = drawing;
}

bool GPrintJob::GetMargins(DeviceRect&) { return false; }

void GPrintJob::FillDocumentInfo()
{
    QPrinter* printer = DevicePrinter();
    if (!printer)
        return;
    printer->setDocName(QString());
    if (!outputFileName_.isEmpty())
        printer->setOutputFileName(outputFileName_);
}

bool GPrintJob::StartDocument()
{
    if (painter_->begin(device_))
        return true;
    ResetCopies(false);
    EndDocument(true);
    return false;
}

bool GPrintJob::EndDocument(bool abort)
{
    bool finished = true;
    if (painter_ && painter_->isActive()) {
        if (QPrinter* printer = DevicePrinter(); abort && printer)
            printer->abort();
        finished = painter_->end();
    }
    painter_.reset();
    return finished && !abort;
}

void GPrintJob::ResetCopies(bool beforeDocument)
{
    if (QPrinter* printer = DevicePrinter(); printer && !beforeDocument)
        printer->setCopyCount(1);
}

QPrinter* GPrintJob::DevicePrinter() const { return dynamic_cast<QPrinter*>(device_); }
