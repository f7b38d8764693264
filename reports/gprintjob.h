#pragma once
// GPrintJob: one printed document. It asks the user for a printer, opens the printer as a drawing
// context, starts and ends the document, counts pages and knows where on the page units may print.
// Concrete jobs derive from it and print their units in PrintBody.
//
// The job itself holds no printer and shows no dialog, so that it needs nothing of Qt's widgets:
// where the document goes is decided by the operations below, which PrinterJob<Job> (the
// windows' printer and dialogs, printerjob.h) or PdfFileJob<Job> (a PDF file, pdffilejob.h) give.
// Without either, Print has no printer and fails (2).
//
// All lengths are printer pixels. The printer runs at 600 dpi and fonts are given in points, so a
// 9-point font and a 40-pixel row gap keep their physical size on every printer.
//
// A job lives for one printing: construct it, set its texts, call Print, destroy it.
//
// Print, step by step (each step is a virtual operation below):
//   GetPrintDialog, PreparePrintDialog (false: 2), RunPrintDialog (Cancel: 1; Preview: RunPreview,
//   then 0 when the preview printed, else back to the print dialog), AskOutputFile (false: 3),
//   CreatePrinterContext (false: 2), then the document: BeginPrinting, ComputeDrawingArea,
//   FillDocumentInfo, BeforeDocument, StartDocument (false: 2), PrintBody, EndDocument, ResetCopies.
// The page range chosen in the dialog is not applied: the body prints every page it produces.

#include "devicerect.h"
#include "indexentry.h"

#include <QPageLayout>
#include <QPoint>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;

// What the print dialog is prepared with.
struct PrintDialogSettings {
    int minPage = 1;
    int maxPage = 9999;
};

// What one run of Print keeps.
struct PrintInfo {
    PrintDialogSettings dialog;
    bool continuePrinting = true;
    int currentPage = 1;    // advanced by every finished page
    DeviceRect drawingRect; // the printable area less the job's margins
};

enum class PrintDialogChoice { Cancel, Print, Preview };

class GPrintJob {
public:
    // Results of Print. Nothing is shown to the user in any case.
    enum Result {
        kPrinted = 0,
        kCancelled = 1,     // the print dialog (or the preview) was closed without printing
        kFailed = 2,        // no usable printer, or the document failed to start or to finish
        kFileCancelled = 3, // the output file prompt was cancelled
    };

    GPrintJob();
    virtual ~GPrintJob();
    GPrintJob(const GPrintJob&) = delete;
    GPrintJob& operator=(const GPrintJob&) = delete;

    // Runs the whole printing; returns one of Result.
    int Print();

    // Draws the whole document on `device` without any dialog: the preview calls it for each page
    // request, and tests draw on images. A paged device (a printer, a PDF writer) gets a new sheet
    // for every page after the first; on any other device every page draws over the one before.
    // Returns false when the document could not be started or finished on the device.
    bool RenderDocument(QPaintDevice& device);

    // Keeps a printer set up by the user for a job that runs without its print dialog: shows the
    // print dialog and keeps its printer. Returns false when there is none or the user cancelled.
    bool SetUpPrinter();

    // Index entries: AddIndexEntry appends a copy to the list the index target names and does
    // nothing while there is none. SetIndexTarget returns the previous target.
    void AddIndexEntry(const IndexEntry& entry);
    IndexList* SetIndexTarget(IndexList* target);

    // State the units print with, valid while the body runs.
    QPainter& Painter() { return *painter_; }
    PrintInfo& Info() { return *info_; }
    const DeviceRect& PageRect() const { return pageRect_; }
    DeviceRect& BodyRect() { return bodyRect_; }
    QPoint& Cursor() { return cursor_; }
    bool ContinuePrinting() const { return info_ && info_->continuePrinting; }
    bool IsPageOpen() const { return pageOpen_; }
    void SetPageOpen(bool open) { pageOpen_ = open; }
    // Starts a printer page: a new sheet on a paged device for every page but the document's first.
    // Returns false when the device refused a new sheet.
    bool StartPrinterPage();

