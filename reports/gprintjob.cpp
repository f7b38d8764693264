/*
 * Runs one print job. Print makes a fresh PrintInfo and lets the overridable dialog, preview and
 * file steps decide whether to print. It then creates the printer context, and RunDocument drives
 * the virtual hooks in a fixed order. RenderDocument takes the same document path on a caller's
 * device without any dialog. Each document run resets the page counter and the open-page flag, so
 * one job can render again and again, as a preview does.
 */
#include "gprintjob.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

GPrintJob::GPrintJob() = default;
GPrintJob::~GPrintJob() = default;

int GPrintJob::Print()
{
    // A fresh PrintInfo for each Print, so settings and page numbers of an earlier run never carry
    // over; GetPrintDialog dereferences it.
    info_ = std::make_unique<PrintInfo>();
    if (PrintDialogSettings* dialog = GetPrintDialog()) {
        if (!PreparePrintDialog(*dialog))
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
        switch (RunPrintDialog()) {
        case PrintDialogChoice::Print:
            return DialogOutcome::PrintNow;
        case PrintDialogChoice::Cancel:
            return DialogOutcome::Cancelled;
        case PrintDialogChoice::Preview:
            if (RunPreview())
                return DialogOutcome::PrintedFromPreview;
            break;
        }
    }
}

bool GPrintJob::RenderDocument(QPaintDevice& device)
{
    UseDevice(device);
    return RunDocument();
}

bool GPrintJob::RunDocument()
{
    // Made here too because RenderDocument can run without Print having made it.
    if (!info_)
        info_ = std::make_unique<PrintInfo>();
    // Every run starts at page 1 with no page open and no sheet started, so a repeated rendering
    // numbers its pages as the first did.
    info_->currentPage = 1;
    pageOpen_ = false;
    printerPagesStarted_ = 0;

    BeginPrinting();
    ComputeDrawingArea();
    FillDocumentInfo();
    BeforeDocument();
    bool finished = false;
    // PrintBody runs only when the painter began on the device; on failure StartDocument has
    // already released the painter.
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
    // Any choice but Cancel counts as set up, Preview included; with the base PreparePrintDialog
    // this is false.
    return PreparePrintDialog(info_->dialog) && RunPrintDialog() != PrintDialogChoice::Cancel;
}

void GPrintJob::AddIndexEntry(const IndexEntry& entry)
{
    if (indexTarget_)
        indexTarget_->push_back(entry);
}

IndexList* GPrintJob::SetIndexTarget(IndexList* target) { return std::exchange(indexTarget_, target); }

bool GPrintJob::StartPrinterPage()
{
    // Counts every call: the first of a document returns at once, so the third call asks a paged
    // device for its second new sheet.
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
    return false;
}

void GPrintJob::UseDevice(QPaintDevice& device)
{
    device_ = &device;
    painter_ = std::make_unique<QPainter>();
}

void GPrintJob::ComputeDrawingArea()
{
    // Example: a 4960 × 7016 device with 236-pixel margins on every side gives a drawing rectangle
    // (236, 236, 4724, 6780).
    pageRect_ = DeviceRect{0, 0, device_->width(), device_->height()};
    DeviceRect drawing = pageRect_;
    DeviceRect margins;
    if (GetMargins(margins)) {
        drawing = DeviceRect{pageRect_.left + margins.left, pageRect_.top + margins.top,
                             pageRect_.right - margins.right, pageRect_.bottom - margins.bottom};
        drawing.Normalise();
    }
    info_->drawingRect = drawing;
    // The body starts as the whole drawing area; a unit's ComputeBodyArea narrows it later.
    bodyRect_ = drawing;
}

bool GPrintJob::GetMargins(DeviceRect&) { return false; }

void GPrintJob::FillDocumentInfo()
{
    if (auto* writer = dynamic_cast<QPdfWriter*>(device_))
        writer->setTitle(documentTitle_);
}

bool GPrintJob::UsePageLayout(const QPageLayout& layout)
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device_);
    if (!paged || !paged->setPageLayout(layout))
        return false;
    // A new paper size or orientation changes the device's width and height, so the rectangles are
    // recomputed.
    ComputeDrawingArea();
    return true;
}

bool GPrintJob::TurnPage(QPageLayout::Orientation orientation)
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device_);
    if (!paged)
        return false;
    QPageLayout layout = paged->pageLayout();
    if (layout.orientation() == orientation)
        return true;
    layout.setOrientation(orientation);
    return UsePageLayout(layout);
}

bool GPrintJob::StartDocument()
{
    if (painter_->begin(device_))
        return true;
    // Copies are reset first, then EndDocument with abort releases the painter, so a failed start
    // leaves no painter behind.
    ResetCopies(false);
    EndDocument(true);
    return false;
}

bool GPrintJob::EndDocument(bool abort)
{
    bool finished = true;
    // Only an active painter is ended, and QPainter::end reports whether the device finished; an
    // abort yields false whatever end reported.
    if (painter_ && painter_->isActive())
        finished = painter_->end();
    painter_.reset();
    return finished && !abort;
}
