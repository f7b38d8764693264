#pragma once
// The dialogs a print job shows: Qt's print dialog with a Preview button, the print preview of the
// whole document, and the save-file prompt for printing to a file. GPrintJob's virtual operations
// call these; tests replace those operations instead of driving the dialogs.

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QString>

class GPrintJob;

// The print dialog with one more button, "Pre&view", which closes it like "Print" (the printer
// settings are taken over) but asks for the preview instead.
class CPrintChoiceDialog : public QPrintDialog {
public:
    CPrintChoiceDialog(QPrinter* printer, QWidget* parent);
    // true when the dialog was closed through "Pre&view".
    bool PreviewChosen() const { return previewChosen_; }

private:
    void ChoosePreview();
    bool previewChosen_ = false;
};

// The job's document in Qt's print preview dialog. Each page request of the preview draws the whole
// document again through the job; printing from the preview draws it once more on the printer.
class CDocumentPreview {
public:
    CDocumentPreview(GPrintJob& job, QPrinter& printer, QWidget* parent);
    QPrintPreviewDialog& Dialog() { return dialog_; }
    // true once the document went to the printer itself rather than into the preview.
    bool Printed() const { return printed_; }

private:
    QPrintPreviewDialog dialog_;
    bool printed_ = false;
};

// Asks where to print to with a save-file dialog (existing folder, overwrite prompt, ".pdf" added
// when no suffix is given), starting from `proposed`. Returns the chosen file, or "" when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& proposed);