    const QString& OutputFileName() const { return outputFileName_; }
    void SetOutputFileName(const QString& fileName) { outputFileName_ = fileName; }
    // The document's title: the Title field of a PDF, the printer's document name.
    const QString& DocumentTitle() const { return documentTitle_; }
    void SetDocumentTitle(const QString& title) { documentTitle_ = title; }

protected:
    // The print dialog's settings; none (nullptr) skips the dialog and prints on the printer kept by
    // SetUpPrinter.
    virtual PrintDialogSettings* GetPrintDialog();
    // Raises the page range's maximum to its minimum when lower. Returns whether the job has a
    // printer to print on: here none (false); PrinterJob and PdfFileJob make theirs (A4 or the
    // system's default paper, 600 dpi, 10 mm margins) and return true.
    virtual bool PreparePrintDialog(PrintDialogSettings& dialog);
    // Shows the print dialog (with a Preview button) on the job's printer and returns the choice;
    // here Cancel.
    virtual PrintDialogChoice RunPrintDialog() { return PrintDialogChoice::Cancel; }
    // Shows the document in a print preview; returns true when the user printed from it (here
    // false).
    virtual bool RunPreview() { return false; }
    // When the printer prints to a file, asks for the file and keeps its name. Returns false when
    // cancelled, else true.
    virtual bool AskOutputFile() { return true; }
    // Makes the drawing context on the job's printer (SetPrinterDevice). Returns false when there
    // is no printer or it is not usable: here always.
    virtual bool CreatePrinterContext() { return false; }
    virtual void BeginPrinting() {}
    // Page rectangle = (0, 0, device width, device height); the drawing rectangle is the page
    // rectangle less GetMargins when it supplies any; the body rectangle starts as the drawing one.
    virtual void ComputeDrawingArea();
    // Margins inside the printable area (left, top, right, bottom in printer pixels). Returns false
    // for none.
    virtual bool GetMargins(DeviceRect& margins);
    // The document title, and the output file when one was chosen; here the title of a PDF writer.
    virtual void FillDocumentInfo();
    // Called once the drawing area is known and before the document starts: the place to choose
    // the paper (TurnPage, UsePageLayout) from what is to be printed.
    virtual void BeforeDocument() {}
    // Starts the document on the device. On failure resets the copies, aborts, and returns false.
    virtual bool StartDocument();
    // Ends (or with `abort`, abandons) the document and releases the drawing context. Returns false
    // when the device reported that the document could not be finished.
    virtual bool EndDocument(bool abort);
    // After the document (`beforeDocument` false) the copy count goes back to 1; here nothing.
    virtual void ResetCopies(bool) {}
    // Prints the document's units. Every concrete job overrides it.
    virtual void PrintBody() {}

    // Draws the document on `device` (the printer, made by CreatePrinterContext); it stays the caller's.
    void UseDevice(QPaintDevice& device);
    // The device being drawn on while a document runs (the printer, or RenderDocument's device).
    QPaintDevice* Device() const { return device_; }
    // Before the document starts: the paper of a paged device (a printer, a PDF writer), and the
    // drawing area computed afresh. False on a device without paper (an image), left as it is.
    bool UsePageLayout(const QPageLayout& layout);
    // The paper turned to landscape (or back), margins kept.
    bool TurnPage(QPageLayout::Orientation orientation);

private:
    enum class DialogOutcome { PrintNow, PrintedFromPreview, Cancelled };
    DialogOutcome RunDialogUntilDecided();
    bool RunDocument();
    std::unique_ptr<QPainter> painter_;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<PrintInfo> info_;
    DeviceRect pageRect_;
    DeviceRect bodyRect_;
    QPoint cursor_;
    bool pageOpen_ = false;
    int printerPagesStarted_ = 0;
    IndexList* indexTarget_ = nullptr;
    QString outputFileName_;
    QString documentTitle_;
};

// Points a job's index target at a list for the life of the object and restores the previous one.
class IndexTargetScope {
public:
    IndexTargetScope(GPrintJob& job, IndexList& list) : job_(job), previous_(job.SetIndexTarget(&list)) {}
    ~IndexTargetScope() { job_.SetIndexTarget(previous_); }
    IndexTargetScope(const IndexTargetScope&) = delete;
    IndexTargetScope& operator=(const IndexTargetScope&) = delete;

private:
    GPrintJob& job_;
    IndexList* previous_;
};
