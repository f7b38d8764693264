#pragma once
// Test support for the print engine: jobs whose dialogs answer as a user would, a job with a body
// given by the test, the text of a PDF page by page, and where ink lies on a drawn image.

#include "gprintjob.h"
#include "pdftext.h"
#include "printerjob.h"

#include <QImage>
#include <QPrinter>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// The user's answers to a job's dialogs. The print dialog answers in turn (the last answer
// repeats); choosing to print sends the output to a PDF file, whose name the file prompt gives.
struct DialogAnswers {
    std::deque<PrintDialogChoice> printDialog{PrintDialogChoice::Print};
    bool acceptFile = true;
    QString file;
    // What the preview does when the user goes there; returns whether the user printed from it.
    std::function<bool(GPrintJob&, QPrinter&)> preview;
};

template <class Job> class AnsweredJob : public PrinterJob<Job> {
public:
    using PrinterJob<Job>::PrinterJob;
    DialogAnswers answers;
    int fileAsks = 0;

protected:
    PrintDialogChoice RunPrintDialog() override
    {
        this->Printer()->setOutputFormat(QPrinter::PdfFormat);
        const PrintDialogChoice choice = answers.printDialog.front();
        if (answers.printDialog.size() > 1)
            answers.printDialog.pop_front();
        return choice;
    }
    bool RunPreview() override { return answers.preview && answers.preview(*this, *this->Printer()); }
    bool AskOutputFile() override
    {
        ++fileAsks;
        if (!answers.acceptFile)
            return false;
        this->SetOutputFileName(answers.file);
        return true;
    }
};

// A job whose body is given by the test.
class BodyJob : public GPrintJob {
public:
    explicit BodyJob(std::function<void(GPrintJob&)> body) : body_(std::move(body)) {}

protected:
    void PrintBody() override { body_(*this); }

private:
    std::function<void(GPrintJob&)> body_;
};

// An image the size of a printable area at 600 dpi, white, so that point sizes measure as on the
// printer.
QImage PrinterImage(int width, int height);

// Runs of columns holding ink (darker than light grey) within rows [top, bottom), left to right,
// each as [first, last].
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom);

// The QR codes on page `page` (from 1) of the PDF, read back as a scanner would: the page is
// rendered (`pdftoppm`, 300 dpi) and each of `areas` (millimetres from the paper's top-left corner)
// is decoded on its own (`zbarimg`), so that the texts come in the order of the areas. An area
// whose code cannot be read gives "".
std::vector<QString> ScanQrCodes(const QString& pdf, int page, const std::vector<QRectF>& areas);
